/*
 * Starts the program as a child process, waits for it under optional time and memory bounds, and
 * hands back its exit code, output and peak memory. The child writes to files in a temporary
 * folder, which are read once it has ended, so it cannot block on a full pipe. That folder is
 * removed when the run returns.
 */
#include "support/RunBinary.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

// The child's resident memory now, from /proc; 0 once it is gone.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Skips the six characters of the label; atol passes over the blanks and stops at the
        // unit, so "VmRSS:  2048 kB" gives 2048.
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Waits for the child, killing it once it passes a bound.
int WaitWithin(pid_t pid, const RunLimits& limits, RunResult& result) {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    struct rusage usage {};
    for (;;) {
        // With no bound set the wait blocks; with one it returns at once, so the loop can measure
        // and sleep between looks.
        const pid_t done =
            wait4(pid, &status, limits.seconds > 0 || limits.memoryKiB > 0 ? WNOHANG : 0, &usage);
        if (done == pid) break;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const long resident = limits.memoryKiB > 0 ? ResidentKiB(pid) : 0;
        result.peakKiB = std::max(result.peakKiB, resident);
        if ((limits.seconds > 0 && elapsed.count() > limits.seconds) ||
            (limits.memoryKiB > 0 && resident > limits.memoryKiB)) {
            result.killed = true;
            kill(pid, SIGKILL);
            // Reaps the killed child, so no zombie stays and status holds the signal.
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The kernel's own maximum, in KiB on Linux, catches peaks that fell between two looks.
    result.peakKiB = std::max(result.peakKiB, usage.ru_maxrss);
    return status;
}

}  // namespace

RunResult RunSkipperhop(const std::vector<std::string>& args, const RunLimits& limits) {
    RunResult result;
    TempFolder io;
    const std::string outPath = io.File("stdout"), errPath = io.File("stderr");

    std::vector<std::string> argv{SKIPPERHOP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    cargs.reserve(argv.size() + 1);
    // These pointers reach into argv's strings, so argv must not change before the spawn.
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.err = "could not start " + argv[0];
        return result;
    }
    const int status = WaitWithin(pid, limits, result);
    // A child ended by a signal gives 128 plus its number, as in shells: SIGKILL gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skipperhop-test-XXXXXX").string();
    // mkdtemp replaces the X's in place; if it fails, path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts off the fixed head and tail and checks what is left between them: nothing, or a place such
// as ":12:5".
bool IsContentErrorLine(const std::string& err, const std::string& file, const std::string& what) {
    const std::string head = "skipperhop: " + file;
    const std::string tail = ": " + what + "\n";
    // The size check comes first so that head and tail cannot overlap, which would make the length
    // below wrap around.
    if (err.size() < head.size() + tail.size() || err.compare(0, head.size(), head) != 0 ||
        err.compare(err.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string place = err.substr(head.size(), err.size() - head.size() - tail.size());
    return place.empty() || std::regex_match(place, std::regex(":[0-9]+:[0-9]+"));
}

}  // namespace testing_support

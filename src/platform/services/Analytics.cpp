#include "platform/services/Analytics.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Statics.h"
#include "platform/services/Trace.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A full disk fails every append after the first; one warning says so, not one per level.
bool g_warned = false;
StaticReset g_resetWarned{[] { g_warned = false; }};

void WarnOnce(const std::string& problem) {
    if (g_warned) return;
    g_warned = true;
    Log::Warning("analytics: " + problem + "; later reports of this run may be lost too");
}

// Appends the line with one write, so a line is in the file whole or not at all, and says
// what stopped it.
std::string AppendLine(const std::filesystem::path& path, const std::string& line) {
    // Non-blocking, so a pipe left where the file should be cannot stall the game. A regular
    // file takes the line, and so does a character device: a link to /dev/null is a fair way
    // to keep no reports.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    const auto notRegular = [&path]() -> std::optional<std::string> {
        std::error_code ec;
        const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
        if (ec || type == std::filesystem::file_type::regular) return std::nullopt;
        return NotRegularReason(type);
    };
    if (fd < 0) {
        const std::string reason = std::strerror(errno);
        return notRegular().value_or(reason);
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
        close(fd);
        return notRegular().value_or("it is not a regular file");
    }
    ssize_t written = 0;
    do {
        written = write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    std::string problem;
    if (written < 0) {
        problem = std::strerror(errno);
    } else if (static_cast<size_t>(written) != line.size()) {
        problem = "only " + std::to_string(written) + " of " + std::to_string(line.size()) +
                  " bytes were written";
    }
    if (close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

void Append(const nlohmann::json& report) {
    Trace::Global().Write("analytics", report);
    if (DataFolder::WritesHeld()) return;
    const DataFolder& folder = DataFolder::Persistent();
    if (const Status created = folder.EnsureCreated(); !created) {
        WarnOnce(created.error());
        return;
    }
    const auto path = folder.Path("analytics.jsonl");
    const std::string problem = AppendLine(path, report.dump() + '\n');
    if (!problem.empty()) WarnOnce("cannot append to " + path.string() + ": " + problem);
}

}  // namespace

void Analytics::ReportGameStarted(const std::string& level) {
    Append({{"event", "game_started"}, {"level", level}});
}

void Analytics::ReportGameFinished(bool win, float score, const std::string& level) {
    Append({{"event", "game_finished"}, {"win", win}, {"score", score}, {"level", level}});
}

}  // namespace platform

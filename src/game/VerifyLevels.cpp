/*
 * Plays levels with a bot under several goals, seeds and degrees of carelessness, then judges each
 * level from the runs. RunVerifyLevels reads the catalogue in the parent process, builds a flat
 * list of jobs and hands it to RunAll, which forks a worker per job and collects a JSON result
 * from each through a pipe. Summarise folds the results into one summary per level, and the plots,
 * the report file, the table and the exit code come from those. Jobs and results share one index,
 * and summaries point into the results, so the results must outlive them.
 */
#include "game/VerifyLevels.h"

#include "bot/AutoplayBot.h"
#include "flow/LevelPrefabs.h"
#include "flow/PlayerData.h"
#include "flow/SaveSystem.h"
#include "game/CheckContent.h"
#include "game/ContentChecks.h"
#include "game/ContentFolder.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Statics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace game {

using nlohmann::json;
using namespace platform;

namespace {

// Seconds after which the bot gives up on a run, unless the job sets its own limit, as the idle
// job does.
constexpr double kGiveUpSeconds = 120;
// Perturbed runs: a player who misses or delays taps, at three degrees of carelessness.
constexpr double kNoises[] = {0.3, 0.6, 0.9};

// Accepts text only if the whole of it is one number that fits T. "12" passes; "", "12x", "+12"
// and " 12" fail, and so does 99999999999 for a 32-bit int. On false, `out` may already have
// changed ("12x" leaves 12 in it), so callers use it only on true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The names go into the report's runs and the progress lines, so changing one changes the report's
// format.
const char* GoalName(BotGoal goal) {
    switch (goal) {
        case BotGoal::Win:
            return "win";
        case BotGoal::BestStep:
            return "best-step";
        case BotGoal::Lose:
            return "lose";
        case BotGoal::Idle:
            return "idle";
    }
    // Reached only by a value outside the enum. With no default case above, the compiler can still
    // warn about a goal that has no name.
    return "?";
}

// One run to play. RunVerifyLevels fills jobs by position in braces, so the order of these fields
// matters.
struct Job {
    int level = 1;  // catalogue position from 1
    uint64_t seed = 1;
    BotGoal goal = BotGoal::Win;
    double noise = 0;
    // Goes to the bot and also sets the frame limit in RunJob.
    double giveUpSeconds = kGiveUpSeconds;
};

std::string JobName(const Job& job) {
    std::ostringstream s;
    s << "level " << job.level << " seed " << job.seed << " " << GoalName(job.goal);
    if (job.noise > 0) s << " (careless " << job.noise << ")";
    return s.str();
}

// The position in the catalogue is the level number less one; the path is empty where the
// catalogue has no template.
struct CatalogueLevel {
    std::string path;
};

// The catalogue as the game builds it, in order.
Result<std::vector<CatalogueLevel>> ReadCatalogue(const std::shared_ptr<ContentProject>& project) {
    std::vector<CatalogueLevel> templates;
    {
        // The inner scope ends the world before the statics are reset. The paths are copied out as
        // strings because `levels` points at something that belongs to the loaded scene.
        World world;
        InstallEngineSystems(world);
        SceneManager& scenes = SceneManager::Of(world);
        scenes.SetProject(project);
        scenes.LoadSceneNow(0);
        const LevelPrefabs* levels = LevelPrefabs::Instance.get();
        if (!levels) return Fail(std::string("the first scene has no LevelPrefabs"));
        for (const auto& entry : levels->levelPrefabs) {
            // An entry with no template still takes its place, with an empty path. Skipping it
            // would shift the number of each later level.
            const Template* level = entry ? entry->levelPrefab.get() : nullptr;
            templates.push_back({level ? level->path() : ""});
        }
    }
    // Runs in the parent before any worker is forked, since a fork copies whatever the statics
    // hold into the worker.
    Statics::ResetAll();
    return templates;
}

// Turns one feature into the form Plot reads back: kind, z and y as [min, max] pairs, and an
// operation or amount for the kinds that have one.
json FeatureJson(const SightFeature& f) {
    // Indexed by the enum's value, so the names must stay in the enum's order and a new kind needs
    // a name here. Plot compares against these same words.
    static const char* kKinds[] = {"gate",   "machine", "solid", "failGround", "killZone",
                                   "finish", "chest",   "step",  "ground"};
    json j{{"kind", kKinds[static_cast<int>(f.kind)]},
           {"z", {f.box.min.z, f.box.max.z}},
           {"y", {f.box.min.y, f.box.max.y}},
           {"path", f.path}};
    if (f.kind == SightKind::Gate) {
        static const char* kSigns[] = {"+", "-", "x", "/"};
        // Sign and amount become one string: the third sign with amount 3 gives "x3". Plot picks
        // the gate's colour from the first character.
        j["operation"] = kSigns[static_cast<int>(f.op)] + std::to_string(f.amount);
    } else if (f.kind == SightKind::Machine || f.kind == SightKind::Step) {
        j["amount"] = f.amount;
    }
    return j;
}

// One run, in a worker process: a fresh data folder holding a save at the level, a world,
// the bot, frames until the level ends.
json RunJob(const Job& job, const std::shared_ptr<ContentProject>& project,
            const std::filesystem::path& dataRoot) {
    // The process id keeps workers that run at the same time apart, even when they play the same
    // level.
    const std::filesystem::path dir =
        dataRoot / ("worker-" + std::to_string(getpid()) + "-" + std::to_string(job.level));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    PlayerData progress;
    progress.level = job.level;
    progress.tutorialPlayed = true;
    const std::vector<uint8_t> bytes = SaveSystem::Encode(progress);
    std::ofstream(dir.string() + std::string(SaveSystem::kFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    // The fields Progress and Summarise read without a check are set before the run. A run that
    // leaves no record therefore still reports finished and won as false.
    json out{{"level", job.level}, {"seed", job.seed},  {"goal", GoalName(job.goal)},
             {"noise", job.noise}, {"finished", false}, {"won", false}};
    {
        // The data folder and the random seed are set before the world exists, so that the game
        // starts from this job's save and the same seed gives the same random numbers.
        DataFolder::SetPersistent(dir);
        Random::Global().Seed(job.seed);
        World world;
        InstallEngineSystems(world);
        AutoplayBot bot(BotSettings{job.goal, job.noise, job.seed, job.giveUpSeconds});
        bool done = false;
        // The callback only raises a flag; the frame loop sees it after the current frame and
        // stops, and the record is read after that.
        bot.SetOnLevelDone([&](const LevelRecord&) { done = true; });
        world.SetInputSource(&bot);
        SceneManager& scenes = SceneManager::Of(world);
        scenes.SetProject(project);
        scenes.LoadSceneNow(0);
        // A backstop in frames, 20 s of game time beyond the point where the bot gives up. With
        // 120 s and a frame of 0.02 s that is 140 / 0.02 = 7000 frames. The bot's own limit should
        // come first, so its record is there to read.
        const int64_t limit =
            static_cast<int64_t>((job.giveUpSeconds + 20) / world.HeadlessDelta());
        for (int64_t f = 0; f < limit && !done; ++f) world.Frame(world.HeadlessDelta());
        if (!bot.records().empty()) {
            const LevelRecord& r = bot.records().front();
            out["finished"] = r.finished;
            out["won"] = r.won;
            out["seconds"] = r.seconds;
            out["stack"] = r.finalStack;
            out["startStack"] = r.startStack;
            out["multiplier"] = r.multiplier;
            out["plannedMultiplier"] = r.plannedMultiplier;
            out["coins"] = r.coins;
            // Samples are bare arrays to keep the pipe and the report small. Plot, DeepestCut and
            // LongestQuiet read them by position: 0 z, 1 height, 2 stack, 3 seconds, 4 coins, 5
            // near something. Add new values at the end.
            json samples = json::array();
            for (const FlightSample& s : r.samples)
                samples.push_back({s.z, s.y, s.stack, s.seconds, s.coins, s.nearSomething});
            out["samples"] = std::move(samples);
            // Also read by position, in Summarise: 0 path, 1 kind, 2 to meet, 3 hazard, 4 visible,
            // 5 met.
            json systems = json::array();
            for (const PlacedSystem& s : r.systems)
                systems.push_back({s.path, s.kind, s.toMeet, s.hazard, s.visible, s.met});
            out["systems"] = std::move(systems);
            if (!r.lossReason.empty()) out["lossReason"] = r.lossReason;
            // Ground and kill zones are left out, so Plot draws no marks for them.
            json features = json::array();
            for (const SightFeature& f : r.features)
                if (f.kind != SightKind::Ground && f.kind != SightKind::KillZone)
                    features.push_back(FeatureJson(f));
            out["features"] = std::move(features);
        }
    }
    // Done once the world's scope has closed, so nothing in the game still uses the folder. The
    // error code overload keeps a failed removal from throwing and losing the result.
    std::filesystem::remove_all(dir, ec);
    return out;
}

// A running child as the parent sees it: the read end of its pipe, the index of its job in the job
// list, and the text received so far. RunAll closes the pipe and reaps the process; the struct
// does neither itself, so it can be copied.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t job = 0;
    std::string text;
};

// Writes the whole text, since one write to a pipe may take only part of it. An interrupted write
// is tried again; any other failure gives false, which the worker turns into exit code 3.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Forks a worker that plays one job and writes its result as JSON to a pipe. The project is
// already loaded in the parent, so the child uses its copy of that memory and reads no content
// list again. Only the parent returns from here; the child leaves through _exit.
Result<Worker> Start(const Job& job, size_t index, const std::shared_ptr<ContentProject>& project,
                     const std::filesystem::path& dataRoot) {
    int fds[2];
    if (pipe(fds) != 0) return Fail(std::string("cannot make a pipe to a worker"));
    // Text still in the buffers would be copied into the child by fork and could then be printed
    // twice.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return Fail(std::string("cannot start a worker process"));
    }
    if (pid == 0) {
        close(fds[0]);
        Log::SetSink([](LogLevel, std::string_view) {});
        const json result = RunJob(job, project, dataRoot);
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // parent. The exit code tells RunAll whether the whole result was written.
        _exit(WriteAll(fds[1], result.dump()) ? 0 : 3);
    }
    // The parent must drop its write end now. While it stays open, read never reports the end of
    // the text, and workers forked later would inherit it and hold the pipe open too.
    close(fds[1]);
    return Worker{pid, fds[0], index, {}};
}

// Redraws one bar on a terminal, or prints one line per finished job when stderr goes to a file or
// pipe. RunAll raises `done` before the call, so the last call has done == total and ends the
// bar's line.
void Progress(bool terminal, size_t done, size_t total, const Job& job, const json& result) {
    if (terminal) {
        constexpr int kWidth = 32;
        // Whole cells only: 5 of 20 jobs fill 32 * 5 / 20 = 8 of the 32. The max keeps an empty
        // job list from dividing by zero.
        const int filled = static_cast<int>(kWidth * done / std::max<size_t>(total, 1));
        // The carriage return draws over the previous bar, and the spaces at the end cover what is
        // left of a longer job name.
        std::cerr << "\rverify-levels [" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(static_cast<size_t>(kWidth - filled), '.') << "] " << done << "/"
                  << total << "  " << JobName(job) << "          " << std::flush;
        if (done == total) std::cerr << "\n";
        return;
    }
    std::ostringstream line;
    line << "verify-levels: " << done << "/" << total << " " << JobName(job) << ": ";
    // The error comes first because a result made up for a failed worker has no seconds to print.
    if (result.contains("error")) {
        line << result["error"].get<std::string>();
    } else if (!result["finished"].get<bool>()) {
        line << "still running after " << kGiveUpSeconds << " s";
    } else {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", result["seconds"].get<double>());
        line << (result["won"].get<bool>() ? "won" : "lost") << " in " << seconds << " s";
    }
    std::cerr << line.str() << "\n";
}

// The order the jobs start in: the longest first, so that the last to finish are short ones
// and no worker is left playing a long run alone at the end. Idle runs play longest (past the
// longest allowed win), then the catalogue's later levels, which are longer.
std::vector<size_t> LongestFirst(const std::vector<Job>& jobs) {
    // Sorts indices, not jobs, because an index also says where the result goes. Idle runs of
    // levels 2 and 3 and a win run of level 5 start as idle 3, idle 2, win 5. The sort is stable,
    // so jobs that tie keep the order of the list.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool idleA = jobs[a].goal == BotGoal::Idle, idleB = jobs[b].goal == BotGoal::Idle;
        if (idleA != idleB) return idleA;
        return jobs[a].level > jobs[b].level;
    });
    return order;
}

// Runs every job on up to `workers` processes at once; results come back in job order.
Result<std::vector<json>> RunAll(const std::vector<Job>& jobs, int workers,
                                 const std::shared_ptr<ContentProject>& project,
                                 const std::filesystem::path& dataRoot) {
    // One slot per job from the start, so results can arrive in any order and still land at their
    // job's index.
    std::vector<json> results(jobs.size());
    std::vector<Worker> running;
    const std::vector<size_t> order = LongestFirst(jobs);
    size_t next = 0, done = 0;
    const bool terminal = isatty(STDERR_FILENO) != 0;
    while (done < jobs.size()) {
        // Tops the pool up as soon as a worker ends. `workers` must be at least 1: with none
        // running, the poll below would wait for ever.
        while (next < jobs.size() && running.size() < static_cast<size_t>(workers)) {
            Result<Worker> started = Start(jobs[order[next]], order[next], project, dataRoot);
            if (!started) return Fail(started.error());
            running.push_back(*std::move(started));
            ++next;
        }
        // Built anew each round so that fds[i] belongs to running[i].
        std::vector<pollfd> fds;
        fds.reserve(running.size());
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return Fail(std::string("waiting for the workers failed"));
        // Goes backwards because finished workers are erased on the way: erasing at i moves only
        // the entries after it, which have been handled, so fds and running still match below i.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buffer[65536];
            // One read per ready worker and round. The text has to be drained while the worker
            // runs, because a result larger than the pipe's buffer blocks the worker's write until
            // someone reads. A hang-up may come with text still waiting, so only a read that
            // returns no more text ends the worker.
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            close(w.fd);
            int status = 0;
            // Reaps the child, which would otherwise stay as a zombie. The wait is short, since
            // the pipe's end means the child has exited or is about to.
            waitpid(w.pid, &status, 0);
            // With exceptions turned off, text that is cut short or empty gives a discarded value,
            // tested below.
            json result = json::parse(w.text, nullptr, false);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.is_discarded()) {
                const std::string why = WIFSIGNALED(status) ? "the worker died of signal " +
                                                                  std::to_string(WTERMSIG(status))
                                                            : "the worker gave no result";
                result = json{{"level", jobs[w.job].level},
                              {"error", why},
                              {"finished", false},
                              {"won", false}};
            }
            results[w.job] = std::move(result);
            ++done;
            // Comes before the erase, because `w` refers to the element that the erase removes.
            Progress(terminal, done, jobs.size(), jobs[w.job], results[w.job]);
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    return results;
}

// ---- the report ----

struct LevelSummary {
    int level = 0;
    std::string levelTemplate;
    bool won = false;
    // Taken over the careful wins only, those with goal Win and no noise; all 0 when there are
    // none.
    double minSeconds = 0, meanSeconds = 0, maxSeconds = 0;
    // Stack, multiplier and coins come from the first careful win. The best multiplier comes from
    // the best-step run and stays 0 if that run did not win.
    int stack = 0, multiplier = 0, bestMultiplier = 0, coins = 0;
    // Perturbed runs have goal Win and some noise; they feed the difficulty but do not decide
    // whether the level is won.
    int perturbedRuns = 0, perturbedWins = 0;
    double perturbedLossWeight = 0, perturbedWeight = 0;  // see Difficulty()
    // Holds a running sum until Summarise divides it by the number of careful wins.
    double squeeze = 0;  // the deepest cut the careful wins took, from 0 to 1
    double difficulty = 0;
    // Set when the run that tries to lose does finish without a win.
    bool lossReachable = false;
    std::string idle = "—";  // how the idle run ended: lost, won or still running
    // The longest quiet stretch over all careful wins: its length, then its ends in z and in
    // seconds.
    double deadAir = 0, deadAirFromZ = 0, deadAirToZ = 0, deadAirFrom = 0, deadAirTo = 0;
    std::vector<std::string> neverMet;     // "kind path" of what no run met
    std::vector<std::string> invisible;    // "kind path" of hazards with nothing to show them
    std::vector<std::string> lossReasons;  // the careful runs that lost, and why
    std::vector<std::string> problems;
    json runs = json::array();
    // Points into the results given to Summarise, so those must neither move nor go away while the
    // summary is used. Null when no careful run brought samples.
    const json* plotRun = nullptr;
};

// Fixed(12.345) gives "12.3" and Fixed(12.345, 0) gives "12". Text beyond 31 characters is cut
// off.
std::string Fixed(double v, int digits = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Makes text fit between SVG tags. It works character by character, so the & of an entity it has
// just written is not escaped again. Quotes pass unchanged, so it is not meant for attribute
// values.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A round step for axis ticks: 1, 2 or 5 times a power of ten, giving at most `most` ticks.
double TickStep(double span, int most) {
    // Tries 1, 2, 5, 10, 20, 50 and so on, and stops at the first that cuts the span into `most`
    // pieces or fewer; the tick at 0 comes on top. A span of 20 with most 4 gives 5, with ticks at
    // 0, 5, 10, 15 and 20. The step is never below 1.
    for (double power = 1;; power *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (span / (m * power) <= most) return m * power;
}

// Stack count and height along the track, with the gates, machines and staircase marked, axis
// ticks on both plots and the distance, and a legend. Labels of things that share a place (an
// upper and a lower gate) go on rows of their own, the upper one first, so none overprints.
std::string Plot(const LevelSummary& s) {
    // The layout follows from these numbers: 4 * 13 + 70 = 122 pixels stay free below, so each
    // band is (560 - 40 - 30 - 122) / 2 = 184 high. The height plot spans 40 to 224 and the stack
    // plot 254 to 438, with the distance axis at 496.
    constexpr double W = 1000, H = 560, left = 50, right = 20, top = 40, gap = 30;
    constexpr int kLabelRows = 4;
    constexpr double rowHeight = 13, charWidth = 6.5;
    constexpr double below = kLabelRows * rowHeight + 70;  // label rows, ticks, title, legend
    constexpr double band = (H - top - gap - below) / 2;
    const json& run = *s.plotRun;
    const json& samples = run["samples"];
    // The starting maxima keep the ranges above zero, so the scales below never divide by zero,
    // and a low flight or small stack is not blown up to full height.
    double zMin = 0, zMax = 1, yMax = 10, stackMax = 10;
    for (const json& p : samples) {
        zMax = std::max(zMax, p[0].get<double>());
        yMax = std::max(yMax, p[1].get<double>());
        stackMax = std::max(stackMax, p[2].get<double>());
    }
    // Features past the end of the run widen the axis so their marks fit; steps do not, so a long
    // staircase leaves the track its room.
    for (const json& f : run["features"])
        if (f["kind"] != "step") zMax = std::max(zMax, f["z"][1].get<double>());
    zMax += 5;
    const auto X = [&](double z) { return left + (z - zMin) / (zMax - zMin) * (W - left - right); };
    // SVG's y grows downwards, so values are taken off the band's bottom edge. Heights are clamped
    // because yMax comes from the samples alone and a wall may be taller than the flight; the
    // stack needs no clamp, since stackMax covers each sample drawn.
    const auto Yh = [&](double y) { return top + band - std::clamp(y, 0.0, yMax) / yMax * band; };
    const auto Ys = [&](double n) { return top + 2 * band + gap - n / stackMax * band; };
    const double plotBottom = top + 2 * band + gap;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\">Level " << s.level << " — "
        << Escape(s.levelTemplate)
        << (s.won ? " — won in " + Fixed(s.meanSeconds) + " s" : " — not won") << "</text>\n";
    for (int b = 0; b < 2; ++b) {
        const double y0 = top + b * (band + gap);
        const double most = b == 0 ? yMax : stackMax;
        svg << "<rect x=\"" << left << "\" y=\"" << y0 << "\" width=\"" << W - left - right
            << "\" height=\"" << band << "\" fill=\"none\" stroke=\"#ccc\"/>\n"
            << "<text x=\"" << left + 4 << "\" y=\"" << y0 + 12 << "\" fill=\"#666\">"
            << (b == 0 ? "height (m)" : "stack") << "</text>\n";
        const double step = TickStep(most, 4);
        for (double v = 0; v <= most + 1e-9; v += step) {
            const double y = b == 0 ? Yh(v) : Ys(v);
            svg << "<line x1=\"" << left - 4 << "\" x2=\"" << left << "\" y1=\"" << y << "\" y2=\""
                << y << "\" stroke=\"#666\"/>\n"
                << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
                << Fixed(v, 0) << "</text>\n";
        }
    }
    struct Mark {
        double x = 0, height = 0;
        std::string label, colour;
    };
    std::vector<Mark> marks;
    bool stairsMarked = false;
    for (const json& f : run["features"]) {
        const std::string kind = f["kind"];
        // A kind with no branch below, such as "solid", keeps the grey line and gets no label.
        std::string colour = "#999", label;
        if (kind == "gate") {
            const std::string op = f["operation"];
            colour = op[0] == '+' || op[0] == 'x' ? "#2a2" : "#d33";
            label = op;
        } else if (kind == "machine") {
            colour = "#84c";
            label = "M" + std::to_string(f["amount"].get<int>());
        } else if (kind == "step") {
            // Only the first step gets a line and a label; one mark stands for the whole
            // staircase.
            if (stairsMarked) continue;
            stairsMarked = true;
            colour = "#c90";
            label = "stairs";
        } else if (kind == "finish" || kind == "chest") {
            colour = "#c90";
            label = kind;
        } else if (kind == "failGround") {
            colour = "#000";
            label = "fail";
        }
        const double x = X(f["z"][0].get<double>());
        svg << "<line x1=\"" << x << "\" x2=\"" << x << "\" y1=\"" << top << "\" y2=\""
            << plotBottom << "\" stroke=\"" << colour << "\" stroke-dasharray=\"3,3\"/>\n";
        // These kinds also show how much height they cover. The bar is at least 1 pixel high, so a
        // flat box can still be seen.
        if (kind == "gate" || kind == "solid" || kind == "failGround") {
            const double y1 = Yh(f["y"][1].get<double>()), y0 = Yh(f["y"][0].get<double>());
            svg << "<rect x=\"" << x - 2 << "\" y=\"" << y1 << "\" width=\"4\" height=\""
                << std::max(y0 - y1, 1.0) << "\" fill=\"" << colour << "\" opacity=\"0.5\"/>\n";
        }
        if (!label.empty()) marks.push_back({x, f["y"][1].get<double>(), label, colour});
    }
    // Left to right; where two share a place, the higher one first.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        if (std::fabs(a.x - b.x) > 1) return a.x < b.x;
        return a.height > b.height;
    });
    // Where the last label in each row ends, in pixels. The large negative start marks a row as
    // empty.
    double rowEnd[kLabelRows];
    std::fill(std::begin(rowEnd), std::end(rowEnd), -1e9);
    for (const Mark& m : marks) {
        // Takes the topmost row whose last label ends before this one starts. If all four are
        // taken, it uses the row that ends soonest, where the overlap is smallest.
        int row = 0;
        while (row < kLabelRows && rowEnd[row] > m.x) ++row;
        if (row == kLabelRows)
            row = static_cast<int>(std::min_element(std::begin(rowEnd), std::end(rowEnd)) -
                                   std::begin(rowEnd));
        // An estimate from the average character width: "stairs" at x 100 ends at 100 + 2 + 6 *
        // 6.5 + 3 = 144, so the next label fits in that row from 144 on.
        rowEnd[row] = m.x + 2 + static_cast<double>(m.label.size()) * charWidth + 3;
        svg << "<text x=\"" << m.x + 2 << "\" y=\"" << plotBottom + 12 + row * rowHeight
            << "\" fill=\"" << m.colour << "\">" << Escape(m.label) << "</text>\n";
    }
    // Drawn after the marks so that both curves lie on top of them.
    for (int b = 0; b < 2; ++b) {
        svg << "<polyline fill=\"none\" stroke=\"" << (b == 0 ? "#36c" : "#e80")
            << "\" stroke-width=\"1.5\" points=\"";
        for (const json& p : samples)
            svg << Fixed(X(p[0].get<double>()), 1) << ","
                << Fixed(b == 0 ? Yh(p[1].get<double>()) : Ys(p[2].get<double>()), 1) << " ";
        svg << "\"/>\n";
    }
    // The distance axis, under the label rows.
    const double axis = plotBottom + kLabelRows * rowHeight + 6;
    svg << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << axis << "\" y2=\""
        << axis << "\" stroke=\"#666\"/>\n";
    const double zStep = TickStep(zMax - zMin, 12);
    for (double z = zMin; z <= zMax + 1e-9; z += zStep)
        svg << "<line x1=\"" << X(z) << "\" x2=\"" << X(z) << "\" y1=\"" << axis << "\" y2=\""
            << axis + 4 << "\" stroke=\"#666\"/>\n<text x=\"" << X(z) << "\" y=\"" << axis + 15
            << "\" text-anchor=\"middle\">" << Fixed(z, 0) << "</text>\n";
    svg << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << axis + 29
        << "\" text-anchor=\"middle\">distance along the track (m)</text>\n";
    // The legend.
    static const std::pair<const char*, const char*> kLegend[] = {
        {"#36c", "height"},           {"#e80", "stack"},
        {"#2a2", "gate that adds"},   {"#d33", "gate that takes"},
        {"#84c", "machine (health)"}, {"#999", "wall"},
        {"#000", "fail ground"},      {"#c90", "ending"}};
    double lx = left;
    const double ly = H - 12;
    for (const auto& [colour, name] : kLegend) {
        svg << "<rect x=\"" << lx << "\" y=\"" << ly - 8 << "\" width=\"10\" height=\"10\" fill=\""
            << colour << "\"/>\n<text x=\"" << lx + 14 << "\" y=\"" << ly << "\">" << name
            << "</text>\n";
        // Moves on by the swatch, the estimated width of the name and a gap: "height" takes 14 +
        // 39 + 16 = 69 pixels.
        lx += 14 + std::strlen(name) * charWidth + 16;
    }
    svg << "</svg>\n";
    return svg.str();
}

// The largest share of the stack it once held that a run later lost: 0 when the stack never
// fell, 0.75 when a machine ate 30 of 40. Whatever comes back later does not soften the cut.
double DeepestCut(const json& samples) {
    // The peak is the highest stack so far, not of the whole run, so growth after a loss does not
    // count against it. No samples, or a stack that stays at 0, give 0.
    double peak = 0, cut = 0;
    for (const json& s : samples) {
        const double stack = s[2].get<double>();
        peak = std::max(peak, stack);
        if (peak > 0) cut = std::max(cut, (peak - stack) / peak);
    }
    return cut;
}

// The longest stretch of a run with no stack change, no coin and nothing placed within reach:
// seconds, and where it began and ended (seconds and z).
struct Quiet {
    double seconds = 0, from = 0, to = 0, fromZ = 0, toZ = 0;
};

// Walks over neighbouring samples and joins quiet pairs into stretches. With stacks 5, 5, 5, 6 at
// 1.0, 1.1, 1.2 and 1.3 s, and nothing else going on, the quiet runs from 1.0 to 1.2 s. Of equal
// stretches the earliest wins; fewer than two samples give zeros.
Quiet LongestQuiet(const json& samples) {
    Quiet best;
    size_t start = 0;
    bool inQuiet = false;
    for (size_t i = 1; i < samples.size(); ++i) {
        const json& a = samples[i - 1];
        const json& b = samples[i];
        if (b.size() < 6) return best;
        // Quiet means the stack and the coins are the same in both samples and the later one has
        // nothing near.
        const bool quiet = a[2] == b[2] && a[4] == b[4] && !b[5].get<bool>();
        if (!quiet) {
            inQuiet = false;
            continue;
        }
        // A stretch begins at the earlier sample of its first quiet pair, hence i - 1.
        if (!inQuiet) start = i - 1;
        inQuiet = true;
        const double seconds = b[3].get<double>() - samples[start][3].get<double>();
        if (seconds > best.seconds)
            best = {seconds, samples[start][3].get<double>(), b[3].get<double>(),
                    samples[start][0].get<double>(), b[0].get<double>()};
    }
    return best;
}

// With 8 items and the default limit, gives the first six, then " and 2 more". An empty list gives
// an empty string.
std::string Listed(const std::vector<std::string>& items, size_t most = 6) {
    std::string out;
    for (size_t i = 0; i < items.size() && i < most; ++i) out += (i ? ", " : "") + items[i];
    if (items.size() > most) out += " and " + std::to_string(items.size() - most) + " more";
    return out;
}

// Half how much the level takes from a careful player (the deepest cut of its careful wins),
// half how little carelessness it forgives: the share of careless runs lost, each run weighing
// 1 / its carelessness, so losing to a slightly careless player counts most.
double Difficulty(const LevelSummary& s) {
    // With one seed, noises 0.3, 0.6 and 0.9 weigh 3.33, 1.67 and 1.11, together 6.11. Losing only
    // at 0.9 gives a share of 0.18, only at 0.3 one of 0.55. With a squeeze of 0.5 the difficulty
    // is then 0.34 or 0.52. No perturbed runs count as a share of 0.
    const double careless = s.perturbedWeight > 0 ? s.perturbedLossWeight / s.perturbedWeight : 0;
    return 0.5 * s.squeeze + 0.5 * careless;
}

// Builds one summary per level in the order of `levels`. results[i] must belong to jobs[i], and
// level numbers must already be within the catalogue. Each level's runs are gathered first; the
// averages and the problems come after, since they need all of them.
std::vector<LevelSummary> Summarise(const std::vector<int>& levels,
                                    const std::vector<CatalogueLevel>& catalogue,
                                    const std::vector<Job>& jobs, const std::vector<json>& results,
                                    const VerifyOptions& options) {
    std::vector<LevelSummary> out;
    for (int level : levels) {
        LevelSummary s;
        s.level = level;
        s.levelTemplate = catalogue[static_cast<size_t>(level - 1)].path;
        int cleanRuns = 0, cleanWins = 0;
        double total = 0;
        // Path -> index in the lists below, kept in the order the level places them.
        std::map<std::string, size_t> systemIndex;
        std::vector<std::string> systemNames;
        std::vector<bool> systemMet, systemShown;
        // A starting value for the minimum; set back to 0 below if no careful run wins.
        s.minSeconds = 1e9;
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (jobs[i].level != level) continue;
            const json& r = results[i];
            // The copy drops the long lists, so the report does not repeat them for each run; the
            // plotted run's samples go in separately as the careful path.
            json brief = r;
            brief.erase("samples");
            brief.erase("features");
            brief.erase("systems");
            s.runs.push_back(brief);
            // A failed worker's result has no systems, hence the empty default.
            for (const json& sys : r.value("systems", json::array())) {
                const std::string path = sys[0];
                const bool toMeet = sys[2], hazard = sys[3], visible = sys[4], met = sys[5];
                auto [it, fresh] = systemIndex.emplace(path, systemNames.size());
                // The first run that lists a path adds it to the lists. Something not meant to be
                // met starts as met, and something that is no hazard starts as shown, so neither
                // can be reported below.
                if (fresh) {
                    systemNames.push_back(sys[1].get<std::string>() + " " + path);
                    systemMet.push_back(!toMeet);
                    systemShown.push_back(!hazard || visible);
                }
                // Meeting it in one run is enough, whatever that run's goal or noise was.
                if (met) systemMet[it->second] = true;
            }
            if (r.contains("error"))
                s.problems.push_back(JobName(jobs[i]) + ": " + r["error"].get<std::string>());
            const bool won = r["won"].get<bool>();
            const double seconds = r.value("seconds", 0.0);
            // The exact comparison works because careful jobs are given a literal 0. The branches
            // below can divide by the noise for the same reason.
            if (jobs[i].goal == BotGoal::Win && jobs[i].noise == 0) {
                ++cleanRuns;
                // Holds the first careful run until a win replaces it, so a level that is never
                // won still gets a plot of a losing run.
                if (!s.plotRun && r.contains("samples")) s.plotRun = &r;
                if (!won) {
                    s.lossReasons.push_back(
                        "seed " + std::to_string(jobs[i].seed) + " " +
                        r.value("lossReason", std::string(r["finished"].get<bool>()
                                                              ? "lost"
                                                              : "still running when given up")));
                    // What follows, dead air, times and squeeze, is measured on wins alone.
                    continue;
                }
                if (r.contains("samples")) {
                    const Quiet quiet = LongestQuiet(r["samples"]);
                    if (quiet.seconds > s.deadAir) {
                        s.deadAir = quiet.seconds;
                        s.deadAirFrom = quiet.from;
                        s.deadAirTo = quiet.to;
                        s.deadAirFromZ = quiet.fromZ;
                        s.deadAirToZ = quiet.toZ;
                    }
                }
                // The count is raised after the test, so this holds for the first win only; later
                // wins still add to the times and the squeeze.
                if (cleanWins++ == 0) {
                    s.stack = r["stack"];
                    s.multiplier = r["multiplier"];
                    s.coins = r["coins"];
                    s.plotRun = &r;
                }
                total += seconds;
                if (r.contains("samples")) s.squeeze += DeepestCut(r["samples"]);
                s.minSeconds = std::min(s.minSeconds, seconds);
                s.maxSeconds = std::max(s.maxSeconds, seconds);
            } else if (jobs[i].goal == BotGoal::Win) {
                ++s.perturbedRuns;
                s.perturbedWins += won ? 1 : 0;
                s.perturbedWeight += 1 / jobs[i].noise;
                s.perturbedLossWeight += won ? 0 : 1 / jobs[i].noise;
            } else if (jobs[i].goal == BotGoal::Idle) {
                // "WON" is compared again below to raise a problem. "waits" means the run had not
                // ended when it was given up, which is no problem.
                s.idle = won ? "WON" : r["finished"].get<bool>() ? "lost" : "waits";
            } else if (jobs[i].goal == BotGoal::BestStep) {
                if (won) s.bestMultiplier = std::max(s.bestMultiplier, r["multiplier"].get<int>());
            } else if (r["finished"].get<bool>() && !won) {
                s.lossReachable = true;
            }
        }
        // Each careful seed has to win: 2 wins of 3 count as not won, though the times and the
        // dead air still come from those 2.
        s.won = cleanRuns > 0 && cleanWins == cleanRuns;
        if (cleanWins == 0) s.minSeconds = 0;
        s.meanSeconds = cleanWins > 0 ? total / cleanWins : 0;
        if (cleanWins > 0) s.squeeze /= cleanWins;
        // Needs the squeeze as a mean, so it must come after the division above.
        s.difficulty = Difficulty(s);
        const std::string name = "level " + std::to_string(level) + " (" + s.levelTemplate + ")";
        for (size_t k = 0; k < systemNames.size(); ++k) {
            if (!systemMet[k]) s.neverMet.push_back(systemNames[k]);
            if (!systemShown[k]) s.invisible.push_back(systemNames[k]);
        }
        if (!s.won) {
            std::string why = name + " cannot be won: the bot won " + std::to_string(cleanWins) +
                              " of " + std::to_string(cleanRuns) + " runs";
            for (const std::string& loss : s.lossReasons) why += "; " + loss;
            s.problems.push_back(why);
        }
        if (s.idle == "WON")
            s.problems.push_back(name +
                                 " is won by an idle player (tap to play, then nothing): "
                                 "nothing in it has to be done");
        // This check and those for coins and time need a careful win to measure; without one, the
        // "cannot be won" problem speaks for the level.
        if (cleanWins > 0 && s.deadAir > options.maxDeadAirSeconds)
            s.problems.push_back(name + " has " + Fixed(s.deadAir) + " s of dead air (" +
                                 Fixed(s.deadAirFrom) + " to " + Fixed(s.deadAirTo) +
                                 " s into the careful win, z " + Fixed(s.deadAirFromZ) + " to " +
                                 Fixed(s.deadAirToZ) +
                                 "): no stack change, no coin and nothing within reach, "
                                 "more than " +
                                 Fixed(options.maxDeadAirSeconds, 0) + " s");
        if (cleanWins > 0 && s.coins <= 0)
            s.problems.push_back(name + " pays nothing for a win: the careful win's total is " +
                                 std::to_string(s.coins) + " coins");
        if (!s.neverMet.empty())
            s.problems.push_back(name + " places " + std::to_string(s.neverMet.size()) +
                                 " things no run met: " + Listed(s.neverMet));
        if (!s.invisible.empty())
            s.problems.push_back(name +
                                 " has hazards with no mesh to show them: " + Listed(s.invisible) +
                                 " (a hazard meant to be unseen carries HiddenOnPurpose)");
        if (!s.lossReachable) s.problems.push_back(name + " cannot be lost");
        // Both limits are themselves allowed. The fastest and the slowest careful win must each
        // lie within them, so one odd seed is enough to fail.
        if (cleanWins > 0 &&
            (s.minSeconds < options.minSeconds || s.maxSeconds > options.maxSeconds))
            s.problems.push_back(name + " takes " + Fixed(s.minSeconds) + " to " +
                                 Fixed(s.maxSeconds) + " s to win, outside " +
                                 Fixed(options.minSeconds, 0) + " to " +
                                 Fixed(options.maxSeconds, 0) + " s");
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

// Reads the arguments after the command word: a bare word must be a level number, and levels add
// up in the order given. An option given twice keeps its last value. Stops at the first mistake
// and returns its message.
Result<VerifyOptions> ParseVerifyCommandLine(const std::vector<std::string>& args) {
    VerifyOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read it again as an
        // option or level. `arg` is a reference bound before the move and still names the option.
        const auto value = [&]() -> Result<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Fail(platform::Excerpt(arg) + " needs a value");
            return args[++i];
        };
        if (arg == "--seeds" || arg == "--jobs") {
            Result<std::string> v = value();
            if (!v) return Fail(v.error());
            int n = 0;
            if (!ParseNumber(*v, n) || n < 1)
                return Fail(platform::Excerpt(arg) + ": '" + platform::Excerpt(*v) +
                            "' is not a count (an integer >= 1)");
            (arg == "--seeds" ? o.seeds : o.jobs) = n;
        } else if (arg == "--seed") {
            Result<std::string> v = value();
            if (!v) return Fail(v.error());
            if (!ParseNumber(*v, o.seed))
                return Fail("--seed: '" + platform::Excerpt(*v) + "' is not an unsigned integer");
        } else if (arg == "--report" || arg == "--content" || arg == "--data-dir") {
            Result<std::string> v = value();
            if (!v) return Fail(v.error());
            if (arg == "--report")
                o.reportDir = *v;
            else if (arg == "--content")
                o.contentDir = *v;
            else
                o.dataDir = *v;
        } else if (!arg.empty() && arg[0] != '-') {
            int n = 0;
            if (!ParseNumber(arg, n) || n < 1)
                return Fail("verify-levels: '" + platform::Excerpt(arg) +
                            "' is not a level number (from 1)");
            o.levels.push_back(n);
        } else {
            return Fail("verify-levels: unknown option '" + platform::Excerpt(arg) +
                        "' (see --help)");
        }
    }
    return o;
}

// Returns 0 only if no level has a problem, else 1. Bad content, an unknown level number or a
// failure to run the workers ends it early, before a report is written.
int RunVerifyLevels(const VerifyOptions& options) {
    const auto fail = [](const std::string& message) {
        std::cerr << "skipperhop: " << message << "\n";
        return 1;
    };
    const auto started = std::chrono::steady_clock::now();
    RegisterTypes();
    const std::filesystem::path contentDir = ContentFolderFor(options.contentDir);
    auto project = ContentProject::Open(contentDir);
    if (!project) {
        for (const ContentError& error : EveryMistakeOf(contentDir, project.error()))
            fail(error.ToString());
        return 1;
    }
    if (auto checked = CheckGameContent(**project); !checked) {
        ContentError error = checked.error();
        error.file = (contentDir / error.file).string();
        return fail(error.ToString());
    }
    // Silences the log from here on so that it does not break up the progress bar. Messages of
    // this command go straight to stderr and still show.
    Log::SetSink([](LogLevel, std::string_view) {});
    std::error_code ec;
    // The process id lets several verify runs share one temporary folder.
    const std::filesystem::path dataRoot =
        (options.dataDir ? std::filesystem::path(*options.dataDir)
                         : std::filesystem::temp_directory_path()) /
        ("skipperhop-verify-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataRoot, ec);
    if (ec) return fail("cannot make the workers' folder '" + dataRoot.string() + "'");
    // Set before ReadCatalogue opens a world, so that world uses this scratch folder for its data.
    DataFolder::SetPersistent(dataRoot);

    Result<std::vector<CatalogueLevel>> catalogue = ReadCatalogue(*project);
    if (!catalogue) return fail(catalogue.error());
    std::vector<int> levels = options.levels;
    if (levels.empty())
        for (size_t i = 0; i < catalogue->size(); ++i) levels.push_back(static_cast<int>(i) + 1);
    // Only the upper end is checked here; the parser has already refused numbers below 1. The
    // check also protects the catalogue lookup in Summarise.
    for (int level : levels)
        if (static_cast<size_t>(level) > catalogue->size())
            return fail("verify-levels: there is no level " + std::to_string(level) +
                        " (the catalogue has " + std::to_string(catalogue->size()) + ")");

    std::vector<Job> jobs;
    for (int level : levels) {
        // Seeds count up from the given one: seed 7 with 3 seeds plays 7, 8 and 9. Each noise
        // repeats the same seeds, so a level gets 4 * 3 + 3 = 15 jobs with 3 seeds.
        for (int k = 0; k < options.seeds; ++k)
            jobs.push_back({level, options.seed + static_cast<uint64_t>(k), BotGoal::Win, 0});
        for (double noise : kNoises)
            for (int k = 0; k < options.seeds; ++k)
                jobs.push_back(
                    {level, options.seed + static_cast<uint64_t>(k), BotGoal::Win, noise});
        jobs.push_back({level, options.seed, BotGoal::BestStep, 0});
        jobs.push_back({level, options.seed, BotGoal::Lose, 0});
        // Past the longest a win may take, an idle player has not won.
        jobs.push_back({level, options.seed, BotGoal::Idle, 0, options.maxSeconds + 10});
    }
    // hardware_concurrency may return 0 when it cannot tell, and RunAll needs at least one worker.
    const int workers = options.jobs > 0
                            ? options.jobs
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Result<std::vector<json>> results = RunAll(jobs, workers, *project, dataRoot);
    // Comes before the test of the results, so the scratch folder goes on failure too.
    std::filesystem::remove_all(dataRoot, ec);
    if (!results) return fail(results.error());
    // The summaries keep pointers into `results`, which has to stay unchanged until the report is
    // written.
    const std::vector<LevelSummary> summaries =
        Summarise(levels, *catalogue, jobs, *results, options);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::filesystem::create_directories(options.reportDir, ec);
    json report{{"jobs", jobs.size()},
                {"workers", workers},
                {"seeds", options.seeds},
                {"wallSeconds", wall},
                {"levels", json::array()}};
    bool passed = true;
    std::ostringstream table;
    table << "| # | level | won | time to win (s) | stack | multiplier | best step | coins | "
             "difficulty | loss | idle | dead air (s) | never met | unseen hazards |\n"
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelSummary& s : summaries) {
        char plotName[32];
        // Pads to two digits so that files sort by level: level 3 gives level-03.svg. The report
        // stores this bare name, relative to its own folder.
        std::snprintf(plotName, sizeof plotName, "level-%02d.svg", s.level);
        if (s.plotRun)
            std::ofstream(std::filesystem::path(options.reportDir) / plotName) << Plot(s);
        report["levels"].push_back(
            {{"level", s.level},
             {"template", s.levelTemplate},
             {"won", s.won},
             {"timeToWin", {{"min", s.minSeconds}, {"mean", s.meanSeconds}, {"max", s.maxSeconds}}},
             {"finalStack", s.stack},
             {"multiplier", s.multiplier},
             {"bestStepMultiplier", s.bestMultiplier},
             {"coins", s.coins},
             {"difficulty", s.difficulty},
             {"deepestCut", s.squeeze},
             {"perturbedWins", s.perturbedWins},
             {"perturbedRuns", s.perturbedRuns},
             {"lossReachable", s.lossReachable},
             {"idle", s.idle},
             {"deadAir",
              {{"seconds", s.deadAir},
               {"from", s.deadAirFrom},
               {"to", s.deadAirTo},
               {"fromZ", s.deadAirFromZ},
               {"toZ", s.deadAirToZ}}},
             {"neverMet", s.neverMet},
             {"unseenHazards", s.invisible},
             {"lossReasons", s.lossReasons},
             {"problems", s.problems},
             {"plot", s.plotRun ? plotName : ""},
             // The careful run's way along the track, every tenth of a second: z, height,
             // stack, seconds, coins; where to put what a careful player should meet.
             {"carefulPath", s.plotRun ? (*s.plotRun)["samples"] : json::array()},
             {"runs", s.runs}});
        // One level with a problem fails the whole run, but the loop goes on so that each level
        // gets its plot, report entry and table row.
        passed = passed && s.problems.empty();
        // The time column shows a range only if all careful runs won, while the JSON also gives
        // the times of a level that won only some.
        table << "| " << s.level << " | " << s.levelTemplate << " | " << (s.won ? "yes" : "NO")
              << " | " << (s.won ? Fixed(s.minSeconds) + "–" + Fixed(s.maxSeconds) : "—") << " | "
              << s.stack << " | x" << s.multiplier << " | x" << s.bestMultiplier << " | " << s.coins
              << " | " << Fixed(s.difficulty, 2) << " | " << (s.lossReachable ? "yes" : "NO")
              << " | " << s.idle << " | " << Fixed(s.deadAir) << " | "
              << (s.neverMet.empty() ? "—" : Listed(s.neverMet, 3)) << " | "
              << (s.invisible.empty() ? "—" : Listed(s.invisible, 3)) << " |\n";
    }
    report["passed"] = passed;
    std::ofstream(std::filesystem::path(options.reportDir) / "report.json")
        << report.dump(1) << "\n";
    std::cout << table.str() << "\n"
              << jobs.size() << " runs on " << workers << " workers in " << Fixed(wall) << " s; "
              << "report: " << (std::filesystem::path(options.reportDir) / "report.json").string()
              << "\n";
    // Problems go to stderr after the table, so stdout holds only the table and the closing line.
    for (const LevelSummary& s : summaries)
        for (const std::string& problem : s.problems)
            std::cerr << "skipperhop: " << problem << "\n";
    return passed ? 0 : 1;
}

}  // namespace game

// skipperhop_soak: the autoplay bot plays level after level of the shipped game in one headless
// process, the way a player going on and on would, and the process's memory is read after each
// pass through the catalogue.
//
//   skipperhop_soak [--levels N] [--seed N] [--content DIR]
//
// Every pass plays the catalogue in its order, flap, walking and runner levels alike. A pass ends
// when the first level of the next one is won, so that every pass holds the same changes of
// level, the one from the catalogue's last level back to its first included (the old level is
// still there while the new one is built, so that change is one of the heap's high points).
// Prints one JSON line per pass (levels played, peak and current resident memory, the heap now
// and at its peak, objects in the world) and a last line with every level's wins and losses.
// Exits 1 when any level was lost or left unfinished, or when the heap (all that operator new
// and the physics heap hold, in bytes asked for) at the end of a later pass, or its peak by
// then, is not to the byte what it was at the end of the first, or its resident memory is more
// than a tenth above the first pass's.

#include "alloc/AllocationCounter.h"
#include "bot/AutoplayBot.h"
#include "flow/LevelPrefabs.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform;
using nlohmann::json;

bool ReadCount(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1) return false;
    out = v;
    return true;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes handed out by malloc and not yet freed: what the game holds, apart from how the heap
// happens to be laid out.
long HeapInUseKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// gcc says so with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// One catalogue entry's plays. All are made before play, so the soak's own bookkeeping holds
// the same heap in every pass.
struct Tally {
    std::string name;  // the level's template, once played
    int plays = 0, wins = 0, losses = 0, stuck = 0;
    std::vector<float> lostAt;  // how far along the track each loss came
};

}  // namespace

// An exception ends the soak with its message, which fails the run as it should.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    long levels = 1000;
    long seed = 1;
    std::string contentDir = SKIPPERHOP_SOURCE_CONTENT_DIR;
    // Every option takes a value, so the options go in pairs.
    for (int i = 1; i < argc; i += 2) {
        const bool known = std::strcmp(argv[i], "--levels") == 0 ||
                           std::strcmp(argv[i], "--seed") == 0 ||
                           std::strcmp(argv[i], "--content") == 0;
        if (!known || i + 1 >= argc ||
            (std::strcmp(argv[i], "--content") != 0 &&
             !ReadCount(argv[i + 1], std::strcmp(argv[i], "--levels") == 0 ? levels : seed))) {
            std::fprintf(stderr,
                         "skipperhop_soak: usage: [--levels N] [--seed N] [--content DIR]\n");
            return 2;
        }
        if (std::strcmp(argv[i], "--content") == 0) contentDir = argv[i + 1];
    }

    game::RegisterTypes();
    auto project = ContentProject::Open(contentDir);
    if (!project) {
        std::fprintf(stderr, "skipperhop_soak: %s\n", project.error().ToString().c_str());
        return 1;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skipperhop-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    DataFolder::SetPersistent(data);
    Log::SetSink([](LogLevel, std::string_view) {});
    Random::Global().Seed(static_cast<uint64_t>(seed));

    std::vector<Tally> tally;
    bool grew = false;  // a later pass ended with other heap than the first, or far more RSS
    long frames = 0;
    double playCpu = 0;  // processor seconds of play, loading of the first scene excluded
    {
        World world;
        InstallEngineSystems(world);
        game::AutoplayBot bot(
            game::BotSettings{game::BotGoal::Win, 0, static_cast<uint64_t>(seed)});
        bot.SetRecordsKept(0);
        world.SetInputSource(&bot);
        SceneManager& scenes = SceneManager::Of(world);
        scenes.SetProject(*project);
        scenes.LoadSceneNow(0);

        game::LevelPrefabs* catalogue = game::LevelPrefabs::Instance.get();
        if (!catalogue) {
            std::fprintf(stderr, "skipperhop_soak: the first scene has no LevelPrefabs\n");
            return 1;
        }
        const long perPass = static_cast<long>(catalogue->levelPrefabs.size());
        tally.resize(catalogue->levelPrefabs.size());
        // Room for any name a level is likely to have, so that naming one allocates nothing.
        for (Tally& t : tally) t.name.reserve(64);

        long played = 0, pass = 0;
        size_t firstLive = 0, firstPeak = 0;  // the heap at the end of the first pass
        long firstResident = 0;
        bot.SetOnLevelDone([&](const game::LevelRecord& r) {
            if (r.level < 1 || perPass == 0) return;
            Tally& t = tally[static_cast<size_t>((r.level - 1) % perPass)];
            if (t.plays == 0) t.name = r.levelTemplate;
            ++t.plays;
            t.wins += r.won ? 1 : 0;
            t.losses += r.finished && !r.won ? 1 : 0;
            t.stuck += r.finished ? 0 : 1;
            if (r.finished && !r.won && !r.samples.empty()) t.lostAt.push_back(r.samples.back().z);
            ++played;
            // Passes completed once this level is behind the player: the first level of the
            // catalogue's next round closes a pass.
            const long won = r.won ? r.level : r.level - 1;
            const long reached = won > 0 ? (won - 1) / perPass : 0;
            const bool passEnds = reached > pass;
            if (passEnds || played == levels) {
                pass = reached;
                const size_t live = testing_support::LiveBytes();
                const size_t peak = testing_support::PeakBytes();
                const long resident = ResidentKiB();
                if (passEnds && pass == 1) {
                    firstLive = live;
                    firstPeak = peak;
                    firstResident = resident;
                } else if (passEnds && (live != firstLive || peak != firstPeak)) {
                    std::fprintf(stderr,
                                 "skipperhop_soak: pass %ld ends with %zu bytes held and a peak "
                                 "of %zu, the first with %zu and %zu\n",
                                 pass, live, peak, firstLive, firstPeak);
                    grew = true;
                }
                // Resident memory also moves with where malloc lays its pages out, so it is
                // held to a bound rather than to the byte: 600 levels add 2 %. AddressSanitizer
                // keeps freed memory aside to catch late uses, so there it only grows.
                if (!kSanitized && passEnds && pass > 1 &&
                    resident > firstResident + firstResident / 10) {
                    std::fprintf(stderr,
                                 "skipperhop_soak: pass %ld ends with %ld KiB resident, more than "
                                 "a tenth above the first pass's %ld KiB\n",
                                 pass, resident, firstResident);
                    grew = true;
                }
                std::printf(
                    "{\"pass\":%ld,\"levels\":%ld,\"peak_rss_kib\":%ld,\"rss_kib\":%ld,"
                    "\"heap_kib\":%ld,\"peak_heap_kib\":%zu,\"live_bytes\":%zu,"
                    "\"peak_bytes\":%zu,\"objects\":%zu}\n",
                    pass, played, PeakKiB(), resident, HeapInUseKiB(), peak / 1024, live, peak,
                    world.objectCount());
                std::fflush(stdout);
            }
        });
        // A level takes at most a minute; three leave room for the menus and a stuck level.
        const long frameLimit = levels * 180 * 60;
        const std::clock_t playFrom = std::clock();
        for (; frames < frameLimit && played < levels; ++frames) world.Frame(world.HeadlessDelta());
        playCpu = static_cast<double>(std::clock() - playFrom) / CLOCKS_PER_SEC;
        world.SetInputSource(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);

    json summary{{"peak_rss_kib", PeakKiB()},
                 {"frames", frames},
                 {"cpu_s", playCpu},
                 {"frames_per_cpu_s", playCpu > 0 ? static_cast<double>(frames) / playCpu : 0.0},
                 {"levels", json::object()}};
    // By name: a template the catalogue holds twice sums its plays.
    std::map<std::string, Tally> byName;
    for (const Tally& t : tally) {
        if (t.plays == 0) continue;
        Tally& sum = byName[t.name];
        sum.plays += t.plays;
        sum.wins += t.wins;
        sum.losses += t.losses;
        sum.stuck += t.stuck;
        sum.lostAt.insert(sum.lostAt.end(), t.lostAt.begin(), t.lostAt.end());
    }
    for (const auto& [name, t] : byName)
        summary["levels"][name] = {{"plays", t.plays},
                                   {"wins", t.wins},
                                   {"losses", t.losses},
                                   {"stuck", t.stuck},
                                   {"lostAt", t.lostAt}};
    std::printf("%s\n", summary.dump().c_str());
    // The bot plays to win: a loss, a level it could not finish or levels never reached mean
    // something in the game or the bot broke along the way.
    int failed = 0;
    for (const Tally& t : tally) failed += t.losses + t.stuck;
    long total = 0;
    for (const Tally& t : tally) total += t.plays;
    if (failed > 0 || total < levels) {
        std::fprintf(stderr, "skipperhop_soak: %d of %ld levels lost or unfinished, %ld played\n",
                     failed, levels, total);
        return 1;
    }
    return grew ? 1 : 0;
}

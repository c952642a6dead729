// skipperhop_workload: the reference flap level through the engine, as one line of JSON.
//
//   skipperhop_workload [--frames N] [--scale K]
//
// The same keys as the raw-Bullet harness, plus heap allocations per frame from frame 600 on,
// through operator new and through Bullet's own allocation hooks.

#include "FlapWorkload.h"
#include "alloc/AllocationCounter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// Accepts only a whole decimal number of zero or more: "12" passes, while "12x", "-3" and an empty
// string fail. On failure out keeps its earlier value.
bool ReadCount(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 6000;
    long scale = 1;
    // Every option takes a value, so the options go in pairs.
    for (int i = 1; i < argc; i += 2) {
        long* into = std::strcmp(argv[i], "--frames") == 0  ? &frames
                     : std::strcmp(argv[i], "--scale") == 0 ? &scale
                                                            : nullptr;
        if (!into || i + 1 >= argc || !ReadCount(argv[i + 1], *into)) {
            std::fprintf(stderr, "skipperhop_workload: usage: [--frames N] [--scale K]\n");
            return 2;
        }
    }
    constexpr long kSteadyFrom = 600;
    workload::FlapWorkload level(workload::Scale{static_cast<int>(scale < 1 ? 1 : scale)});
    const auto t0 = std::chrono::steady_clock::now();
    const long warm = frames < kSteadyFrom ? frames : kSteadyFrom;
    level.RunFrames(warm);
    const size_t news = testing_support::AllocationCount();
    const size_t bullets = testing_support::BulletAllocationCount();
    level.RunFrames(frames - warm);
    const size_t newsAfter = testing_support::AllocationCount() - news;
    const size_t bulletsAfter = testing_support::BulletAllocationCount() - bullets;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long steady = frames - warm;
    const auto perFrame = [&](size_t n) {
        return steady > 0 ? static_cast<double>(n) / steady : 0.0;
    };
    const platform::Vec3 p = level.playerPosition();
    std::printf(
        "{\"harness\":\"skipperhop\",\"frames\":%ld,\"steps\":%lld,\"wall_s\":%.6f,\"fps\":%.1f,"
        "\"gate_overlap_begins\":%d,\"player_contact_begins\":%d,\"player_final\":[%.4f,%.4f,%.4f],"
        "\"peak_rss_kib\":%ld,\"allocs_per_frame\":%.3f,\"bullet_allocs_per_frame\":%.3f,"
        "\"allocs_from_600\":%zu,\"bullet_allocs_from_600\":%zu}\n",
        frames, static_cast<long long>(level.steps()), wall, wall > 0 ? frames / wall : 0.0,
        level.gateBegins(), level.contactBegins(), static_cast<double>(p.x),
        static_cast<double>(p.y), static_cast<double>(p.z), static_cast<long>(usage.ru_maxrss),
        perFrame(newsAfter), perFrame(bulletsAfter), newsAfter, bulletsAfter);
    return 0;
}

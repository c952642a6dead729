#pragma once

// A machine-readable record of what happened each frame, one JSON object per line, for
// replaying and diffing runs. Off unless opened, and then nearly free to call.

#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Trace {
  public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    static Trace& Global();

    // Starts a fresh trace file, replacing any earlier one and ending any capture.
    Status Open(const std::filesystem::path& path);
    // Keeps lines in memory instead of a file; clears anything captured before.
    void CaptureToMemory();
    // Stops tracing. Captured lines stay readable.
    void Close();

    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    const std::vector<std::string>& captured() const { return captured_; }

    // Stamped onto every line until the next call; the frame loop calls it once per frame.
    void SetClock(int64_t frame, double time);

    // Writes {"frame":F,"time":T,"kind":K, ...fields}. Fields must be an object (null means
    // none); fields named frame, time or kind are dropped rather than shadow the stamp.
    void Write(std::string_view kind, const nlohmann::json& fields = nullptr);

    // Builds the fields only when tracing is on, so disabled call sites cost one branch.
    template <class F>
    void WriteLazy(std::string_view kind, F&& makeFields) {
        if (!enabled()) return;
        Write(kind, std::forward<F>(makeFields)());
    }

  private:
    // The line with its stamp; a dropped field is described in misuse.
    std::string StampedLine(std::string_view kind, const nlohmann::json& fields,
                            std::string& misuse);
    // Writes the line; on failure closes the trace and returns what to log.
    std::string EmitLocked(const std::string& line);
    void CloseLocked();

    std::mutex mutex_;
    std::atomic<bool> enabled_{false};
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool capturing_ = false;
    bool warnedAboutFields_ = false;
    std::vector<std::string> captured_;
    int64_t frame_ = 0;
    double time_ = 0.0;
};

}  // namespace platform

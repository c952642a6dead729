#pragma once
// The analytics reporter: the start and finish report of each level, appended as JSON lines to
// analytics.jsonl in the persistent data folder (and to the trace).

#include <string>

namespace platform {

class Analytics {
  public:
    static void ReportGameStarted(const std::string& level);
    static void ReportGameFinished(bool win, float score, const std::string& level);
};

}  // namespace platform

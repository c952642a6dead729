#include "platform/services/Analytics.h"

#include "platform/services/DataFolder.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

namespace {

void Append(const nlohmann::json& report) {
    Trace::Global().Write("analytics", report);
    const DataFolder& folder = DataFolder::Persistent();
    if (const Status created = folder.EnsureCreated(); !created) {
        Log::Warning("analytics: " + created.error());
        return;
    }
    const auto path = folder.Path("analytics.jsonl");
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << report.dump() << '\n';
    if (!out) Log::Warning("analytics: cannot append to " + path.string());
}

}  // namespace

void Analytics::ReportGameStarted(const std::string& level) {
    Append({{"event", "game_started"}, {"level", level}});
}

void Analytics::ReportGameFinished(bool win, float score, const std::string& level) {
    Append({{"event", "game_finished"}, {"win", win}, {"score", score}, {"level", level}});
}

}  // namespace platform

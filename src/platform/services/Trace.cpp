#include "platform/services/Trace.h"

#include "platform/services/Log.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Text from game code may carry broken UTF-8; a trace must never throw over it.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsStampKey(const std::string& key) {
    return key == "frame" || key == "time" || key == "kind";
}

}  // namespace

Trace::~Trace() {
    Close();
}

Trace& Trace::Global() {
    static Trace instance;
    return instance;
}

Status Trace::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        const std::string reason = std::strerror(errno);
        return Fail("cannot open trace file '" + path.string() + "': " + reason);
    }
    file_ = file;
    path_ = path;
    enabled_ = true;
    return Ok();
}

void Trace::CaptureToMemory() {
    std::lock_guard lock(mutex_);
    CloseLocked();
    captured_.clear();
    capturing_ = true;
    enabled_ = true;
}

void Trace::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void Trace::CloseLocked() {
    enabled_ = false;
    capturing_ = false;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Trace::SetClock(int64_t frame, double time) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
    time_ = time;
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
    if (!enabled()) return;
    // Log lines may come back here through the log sink, so they are written only once the
    // lock is released; logging under it would wait on itself forever.
    std::string misuse, failure;
    {
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        failure = EmitLocked(StampedLine(kind, fields, misuse));
    }
    if (!misuse.empty()) Log::Misuse("Trace", misuse);
    if (!failure.empty()) Log::Error(failure);
}

std::string Trace::StampedLine(std::string_view kind, const nlohmann::json& fields,
                               std::string& misuse) {
    // Built by hand so the stamp leads every line in a fixed order; a json object would sort it.
    std::string line = "{\"frame\":" + std::to_string(frame_) + ",\"time\":" + Dump(time_) +
                       ",\"kind\":" + Dump(std::string(kind));
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (IsStampKey(key)) {
                if (!warnedAboutFields_) {
                    warnedAboutFields_ = true;
                    misuse = "field '" + key + "' in a '" + std::string(kind) +
                             "' line clashes with the line stamp and was dropped";
                }
                continue;
            }
            line += ',';
            line += Dump(key);
            line += ':';
            line += Dump(value);
        }
    } else if (!fields.is_null()) {
        // Keep the data rather than lose it, but under a name nobody can mistake for a field.
        line += ",\"value\":" + Dump(fields);
    }
    line += '}';
    return line;
}

std::string Trace::EmitLocked(const std::string& line) {
    if (capturing_) {
        captured_.push_back(line);
        return {};
    }
    // Flushing every line means a crash loses at most the line being written.
    const bool ok = std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
                    std::fflush(file_) == 0;
    if (ok) return {};
    const std::string reason = std::strerror(errno);
    std::string failure = "trace file '" + path_.string() + "' stopped taking lines (" + reason +
                          "); tracing is now off";
    CloseLocked();
    return failure;
}

}  // namespace platform

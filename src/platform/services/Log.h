#pragma once

// Human-readable diagnostics. Lines go to stderr unless a sink takes them over, which is how
// the trace and the tests see what was logged.

#include <functional>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// Game code used the engine wrongly but the engine carried on: a warning "[tag] message".
void Misuse(std::string_view tag, std::string_view message);

// Replaces stderr output; nullptr goes back to stderr. A sink must not log itself.
void SetSink(Sink sink);
// Silences stderr output only; a sink still receives every line.
void SetQuiet(bool quiet);

}  // namespace Log

}  // namespace platform

#pragma once
// Runs the skipperhop program with arguments, for scenario tests of the real binary.

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Arguments are passed as they are (no shell); the environment is the test's own.
RunResult RunSkipperhop(const std::vector<std::string>& args);

// A fresh, empty folder under the system's temporary folder, removed by the destructor.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string ReadText(const std::string& path);

// Whether err is the program's one line about a content mistake in file:
// "skipperhop: FILE:LINE:COLUMN: what\n" (or without the place, when it has none).
bool IsContentErrorLine(const std::string& err, const std::string& file, const std::string& what);

}  // namespace testing_support

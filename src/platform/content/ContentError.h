#pragma once
// What is wrong with a piece of content: the file, the object path inside it, the field and
// what was found. Printed as one line, so a designer can go straight to the value.

#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

struct ContentError {
    std::string file;        // relative to the content folder, or the file as given
    std::string objectPath;  // "Canvas/MainMenu/PlayButton"; empty when not about an object
    std::string field;       // "GameManager.TapToPlay", "transform.position"; may be empty
    std::string message;
    int line = 0;  // where in the file, from 1; 0 when not known
    int column = 0;

    // "file:line:column: object path: field: message", leaving out the parts that are empty.
    std::string ToString() const;
};

// Carries a ContentError out of the loader's recursion; every public entry point catches it
// and hands back the error, so it never reaches game code.
class ContentException : public std::exception {
  public:
    explicit ContentException(ContentError error);
    const ContentError& error() const { return error_; }
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    ContentError error_;
    std::string text_;
};

// A value that does not fit its field. The loader adds the file, object and field names.
class FieldValueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform

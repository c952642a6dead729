// One content document in memory, read against the shipped project: the first byte chooses
// what it is (project settings, a scene, a template, a data asset), the rest is its text.

#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentProject.h"
#include "platform/content/DataAsset.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Template.h"

#include <cstdlib>

namespace {

// Opened on the first call and shared by every later input, so a run pays for loading the project
// once. The game's types are registered before the project is opened. If it cannot be opened, no
// input could be judged, so the process aborts.
platform::ContentProject& Project() {
    static std::shared_ptr<platform::ContentProject> project = [] {
        game::RegisterTypes();
        auto opened = platform::ContentProject::Open(SKIPPERHOP_FUZZ_CONTENT_DIR);
        if (!opened) std::abort();
        return *opened;
    }();
    return *project;
}

// The rule for a refusal's message: some text, and no line break in it.
void CheckOneLine(const std::string& error) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
}

}  // namespace

// Refusing a document is a normal result as long as its message passes CheckOneLine. An exception
// that does not derive from std::exception is not caught here and so ends the run as a fault.
int fuzz::ContentDocument(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    platform::ContentProject& project = Project();
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    static const char* const kPaths[] = {"project.json", "scenes/Fuzz.json", "templates/Fuzz.json",
                                         "data/Fuzz.json"};
    // A first byte of 6 gives 6 % 4 = 2, a template. The same number picks the path and the
    // reader, so the order of kPaths must match the cases below.
    const int kind = data[0] % 4;
    const std::string path = kPaths[kind];
    try {
        const auto doc = platform::AssetDatabase::ParseJson(text, path);
        switch (kind) {
            case 0:
                platform::ProjectSettings::FromJson(*doc, path);
                break;
            case 1:
                // PlanScene hands its error back as a value, so it is checked here; what the
                // readers throw is checked in the handlers below.
                if (const auto plan = project.PlanScene(path, *doc); !plan)
                    CheckOneLine(plan.error().ToString());
                break;
            case 2:
                // The result is dropped: the test is whether reading finishes or throws one of the
                // expected errors.
                platform::Template::FromDocument(project.assets(), path, *doc);
                break;
            default:
                platform::DataAsset::FromDocument(project.assets(), path, doc);
                break;
        }
    } catch (const platform::ContentException& e) {
        // The specific handlers stand before the std::exception one, since handlers are tried in
        // order and a base class placed first would take its derived types.
        CheckOneLine(e.error().ToString());
    } catch (const platform::FieldValueError& e) {
        CheckOneLine(e.what());
    } catch (const std::exception& e) {
        // What the loader's entry points turn into a content error.
        CheckOneLine(e.what());
    }
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ContentDocument(data, size);
}
#endif

// A whole content folder, a copy of the shipped one, with one file replaced by the input (the
// first byte chooses which): opened and checked, and when it opens, played for a few frames.

#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Random.h"
#include "platform/services/Statics.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Owns the temporary copy on disk and deletes it on destruction. The error_code overload keeps a
// failed delete from throwing out of the destructor, and an empty root means there is nothing to
// delete.
struct Folder {
    ~Folder() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::vector<std::filesystem::path> files;  // the JSON files, relative, in a fixed order
    // The text of each file as shipped, at the same index as its name in files.
    std::vector<std::string> originals;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates first, so an input shorter than the file it replaces leaves no old tail behind.
void WriteAll(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Makes the copy on the first call and returns the same one afterwards. The process id in the name
// keeps fuzzers running side by side out of each other's folders.
Folder& Copy() {
    static Folder folder = [] {
        game::RegisterTypes();
        Folder made;
        made.root = std::filesystem::temp_directory_path() /
                    ("skipperhop-fuzz-folder-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(made.root);
        std::filesystem::create_directories(made.root);
        std::filesystem::copy(SKIPPERHOP_FUZZ_CONTENT_DIR, made.root / "content",
                              std::filesystem::copy_options::recursive);
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(made.root / "content")) {
            if (entry.path().extension() == ".json") {
                made.files.push_back(entry.path().lexically_relative(made.root / "content"));
            }
        }
        // Directory iteration has no promised order. Sorting makes a given first byte choose the
        // same file on each machine, so a saved input replays the same way. The originals are read
        // after this so that the indexes agree.
        std::sort(made.files.begin(), made.files.end());
        for (const auto& file : made.files) {
            made.originals.push_back(ReadAll(made.root / "content" / file));
        }
        // Persistent data is pointed at the temporary root, beside the content folder and not
        // inside it, so played frames do not add files to the content being tested.
        platform::DataFolder::SetPersistent(made.root / "data");
        return made;
    }();
    return folder;
}

}  // namespace

int fuzz::ContentFolder(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    Folder& folder = Copy();
    // With 10 files, a first byte of 23 replaces file 3. The rest of the input becomes the whole
    // file, so a one-byte input leaves it empty.
    const size_t which = data[0] % folder.files.size();
    const std::filesystem::path content = folder.root / "content";
    WriteAll(content / folder.files[which], fuzz::Text(data + 1, size - 1));

    const auto project = platform::ContentProject::Open(content);
    if (!project) {
        const std::string line = project.error().ToString();
        // Content that is refused must say why, on a single line.
        if (line.empty() || line.find('\n') != std::string::npos) std::abort();
    } else {
        // Each run starts as a fresh start of the game would, singletons included.
        platform::Statics::ResetAll();
        // A fixed seed, set after the reset, so that the same input plays the same frames each
        // time.
        platform::Random::Global().Seed(1);
        // Lives only in this block, so the world is torn down before the file is put back. The
        // engine's systems go in and the project is set before the first scene loads.
        platform::World world;
        platform::InstallEngineSystems(world);
        platform::SceneManager& scenes = platform::SceneManager::Of(world);
        scenes.SetProject(*project);
        scenes.LoadSceneNow(0);
        for (int frame = 0; frame < 3; ++frame) world.Frame(world.HeadlessDelta());
    }
    // Puts the shipped text back, so the next input again differs from the shipped folder in one
    // file only.
    WriteAll(content / folder.files[which], folder.originals[which]);
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ContentFolder(data, size);
}
#endif

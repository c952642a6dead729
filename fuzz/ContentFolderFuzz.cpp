// A whole content folder, a small one made of the shipped game's own files (the project, a level
// catalogue entry, the level and the templates it nests, materials, a theme) around a scene of
// its own, with one file replaced by the input (the first byte chooses which): opened and
// checked, and when it opens, played for a few frames. The folder is small and every file but the
// replaced one is parsed (the model read) once and then served from memory, so that a run takes
// milliseconds: every kind of file and reference the game has is there, once.

#include "FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/EngineSystems.h"
#include "platform/content/ContentProject.h"
#include "platform/content/ModelFile.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Random.h"
#include "platform/services/Statics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

struct Folder {
    ~Folder() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::vector<std::filesystem::path> files;  // the JSON files, relative, in a fixed order
    std::vector<std::string> originals;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> parsed;       // by asset path
    std::map<std::string, std::shared_ptr<const platform::ModelData>> models;  // read once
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

Folder& Copy() {
    static Folder folder = [] {
        game::RegisterTypes();
        Folder made;
        made.root = std::filesystem::temp_directory_path() /
                    ("skipperhop-fuzz-folder-" + std::to_string(getpid()));
        std::filesystem::remove_all(made.root);
        std::filesystem::create_directories(made.root);
        // The shipped files the folder's scene reaches; the scene and a second catalogue entry
        // (one with a theme) come from fuzz/folder.
        static const char* const kShipped[] = {
            "project.json",
            "scenes/Scenery.json",
            "levels/PracticeEntry.json",
            "levels/Practice.json",
            "templates/FailTrigger.json",
            "templates/FailZone.json",
            "templates/Obstacle.json",
            "templates/TindlMachine.json",
            "templates/StackItem.json",
            "templates/CrashWall.json",
            "templates/FinishLine.json",
            "themes/Meadow.json",
            "materials/Finish.json",
            "materials/Ground1.json",
            "materials/Ground2.json",
            "materials/Item.json",
            "materials/Lava.json",
            "materials/Machine.json",
            "materials/Wall.json",
            "materials/Water.json",
            "materials/White.json",
            "models/Machine.gltf",
        };
        const std::filesystem::path content = made.root / "content";
        for (const char* file : kShipped) {
            std::filesystem::create_directories((content / file).parent_path());
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(SKIPPERHOP_FUZZ_CONTENT_DIR) / file,
                                       content / file, ec);
            if (ec) {
                std::fprintf(stderr, "fuzz_content_folder: cannot copy %s: %s\n", file,
                             ec.message().c_str());
                std::abort();
            }
        }
        std::filesystem::copy(SKIPPERHOP_FUZZ_FOLDER_DIR, content,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(made.root / "content")) {
            if (entry.path().extension() == ".json") {
                made.files.push_back(entry.path().lexically_relative(made.root / "content"));
            }
        }
        std::sort(made.files.begin(), made.files.end());
        for (const auto& file : made.files) {
            made.originals.push_back(ReadAll(made.root / "content" / file));
            made.parsed[file.generic_string()] =
                platform::AssetDatabase::ParseJson(made.originals.back(), file.generic_string());
        }
        // The models are never the input: each is read once, as the JSON files are parsed once.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(made.root / "content")) {
            const std::string path =
                entry.path().lexically_relative(made.root / "content").generic_string();
            if (!platform::IsModelFile(path)) continue;
            auto model = platform::LoadModelFile(entry.path());
            if (!model) {
                std::fprintf(stderr, "fuzz_content_folder: cannot read %s: %s\n", path.c_str(),
                             model.error().c_str());
                std::abort();
            }
            made.models[path] = std::make_shared<const platform::ModelData>(std::move(*model));
        }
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
    const size_t which = data[0] % folder.files.size();
    const std::filesystem::path content = folder.root / "content";
    WriteAll(content / folder.files[which], fuzz::Text(data + 1, size - 1));

    // The replaced file is read from the folder like any file; the others as parsed before.
    const std::string replaced = folder.files[which].generic_string();
    platform::AssetDatabase::DocumentSource source;
    source.document = [&](const std::string& path) -> std::shared_ptr<const nlohmann::json> {
        if (path == replaced) return nullptr;
        const auto held = folder.parsed.find(path);
        return held == folder.parsed.end() ? nullptr : held->second;
    };
    source.model = [&](const std::string& path) -> std::shared_ptr<const platform::ModelData> {
        const auto held = folder.models.find(path);
        return held == folder.models.end() ? nullptr : held->second;
    };
    const auto project = platform::ContentProject::Open(content, source);
    if (!project) {
        // The folder as made opens: a failure here is the input's.
        const std::string line = project.error().ToString();
        if (fuzz::Text(data + 1, size - 1) == folder.originals[which]) {
            // Most likely a shipped file the folder's scene reaches is missing from kShipped.
            std::fprintf(stderr, "fuzz_content_folder: the folder as made does not open: %s\n",
                         line.c_str());
            std::abort();
        }
        if (line.empty() || line.find('\n') != std::string::npos) std::abort();
    } else {
        // Each run starts as a fresh start of the game would, singletons included.
        platform::Statics::ResetAll();
        platform::Random::Global().Seed(1);
        platform::World world;
        platform::InstallEngineSystems(world);
        platform::SceneManager& scenes = platform::SceneManager::Of(world);
        scenes.SetProject(*project);
        scenes.LoadSceneNow(0);
        for (int frame = 0; frame < 3; ++frame) world.Frame(world.HeadlessDelta());
    }
    WriteAll(content / folder.files[which], folder.originals[which]);
    return 0;
}

#ifndef SKIPPERHOP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ContentFolder(data, size);
}
#endif

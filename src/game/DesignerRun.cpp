/*
 * Locates a level file given by name, reads it into a catalogue entry, and swaps the running level
 * for a newly read one when files it uses are saved. FindLevelFile decides whether the file
 * belongs to the content folder, and that choice steers how ReadLevelFile loads it and which
 * watchers LevelReloader::Open starts. After that Poll drives everything: it gathers saved names,
 * keeps those in UsedFiles, and calls Reload once for them. Reload replaces the catalogue's built
 * entry only after a complete read succeeds; otherwise the old entry stays and ShowError puts up a
 * message.
 */
#include "game/DesignerRun.h"

#include "flow/LevelPrefabs.h"
#include "game/CheckContent.h"
#include "platform/content/ContentProject.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace game {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// path relative to folder when it lies inside it, else nothing.
std::optional<std::string> Inside(const fs::path& folder, const fs::path& path) {
    // Both paths are made canonical first, so links and ".." steps are resolved before the two are
    // compared.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path full = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    const fs::path relative = full.lexically_relative(base);
    // With base /c, /c/levels/A.json gives "levels/A.json", while /d/A.json gives "../d/A.json"
    // and is refused. The whole first component is compared, so a name that merely starts with two
    // dots still counts as inside. An empty result means no relative path exists.
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    // Forward slashes on every platform, the form content names use.
    return relative.generic_string();
}

}  // namespace

Result<LevelFile> FindLevelFile(const fs::path& contentDir, const std::string& given) {
    std::error_code ec;
    // As given (from the working folder) first, then as content names it.
    for (const fs::path& candidate : {fs::path(given), contentDir / given}) {
        // The error code overload keeps a missing path from throwing; it simply moves on to the
        // next candidate. An absolute name makes both candidates the same path, because joining it
        // to contentDir discards contentDir.
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (std::optional<std::string> relative = Inside(contentDir, candidate)) {
            return LevelFile{*relative, candidate, true};
        }
        // The first existing file wins, even outside content: a levels/X.json under the working
        // folder hides the one of that name in the content folder.
        return LevelFile{given, candidate, false};
    }
    return Fail("--level-file: no file '" + given + "' (nor in the content folder)");
}

// Loading reports trouble by exceptions; they are turned into a ContentError here so that callers
// handle a single kind of failure. The error may name a file other than the level itself, which is
// why callers compare its file with the level's name.
Result<AssetRef<ScriptableLevelPrefabs>, ContentError> ReadLevelFile(AssetDatabase& db,
                                                                     const LevelFile& file) {
    std::shared_ptr<Template> level;
    try {
        if (file.inContent) {
            // The cast gives null when the file holds some other kind of asset; the check after
            // the try block reports that.
            level = std::dynamic_pointer_cast<Template>(db.Load(file.name, &Template::Load));
        } else {
            std::ifstream in(file.disk, std::ios::binary);
            if (!in) return Fail(ContentError{file.name, "", "", "cannot open the file"});
            std::ostringstream text;
            text << in.rdbuf();
            // The document is parsed here rather than loaded by name, since the file has no
            // content path. The database is still passed in for whatever the level refers to.
            level = Template::FromDocument(db, file.name,
                                           *AssetDatabase::ParseJson(text.str(), file.name));
        }
    } catch (const ContentException& e) {
        return Fail(e.error());
    } catch (const FieldValueError& e) {
        // This exception supplies only a message, so the level's name is attached here.
        return Fail(ContentError{file.name, "", "", e.what()});
    }
    if (!level) return Fail(ContentError{file.name, "", "", "is not a level template"});
    // Only levelPrefab is filled in; the entry's other fields keep their defaults.
    auto entry = std::make_shared<ScriptableLevelPrefabs>();
    entry->levelPrefab = AssetRef<Template>(level);
    return AssetRef<ScriptableLevelPrefabs>(entry);
}

Result<std::unique_ptr<LevelReloader>> LevelReloader::Open(fs::path contentDir,
                                                           std::shared_ptr<ContentProject> project,
                                                           std::optional<LevelFile> levelFile) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<LevelReloader> reloader(new LevelReloader());
    auto content = FileWatcher::Open(contentDir);
    if (!content) return Fail("--watch: " + content.error());
    reloader->content_ = *std::move(content);
    if (levelFile && !levelFile->inContent) {
        // A bare "X.json" has an empty parent path, so the working folder "." is watched in its
        // place.
        auto outside = FileWatcher::Open(
            levelFile->disk.parent_path().empty() ? fs::path(".") : levelFile->disk.parent_path(),
            false);
        if (!outside) return Fail("--watch: " + outside.error());
        reloader->outside_ = *std::move(outside);
    }
    // The members are moved in last because contentDir and levelFile are still read above.
    reloader->contentDir_ = std::move(contentDir);
    reloader->project_ = std::move(project);
    reloader->levelFile_ = std::move(levelFile);
    return reloader;
}

std::set<std::string> LevelReloader::UsedFiles() const {
    std::set<std::string> used;
    // Names must match what the watchers report: a content file goes by its content path, an
    // outside one by its bare file name, so /tmp/X.json is listed as "X.json".
    if (levelFile_)
        used.insert(levelFile_->inContent ? levelFile_->name
                                          : levelFile_->disk.filename().string());
    const LevelPrefabs* catalogue = LevelPrefabs::Instance.get();
    const ScriptableLevelPrefabs* entry = catalogue ? catalogue->builtEntry() : nullptr;
    if (!entry) return used;
    if (!entry->path().empty()) used.insert(entry->path());
    if (const Template* level = entry->levelPrefab.get()) {
        // The plan lists the template files and assets that went into the level, so saving a
        // nested one also triggers a reload.
        for (const PlanScope& scope : level->plan().scopes) used.insert(scope.file);
        for (const auto& [path, asset] : level->plan().assets) used.insert(path);
    }
    return used;
}

void LevelReloader::Poll(World& world) {
    std::vector<std::string> saved = content_->Changed();
    if (outside_) {
        for (std::string& name : outside_->Changed()) saved.push_back(std::move(name));
    }
    if (saved.empty()) return;
    // Worked out afresh each time something is saved, since a reload may have changed which files
    // the level uses.
    const std::set<std::string> used = UsedFiles();
    std::vector<std::string> relevant;
    for (const std::string& file : saved) {
        if (used.count(file)) relevant.push_back(file);
    }
    // Several files saved between two polls lead to one reload, not one each.
    if (!relevant.empty()) Reload(world, relevant);
}

void LevelReloader::Reload(World& world, const std::vector<std::string>& saved) {
    LevelPrefabs* catalogue = LevelPrefabs::Instance.get();
    const ScriptableLevelPrefabs* running = catalogue ? catalogue->builtEntry() : nullptr;
    // Without a built level there is nothing to replace.
    if (!running) return;
    // A database of its own, so every file is read as it is on disk now.
    AssetDatabase db(contentDir_, project_->settings());
    // A level file is read again from its own place; otherwise the running entry is fetched again
    // by its content path.
    Result<AssetRef<ScriptableLevelPrefabs>, ContentError> fresh = [&]() {
        if (levelFile_) return ReadLevelFile(db, *levelFile_);
        auto entry = db.Get<ScriptableLevelPrefabs>(running->path());
        if (!entry)
            return Result<AssetRef<ScriptableLevelPrefabs>, ContentError>(Fail(entry.error()));
        return Result<AssetRef<ScriptableLevelPrefabs>, ContentError>(AssetRef(*entry));
    }();
    if (!fresh) {
        // Every mistake of the broken file goes to the log and the trace; the screen has room
        // for the first.
        const bool outside =
            levelFile_ && !levelFile_->inContent && fresh.error().file == levelFile_->name;
        std::vector<std::string> lines;
        for (const ContentError& mistake :
             EveryMistakeOf(contentDir_, fresh.error(), outside ? levelFile_->disk : fs::path()))
            lines.push_back(mistake.ToString());
        for (const std::string& line : lines) Log::Warning("the level was not reloaded: " + line);
        Trace::Global().Write(
            "reload",
            {{"files", saved}, {"ok", false}, {"error", lines.front()}, {"errors", lines}});
        // With three mistakes the screen shows the first, followed by "(and 2 more in the log)".
        ShowError(world, lines.size() == 1
                             ? lines.front()
                             : lines.front() + " (and " + std::to_string(lines.size() - 1) +
                                   " more in the log)");
        // Leaving here keeps the old entry in the catalogue, so play continues and the next save
        // of a used file tries again.
        return;
    }
    // A good reload takes down the message of an earlier failed one; the panel is null if none was
    // ever shown.
    if (GameObject* panel = errorPanel_.get()) panel->SetActive(false);
    catalogue->ReplaceBuiltEntry(*fresh);
    const ScriptableLevelPrefabs* entry = fresh->get();
    Trace::Global().Write(
        "reload", {{"files", saved},
                   {"ok", true},
                   {"template", entry->levelPrefab ? entry->levelPrefab->path() : std::string()}});
}

// A strip across the top of the screen, above every page, made the first time it is needed.
void LevelReloader::ShowError(World& world, const std::string& line) {
    if (!errorPanel_) {
        // Created inactive so that it stays hidden until its canvas, label and text are complete;
        // the last line of this method activates it.
        GameObject& panel = world.CreateInactiveObject("ReloadError");
        // Keeps the panel, and the references held to it, across scene loads.
        world.DontDestroyOnLoad(panel);
        panel.SetLayer(5);
        Canvas& canvas = panel.AddComponent<Canvas>();
        canvas.sortingOrder = 1000;
        GameObject& label = world.CreateObject("Message", &panel.transform());
        label.SetLayer(5);
        RectTransform& rect = label.AddComponent<RectTransform>();
        // Anchored to the full top edge. The width is the parent's less 40, leaving 20 at each
        // side, and the strip runs from 20 to 180 below the top.
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {-40, 160};
        rect.anchoredPosition = {0, -20};
        Text& text = label.AddComponent<Text>();
        text.fontSize = 30;
        text.color = Rgba{1, 0.3f, 0.25f, 1};
        text.alignment = Text::Alignment::Left;
        errorPanel_ = panel;
        errorText_ = text;
    }
    errorText_->SetText("Not reloaded: " + line);
    errorPanel_->SetActive(true);
}

}  // namespace game

/*
 * Checks the JSON files of a content folder and gathers their mistakes as ContentError values.
 * CheckFile does the work for one file: it tells the kind of document by its top-level keys, runs
 * the matching reader, then places, merges and filters what was found. CheckContentFolder runs it
 * over the sorted files with one shared AssetDatabase and turns to the rules over the whole
 * project only when no file had an error. EveryMistakeOf runs it on a single file to surround an
 * error already known, and RunCheckContent prints the folder's report for the command line.
 */
#include "game/CheckContent.h"

#include "game/ContentChecks.h"
#include "game/ContentFolder.h"
#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/AssetTypes.h"
#include "platform/content/ContentProject.h"
#include "platform/content/DataAsset.h"
#include "platform/content/ObjectPlanner.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/JsonPlace.h"
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace game {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives empty text,
// not an exception.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Errors that did not say where they are, placed by the field they name: "Type.name" of a
// data asset is at fields/name, any other at its own key.
void PlaceByField(ContentError& error, const std::string& text, bool dataAsset) {
    // A place that is already known is kept, and without a field name there is nothing to look
    // for.
    if (error.line > 0 || error.field.empty()) return;
    std::vector<std::string> path;
    const size_t dot = error.field.find('.');
    if (dataAsset && dot != std::string::npos) {
        // For a data asset, "Coin.speed" is looked up at fields/speed.
        path = {"fields", error.field.substr(dot + 1)};
    } else {
        // The name is cut at the first dot or bracket, so "objects[2].name" is looked up at
        // "objects"; a name with neither is used whole.
        path = {error.field.substr(0, error.field.find_first_of(".["))};
    }
    const TextPlace place = FindJsonPlace(text, path);
    error.line = place.line;
    error.column = place.column;
}

// One file's mistakes.
void CheckFile(AssetDatabase& db, const std::string& file, const fs::path& disk,
               std::vector<ContentError>& errors) {
    const std::string text = ReadText(disk);
    std::shared_ptr<const nlohmann::json> doc;
    try {
        doc = AssetDatabase::ParseJson(text, file);
    } catch (const ContentException& e) {
        errors.push_back(e.error());
        return;
    }
    // Entries before this index were in the list already; the steps after the reading leave them
    // untouched.
    const size_t before = errors.size();
    bool dataAsset = false;
    // The order of the tests decides the kind: project.json goes by its name, and a document with
    // both "root" and "type" is read as a template.
    try {
        if (file == "project.json") {
            (void)ProjectSettings::FromJson(*doc, file);
        } else if (doc->is_object() && doc->contains("root")) {
            ObjectPlan plan;
            ObjectPlanner planner(db, plan);
            planner.CollectErrors(errors, kMaxErrorsPerFile);
            planner.UseText(text);
            // The file stays on the expansion stack only while it is planned. The database is
            // shared with the files checked afterwards, so the entry has to come off on the
            // throwing path as well.
            db.expansionStack().push_back(file);
            try {
                planner.AddTemplate(file, doc);
                planner.Check();
            } catch (...) {
                db.expansionStack().pop_back();
                throw;
            }
            db.expansionStack().pop_back();
        } else if (doc->is_object() && doc->contains("objects")) {
            ObjectPlan plan;
            ObjectPlanner planner(db, plan);
            planner.CollectErrors(errors, kMaxErrorsPerFile);
            planner.UseText(text);
            planner.AddScene(file, doc);
            planner.Check();
        } else if (doc->is_object() && doc->contains("type")) {
            dataAsset = true;
            // The limit is offset by the errors already in the list: 0 before gives 50, 7 before
            // gives 57.
            DataAsset::CheckDocument(db, file, doc, errors, before + kMaxErrorsPerFile);
        } else if (doc->is_object() && doc->contains("color")) {
            (void)db.Load(file, &Material::Load);
        } else if (doc->is_object() && doc->contains("events")) {
            // Parse hands back its error instead of throwing. The entry gets no file name, so the
            // placing below and the callers that join a folder to the name pass over it.
            if (auto timeline = ScriptedInput::Parse(text, file); !timeline) {
                errors.push_back({"", "", "", timeline.error()});
            }
        } else {
            errors.push_back({file, "", "",
                              "not a content file: it has none of the keys that tell a template "
                              "(root), scene (objects), data asset (type), material (color) or "
                              "input timeline (events)"});
        }
    } catch (const ContentException& e) {
        // This exception carries a complete error, while the two below have only a message and get
        // the file name here. Turning them all into entries lets the check go on to the next file.
        errors.push_back(e.error());
    } catch (const FieldValueError& e) {
        errors.push_back({file, "", "", e.what()});
    } catch (const std::exception& e) {
        errors.push_back({file, "", "", e.what()});
    }
    for (size_t i = before; i < errors.size(); ++i) {
        // The text at hand is this file's, so an error naming another file cannot be placed in it.
        if (errors[i].file == file) PlaceByField(errors[i], text, dataAsset);
    }
    // One mistake made in several objects (ten coins placing a template that cannot be read)
    // is told once, at its first place.
    for (size_t i = before; i < errors.size(); ++i) {
        size_t alike = 0;
        // Object path and position are left out of the comparison. After an erase the next entry
        // slides into j, so j moves on only when nothing was removed. Three equal errors become
        // one ending in "(and in 2 more objects)".
        for (size_t j = i + 1; j < errors.size();) {
            if (errors[j].file == errors[i].file && errors[j].field == errors[i].field &&
                errors[j].message == errors[i].message) {
                errors.erase(errors.begin() + static_cast<std::ptrdiff_t>(j));
                ++alike;
            } else {
                ++j;
            }
        }
        if (alike > 0) {
            errors[i].message += " (and in " + std::to_string(alike) +
                                 (alike == 1 ? " more object)" : " more objects)");
        }
    }
    // A mistake in a file this one refers to is that file's, listed when it is checked itself.
    const auto elsewhere = [&](const ContentError& e) {
        // An error about a JSON file that does not exist stays here, because that file will never
        // have a turn of its own; so does one about a file of another kind.
        return e.file != file && e.file.ends_with(".json") && db.Exists(e.file).ok();
    };
    errors.erase(std::remove_if(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end(),
                                elsewhere),
                 errors.end());
}

// The project's layers and tags, or the defaults when project.json itself is broken (its own
// mistakes are listed with the rest).
ProjectSettings SettingsOf(const fs::path& folder) {
    try {
        // Reading project.json takes a database, and a database takes settings, so a temporary one
        // with default settings does the first read.
        AssetDatabase bootstrap(folder, ProjectSettings());
        return ProjectSettings::FromJson(*bootstrap.ReadJson("project.json"), "project.json");
    } catch (const ContentException&) {
        return ProjectSettings();
    }
}

// The message test asks whether a starts with b, which lets the "(and in 2 more objects)" that
// CheckFile appends pass. The arguments are therefore not interchangeable: a is the checked error,
// b the one known before.
bool SameMistake(const ContentError& a, const ContentError& b) {
    // a may say in how many more objects the same mistake was made
    return a.file == b.file && a.objectPath == b.objectPath && a.field == b.field &&
           a.message.rfind(b.message, 0) == 0;
}

}  // namespace

std::vector<ContentError> EveryMistakeOf(const fs::path& folder, const ContentError& error,
                                         const fs::path& disk) {
    std::vector<ContentError> found;
    const bool outside = !disk.empty();
    // A file given by its place on disk skips both tests. Otherwise an error about a missing file
    // or one that is not JSON is returned alone.
    if (outside || (error.file.ends_with(".json") && fs::is_regular_file(folder / error.file))) {
        AssetDatabase db(folder, SettingsOf(folder));
        CheckFile(db, error.file, outside ? disk : folder / error.file, found);
    }
    // The mistake that was found first leads, the rest follow in the file's order.
    const auto same = std::find_if(found.begin(), found.end(),
                                   [&](const ContentError& e) { return SameMistake(e, error); });
    if (same == found.end()) {
        found.insert(found.begin(), error);
    } else {
        // Rotating moves the match to the front and keeps the order of the others: A, B, C with C
        // matching becomes C, A, B.
        std::rotate(found.begin(), same, same + 1);
    }
    for (ContentError& e : found) {
        if (e.file.empty()) continue;
        // Names are relative to the folder up to here; the file played from elsewhere gets its
        // real place instead.
        e.file = (outside && e.file == error.file ? disk : folder / e.file).string();
    }
    return found;
}

ContentCheckReport CheckContentFolder(const fs::path& folder) {
    // Checking components and data assets relies on their types being registered, so this comes
    // before any file is read.
    RegisterTypes();
    ContentCheckReport report;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms report a folder that cannot be read through ec instead of throwing; the
    // loop then ends and the report holds that one error, with no file checked.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path().lexically_relative(folder).generic_string());
        }
    }
    if (ec) {
        report.errors.push_back(
            {folder.string(), "", "", "cannot read the folder: " + ec.message()});
        return report;
    }
    // Directory iteration has no defined order; sorting gives the same report on each run.
    std::sort(files.begin(), files.end());

    AssetDatabase db(folder, SettingsOf(folder));
    for (const std::string& file : files) {
        // A fresh list per file keeps the merging of equal mistakes, and the cap, within that
        // file.
        std::vector<ContentError> found;
        CheckFile(db, file, folder / file, found);
        report.errors.insert(report.errors.end(), found.begin(), found.end());
        ++report.files;
    }
    // These rules need a project that opens, so they wait until each file passes on its own. They
    // add at most one error.
    if (report.errors.empty()) {
        // The game's own rules over the whole (the catalogue, each level's ending).
        auto project = ContentProject::Open(folder);
        if (!project) {
            report.errors.push_back(project.error());
        } else if (auto checked = CheckGameContent(**project); !checked) {
            report.errors.push_back(checked.error());
        }
    }
    return report;
}

int RunCheckContent(const std::vector<std::string>& args) {
    // An argument starting with a dash is refused here too, so a mistyped option is not taken for
    // a folder name.
    if (args.size() > 1 || (!args.empty() && args[0].rfind('-', 0) == 0)) {
        std::cerr
            << "skipperhop: check-content takes one content folder (default: the game's own)\n";
        return 2;
    }
    const fs::path folder = args.empty() ? DefaultContentFolder() : fs::path(args[0]);
    if (!fs::is_directory(folder)) {
        std::cerr << "skipperhop: check-content: no folder '" << folder.string() << "'\n";
        return 2;
    }
    const ContentCheckReport report = CheckContentFolder(folder);
    for (ContentError error : report.errors) {
        if (!error.file.empty()) error.file = (folder / error.file).string();
        std::cout << error.ToString() << "\n";
    }
    std::cout << "checked " << report.files << " files: " << report.errors.size()
              << (report.errors.size() == 1 ? " error" : " errors") << "\n";
    return report.errors.empty() ? 0 : 1;
}

}  // namespace game

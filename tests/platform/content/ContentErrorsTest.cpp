// Bad content: every kind of mistake is one error naming the file, the object path and the
// field, never a crash and never a silent default.

#include "ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace content_test {
namespace {

namespace fs = std::filesystem;

// The small project a case starts from: one scene and two layers, so "Player" is a layer a mask
// may name and "Water" is not. It lists no tags, which is why an object tagged Enemy is refused. A
// case that brings its own project.json replaces this one whole.
const char* kProject = R"({"scenes": ["scenes/Main.json"], "layers": ["Default", "Player"]})";

// A scene whose one object carries the given component entry.
std::string SceneWith(const std::string& component) {
    // The text is pasted between the brackets of the components list, so it may be one entry,
    // several entries split by commas, or empty for an object without components. The object is at
    // Canvas/Play, the path an error in one of its components carries, and the first entry is the
    // one an error calls components[0].
    return R"({"objects": [{"name": "Canvas", "children": [{"name": "Play", "components": [)" +
           component + "]}]}]}";
}

// One mistake and the error it has to give. The rows in Cases() fill the members by position, so
// changing their order here means changing every row: the const char* members could trade places
// and still compile.
struct Case {
    // Printed with a failed check, since the folders are only numbered and would not tell which
    // row went wrong.
    const char* name;
    std::map<std::string, std::string> files;  // on top of project.json and the base assets
    // Where the mistake is written, which need not be the scene that led there: a bad value in
    // data/L.json is blamed on data/L.json, though it is Canvas/Play in the scene that refers to
    // it.
    const char* file;
    // Empty when no object is to blame, as with malformed JSON or a project setting. For a mistake
    // inside a template file the path starts at the template's root, and a child entry that only
    // places another template goes by its position, as in A/children[0].
    const char* objectPath;
    // Type and field for a component's value, such as Kinds.count; otherwise the key or entry in
    // the JSON, such as components[0], transform.scale or scenes[1]. Empty for a file that cannot
    // be parsed.
    const char* field;
    // Only a part of the message, so a row can leave out wording it does not want to pin down:
    // "call 0: AddCount: " stops before the reason that follows.
    const char* message;
};

// Twenty templates, each placing the next twice: a million objects if nothing stopped it.
std::map<std::string, std::string> DoublingChain() {
    // The two ends of the chain: the scene places T1 once, and T20 is a lone leaf. No template
    // here leads back to itself, so the check for a template that includes itself cannot be what
    // stops it; only the count of objects can.
    std::map<std::string, std::string> files = {
        {"scenes/Main.json", R"({"objects": [{"template": "templates/T1.json"}]})"},
        {"templates/T20.json", R"({"root": {"name": "Leaf"}})"}};
    // T(k) makes one object plus two of T(k+1), so 2^(21-k) - 1 in all: T20 makes 1, T19 makes 3
    // and T1 would make 1048575. T5 makes 65535, which fits under 100000 once. The second T5
    // inside T4 brings that to 131071, so the error is expected at T4/children[1].
    for (int k = 1; k < 20; ++k) {
        // k stops at 19, so the last template named here is T20, which the map already holds.
        const std::string next =
            "{\"template\": \"templates/T" + std::to_string(k + 1) + ".json\"}";
        // Both children are the same text: each level adds one small file while the number of
        // objects doubles.
        files["templates/T" + std::to_string(k) + ".json"] =
            "{\"root\": {\"name\": \"T" + std::to_string(k) + "\", \"children\": [" + next + ", " +
            next + "]}}";
    }
    return files;
}

// A scene of count copies of entry, as a level of a hundred thousand coins is written.
std::string SceneOf(size_t count, const std::string& entry) {
    std::string text = R"({"objects": [)";
    // The comma goes before an entry, and not before the first, because JSON allows none after the
    // last. A count of 0 gives an empty list.
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + entry;
    return text + "]}";
}

// Just the list of such a scene.
std::string CoinList(size_t count) {
    // The text around the list is just the "objects" key and a closing brace, so the first [ and
    // the last ] are the list's own, whatever the entries hold.
    const std::string scene = SceneOf(count, R"({"name": "Coin"})");
    // Both brackets are kept, hence the + 1. For one coin the [ is at index 12 and the ] at 29,
    // which gives 18 characters: the 16 of the entry and the two brackets.
    return scene.substr(scene.find('['), scene.rfind(']') - scene.find('[') + 1);
}

// The rows the test below walks through. They are built on the first call and kept until the
// program ends, so the reference stays valid. A new row should hold a single mistake: Open hands
// back one error, and with two mistakes the expected one would depend on the order of the checks.
const std::vector<Case>& Cases() {
    // The brackets balance, so this is valid JSON and only its depth can be refused. The object is
    // level 1 and the first [ is at column 7, so 127 of them reach level 128. The 128th, at column
    // 6 + 128 = 134, is the first one too deep, and that is the column the rows using this text
    // expect.
    const std::string deep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Many values are picked to miss a limit narrowly or in one part. -2147483649 is one below the
    // lowest int32, and layer 32 is one past 31. 100001 template entries pass the object limit by
    // one; in Big.json the 100000 coins alone would fit, and Big and Row bring the total to
    // 100002. Size [2, -1] has a good first part, so a check of the first number alone would let
    // it through.
    static const std::vector<Case> cases = {
        {"scene nested 100000 deep",
         {{"scenes/Main.json", deep}},
         "scenes/Main.json",
         "",
         "",
         "JSON line 1, column 134: nested deeper than 128"},
        {"template nested 100000 deep",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/Deep.json"}]})"},
          {"templates/Deep.json", deep}},
         "templates/Deep.json",
         "",
         "",
         "JSON line 1, column 134: nested deeper than 128"},
        {"project nested 100000 deep",
         {{"project.json", deep}},
         "project.json",
         "",
         "",
         "JSON line 1, column 134: nested deeper than 128"},
        {"templates doubling at every level", DoublingChain(), "templates/T4.json",
         "T4/children[1]", "template",
         "placing it would make more than 100000 objects: templates/T1.json -> "
         "templates/T2.json -> templates/T3.json -> templates/T4.json -> templates/T5.json"},
        {"name with a newline and a terminal escape",
         {{"scenes/Main.json",
           R"({"objects": [{"name": "Can\nvas\u001b[2J", "components": [{"type": "Nope"}]}]})"}},
         "scenes/Main.json",
         "Can\nvas\x1b[2J",
         "components[0]",
         "unknown component type 'Nope'"},
        {"unknown component type",
         {{"scenes/Main.json", SceneWith(R"({"type": "Nope"})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "components[0]",
         "unknown component type 'Nope'"},
        {"unknown field",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"cuont": 1}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.cuont",
         "unknown field"},
        {"wrong kind",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"count": "3"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.count",
         "expected a whole number"},
        {"int out of range",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"count": 3000000000}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.count",
         "out of range for an int32"},
        {"int below the int32 range",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"count": -2147483649}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.count",
         "-2147483649 is out of range for an int32"},
        {"float out of range",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"speed": 1e40}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.speed",
         "out of range for a float"},
        {"colour out of range",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"tint": [2, 0, 0]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.tint",
         "colour channels are 0..1"},
        {"unknown enum name",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"mode": "Swim"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.mode",
         "not one of Idle, Run, Fly"},
        {"enum number not a value",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"mode": 3}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.mode",
         "expected one of Idle, Run, Fly"},
        {"unknown layer in a mask",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"mask": ["Player", "Water"]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.mask",
         "\"Water\" is not a layer"},
        {"layer number past the last layer in a mask",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"mask": [1, 32]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.mask",
         "layer 32 is out of range 0..31"},
        {"number below its limit",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"speed": -0.5}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.speed",
         "-0.5 is not at least 0"},
        {"vector with a component below its limit",
         {{"scenes/Main.json", SceneWith(R"({"type": "Kinds", "fields": {"size": [2, -1]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.size",
         "[2, -1] is not at least [0, 0]"},
        {"vector of three with only its last part below its limit",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "BoxCollider", "fields": {"size": [1, 1, -1]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "BoxCollider.size",
         "is not at least [0, 0, 0]"},
        {"empty list that must not be",
         {{"scenes/Main.json", SceneWith(R"({"type": "Roster", "fields": {"members": []}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Roster.members",
         "must not be empty"},
        {"limit of an inherited field",
         {{"scenes/Main.json", SceneWith(R"({"type": "TurboGadget", "fields": {"power": 0}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "TurboGadget.power",
         "0 is not above 0"},
        {"limit broken inside a data asset",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"entry": "data/L.json"}})")},
          {"data/L.json", R"({"type": "LevelEntry", "fields": {"fogStartDistance": -5}})"}},
         "data/L.json",
         "",
         "LevelEntry.fogStartDistance",
         "-5 is not at least 0"},
        {"missing object",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"target": "Canvas/Quit"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.target",
         "no object at path 'Canvas/Quit'"},
        {"missing object in a list",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"targets": ["Canvas", "Gone"]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.targets",
         "element 1: no object at path 'Gone'"},
        {"component of the wrong type",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "Probe"}, {"type": "Kinds", "fields": {"peer": "Canvas/Play:Probe"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.peer",
         "is a Probe, not a Kinds"},
        {"missing asset",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"material": "materials/Green.json"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.material",
         "no asset file 'materials/Green.json'"},
        {"asset of the wrong kind",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"material": "templates/Ok.json"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.material",
         "is a Template"},
        {"asset path leaving the folder",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"clip": "../secret.wav"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Kinds.clip",
         "relative to the content folder"},
        {"bad value inside a data asset",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "Kinds", "fields": {"entry": "data/L.json"}})")},
          {"data/L.json", R"({"type": "LevelEntry", "fields": {"fogStartDistance": 1.5}})"}},
         "data/L.json",
         "",
         "LevelEntry.fogStartDistance",
         "expected a whole number"},
        {"template includes itself",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/A.json"}]})"},
          {"templates/A.json",
           R"({"root": {"name": "A", "children": [{"template": "templates/A.json"}]}})"}},
         "templates/A.json",
         "A/children[0]",
         "template",
         "template includes itself: templates/A.json -> templates/A.json"},
        {"template includes itself through another",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/A.json"}]})"},
          {"templates/A.json",
           R"({"root": {"name": "A", "children": [{"template": "templates/B.json"}]}})"},
          {"templates/B.json",
           R"({"root": {"name": "B", "children": [{"template": "templates/A.json"}]}})"}},
         "templates/B.json",
         "B/children[0]",
         "template",
         "templates/A.json -> templates/B.json -> templates/A.json"},
        {"override of a missing object",
         {{"scenes/Main.json",
           R"({"objects": [{"template": "templates/Ok.json", "overrides": [{"object": "Nope", "component": "Kinds", "fields": {}}]}]})"}},
         "scenes/Main.json",
         "Ok",
         "overrides[0].object",
         "the template has no object 'Nope'"},
        {"override with a bad reference",
         {{"scenes/Main.json",
           R"({"objects": [{"template": "templates/Ok.json", "overrides": [{"component": "Kinds", "fields": {"target": "Ok/Nope"}}]}]})"}},
         "scenes/Main.json",
         "Ok",
         "Kinds.target",
         "no object at path 'Ok/Nope'"},
        {"unknown tag",
         {{"scenes/Main.json", R"({"objects": [{"name": "X", "tag": "Enemy"}]})"}},
         "scenes/Main.json",
         "X",
         "tag",
         "'Enemy' is not a tag of the project"},
        {"bad transform",
         {{"scenes/Main.json", R"({"objects": [{"name": "X", "transform": {"scale": [1, 1]}}]})"}},
         "scenes/Main.json",
         "X",
         "transform.scale",
         "expected [x, y, z]"},
        {"misspelt object key",
         {{"scenes/Main.json", R"({"objects": [{"name": "X", "chidren": []}]})"}},
         "scenes/Main.json",
         "X",
         "chidren",
         "unknown key in an object"},
        {"malformed JSON",
         {{"scenes/Main.json", "{\"objects\": [\n  {\"name\": \"X\",}\n]}"}},
         "scenes/Main.json",
         "",
         "",
         "malformed JSON at line 2"},
        {"truncated JSON",
         {{"scenes/Main.json", R"({"objects": [{"name": "X", "components": [{"ty)"}},
         "scenes/Main.json",
         "",
         "",
         "malformed JSON"},
        {"malformed template",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/Bad.json"}]})"},
          {"templates/Bad.json", "{\"root\": "}},
         "templates/Bad.json",
         "",
         "",
         "malformed JSON"},
        {"bound call to a method that is not callable",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "Kinds"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Play:Kinds", "method": "Rest"}]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Button.onClick",
         "call 0: Kinds has no callable method \"Rest\""},
        {"bound call with an argument that does not fit",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "Kinds"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Play:Kinds", "method": "AddCount", "argument": "two"}]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Button.onClick",
         "call 0: AddCount: "},
        {"bound call whose object argument leads nowhere",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "Kinds"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Play:Kinds", "method": "Follow", "argument": "Canvas/Quit"}]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Button.onClick",
         "call 0: Follow: argument: "},
        {"bound call whose object argument is not a path",
         {{"scenes/Main.json",
           SceneWith(
               R"({"type": "Kinds"}, {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Play:Kinds", "method": "Follow", "argument": 3}]}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Button.onClick",
         "Follow takes an object path, got 3"},
        // A pipe track that cannot be built is stopped where it is written.
        {"pipe track of radius 0",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/Track.json"}]})"},
          {"templates/Track.json",
           R"({"root": {"name": "Track", "components": [{"type": "PipeTrack", "fields": {"radius": 0}}]}})"}},
         "templates/Track.json",
         "Track",
         "PipeTrack.radius",
         "0 is not above 0"},
        {"pipe track of negative length",
         {{"scenes/Main.json", SceneWith(R"({"type": "PipeTrack", "fields": {"length": -4}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "PipeTrack.length",
         "-4 is not above 0"},
        {"pipe track without segments",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "PipeTrack", "fields": {"arcSegments": 0}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "PipeTrack.arcSegments",
         "0 is not in 1..256"},
        // Past these the mesh outgrows what physics can index, or the memory of the machine.
        {"pipe track of more length segments than physics can hold",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "PipeTrack", "fields": {"lengthSegments": 100000}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "PipeTrack.lengthSegments",
         "100000 is not in 1..1024"},
        {"pipe track of the largest int of arc segments",
         {{"scenes/Main.json",
           SceneWith(R"({"type": "PipeTrack", "fields": {"arcSegments": 2147483647}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "PipeTrack.arcSegments",
         "2147483647 is not in 1..256"},
        // Counted before any is planned, so a huge file costs no more than its reading.
        {"more objects than a scene may make",
         {{"scenes/Main.json", SceneOf(100001, R"({"template": "templates/Ok.json"})")}},
         "scenes/Main.json",
         "",
         "objects",
         "the file places more than 100000 objects"},
        {"more objects in a template's tree than it may make",
         {{"scenes/Main.json", R"({"objects": [{"template": "templates/Big.json"}]})"},
          {"templates/Big.json",
           R"({"root": {"name": "Big", "children": [{"name": "Row", "children": )" +
               CoinList(100000) + "}]}}"}},
         "templates/Big.json",
         "",
         "root",
         "the file places more than 100000 objects"},
        // A joint needs two bodies; without another one it is never built.
        {"joint without a connected body",
         {{"scenes/Main.json", SceneWith(R"({"type": "Rigidbody"}, {"type": "Joint"})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Joint.connectedBody",
         "must name another object's component; it names none"},
        {"joint connected to its own body",
         {{"scenes/Main.json", SceneWith(R"({"type": "Rigidbody"},
                        {"type": "Joint", "fields": {"connectedBody": "Canvas/Play:Rigidbody"}})")}},
         "scenes/Main.json",
         "Canvas/Play",
         "Joint.connectedBody",
         "'Canvas/Play:Rigidbody' is on the object itself; it must name another object's "
         "component"},
        {"bad project setting",
         {{"project.json", R"({"scenes": ["scenes/Main.json"], "physics": {"fixedTimestep": 0}})"}},
         "project.json",
         "",
         "physics.fixedTimestep",
         "0 is not above 0"},
        {"missing scene file",
         {{"project.json", R"({"scenes": ["scenes/Main.json", "scenes/Gone.json"]})"}},
         "project.json",
         "",
         "scenes[1]",
         "no asset file 'scenes/Gone.json'"},
    };
    return cases;
}

// Creates the folders on the way, since a row may bring one the base files lack, such as data.
// Folders that already exist are left as they are.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary, so no newline is translated and the lines and columns in the expected messages fit
    // the bytes on disk. The stream is a temporary: it is flushed and closed at the end of this
    // statement, before Open reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

// For each row, writes the base files with the row's own laid over them, opens the folder as a
// project and compares the error. Open alone has to find the mistake: no world is made and no
// scene is loaded.
TEST(ContentErrors, EachMistakeNamesFileObjectAndField) {
    // Comes before the first Open, because the rows name types such as Kinds and Roster, and a
    // type name that is not known is an error in itself.
    RegisterContentTestTypes();
    // The process id keeps test processes that run side by side out of each other's folders.
    const fs::path base =
        fs::temp_directory_path() / ("skipperhop_content_errors_" + std::to_string(getpid()));
    size_t index = 0;
    for (const Case& c : Cases()) {
        // A folder for each row, so the files of one row cannot satisfy a reference in the next.
        // It is numbered rather than named after the row, which leaves the row's name free to be
        // any text.
        const fs::path dir = base / std::to_string(index++);
        // A run ended by the ASSERT below leaves its folders behind, and process ids come round
        // again. A stale file could then stand in for one that a row expects to be missing.
        fs::remove_all(dir);
        // A small complete project, so that the mistake comes from the row. Main.json is empty but
        // present, which lets a row that changes only project.json get past scenes[0]. Ok.json
        // carries a Kinds for the override rows and serves as the asset of the wrong kind.
        std::map<std::string, std::string> files = {
            {"project.json", kProject},
            {"scenes/Main.json", R"({"objects": []})"},
            {"templates/Ok.json",
             R"({"root": {"name": "Ok", "components": [{"type": "Kinds"}]}})"}};
        // Assigned through [] so that a row's file replaces the base file of the same path. An
        // insert would keep the base file, and the mistake would never reach the disk.
        for (const auto& [path, text] : c.files) files[path] = text;
        for (const auto& [path, text] : files) WriteFile(dir / path, text);

        const auto project = platform::ContentProject::Open(dir);
        // An ASSERT, as error() is read next. It leaves the whole test, so the rows after one that
        // opens without error are not tried.
        ASSERT_FALSE(project) << c.name;
        // Refers into project, which lives until the end of this pass of the loop.
        const platform::ContentError& error = project.error();
        // These checks go on after a failure, so a single run shows which parts are wrong, with
        // the whole error printed beside each.
        EXPECT_EQ(error.file, c.file) << c.name << ": " << error.ToString();
        EXPECT_EQ(error.objectPath, c.objectPath) << c.name << ": " << error.ToString();
        EXPECT_EQ(error.field, c.field) << c.name << ": " << error.ToString();
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.name << ": " << error.ToString();
        const std::string line = error.ToString();
        // An error has to stay on one line and send no control code to a terminal. The row with a
        // newline in its name puts this to the test: the JSON escapes become a raw newline and
        // escape character, which objectPath keeps and ToString must not print.
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << c.name;
        // Keeps the line readable even where the message lists a chain of templates, as in the
        // doubling row, or where the file itself is huge.
        EXPECT_LT(line.size(), 400u) << c.name;
    }
    // Removes the numbered folders of all rows at once; not reached when the ASSERT has returned
    // early.
    fs::remove_all(base);
}

// A scene planned from a document hands its mistake back like the scene list does.
TEST(ContentErrors, APlannedSceneDocumentHandsBackItsMistake) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    // An empty string gives Canvas/Play no components, so this document has no mistake in it. It
    // has no name either: the "Extra" checked below can only come from the path passed beside it.
    const auto good = project->PlanScene("scenes/Extra.json", nlohmann::json::parse(SceneWith("")));
    ASSERT_TRUE(good) << good.error().ToString();
    EXPECT_EQ((*good)->name, "Extra");
    // The same document but for one bad component, so the different outcome is down to that entry.
    const auto bad = project->PlanScene("scenes/Extra.json",
                                        nlohmann::json::parse(SceneWith(R"({"type": "Nope"})")));
    ASSERT_FALSE(bad);
    // Compared whole, which pins the printed form: file, object path, field and message, joined by
    // a colon and a space.
    EXPECT_EQ(bad.error().ToString(),
              "scenes/Extra.json: Canvas/Play: components[0]: unknown component type 'Nope'");
}

}  // namespace
}  // namespace content_test

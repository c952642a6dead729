// The real binary on a small content folder that places every engine component with good
// values: it plays, and one value past its field's limit instead makes it print one line that
// names the file, the object, the field and the value, and exit 1.

#include "support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(SKIPPERHOP_TEST_FIXTURES) + "/content/limits";

// One edit to the fixture and the complaint it must cause. The value is json so that a row can
// hold a whole number, a fraction or a whole vector, and the message quotes it in full.
struct BadValue {
    const char* file;     // in the content folder
    const char* pointer;  // where in that file the bad value goes
    json value;
    const char* line;  // what follows "skipperhop: <content>/<file>: "
};

// The wording tells whether the bound itself is allowed: "above 0" refuses 0, while "at least 0"
// accepts it. A vector fails as a whole when one part is out, as [0, 1920] does through its 0.
// Scene rows name the object by its path of names, so /objects/7/children/0 reads Canvas/Bar;
// project.json rows have no object and start with the field's own path, as in input.axes[0].
const BadValue kBadValues[] = {
    {"scenes/Main.json", "/objects/0/components/0/fields/mass", -1,
     "Crate: Rigidbody.mass: -1 is not above 0"},
    {"scenes/Main.json", "/objects/0/components/0/fields/drag", -0.5,
     "Crate: Rigidbody.drag: -0.5 is not at least 0"},
    {"scenes/Main.json",
     "/objects/0/components/1/fields/size",
     {1, -1, 1},
     "Crate: BoxCollider.size: [1, -1, 1] is not at least [0, 0, 0]"},
    {"scenes/Main.json", "/objects/1/components/0/fields/radius", 0,
     "Ball: SphereCollider.radius: 0 is not above 0"},
    {"scenes/Main.json", "/objects/2/components/0/fields/height", -2,
     "Pill: CapsuleCollider.height: -2 is not at least 0"},
    {"scenes/Main.json", "/objects/3/components/0/fields/stepOffset", -0.1,
     "Walker: CharacterController.stepOffset: -0.1 is not at least 0"},
    {"scenes/Main.json", "/objects/3/components/0/fields/slopeLimit", -30,
     "Walker: CharacterController.slopeLimit: -30 is not at least 0"},
    {"scenes/Main.json", "/objects/4/components/0/fields/burstCount", -3,
     "Sparks: ParticleEmitter.burstCount: -3 is not at least 0"},
    {"scenes/Main.json", "/objects/4/components/0/fields/startLifetime", -1,
     "Sparks: ParticleEmitter.startLifetime: -1 is not at least 0"},
    {"scenes/Main.json", "/objects/5/components/0/fields/volume", 2,
     "Speaker: AudioSource.volume: 2 is not in 0..1"},
    {"scenes/Main.json", "/objects/5/components/0/fields/pitch", 0,
     "Speaker: AudioSource.pitch: 0 is not above 0"},
    {"scenes/Main.json", "/objects/6/components/0/fields/size", -0.5,
     "Sign: WorldText.size: -0.5 is not at least 0"},
    {"scenes/Main.json",
     "/objects/7/components/0/fields/referenceResolution",
     {0, 1920},
     "Canvas: Canvas.referenceResolution: [0, 1920] is not above [0, 0]"},
    {"scenes/Main.json",
     "/objects/7/children/0/components/0/fields/anchorMax",
     {1, 2},
     "Canvas/Bar: RectTransform.anchorMax: [1, 2] is not in [0, 0]..[1, 1]"},
    {"scenes/Main.json", "/objects/7/children/0/components/1/fields/fillAmount", 1.5,
     "Canvas/Bar: Image.fillAmount: 1.5 is not in 0..1"},
    {"scenes/Main.json", "/objects/7/children/1/components/1/fields/fontSize", 0,
     "Canvas/Caption: Text.fontSize: 0 is not above 0"},
    {"project.json", "/physics/solverIterations", 0,
     "physics.solverIterations: 0 is not at least 1"},
    {"project.json", "/physics/fixedTimestep", 0, "physics.fixedTimestep: 0 is not above 0"},
    {"project.json",
     "/ui/referenceResolution",
     {1080, -1},
     "ui.referenceResolution: [1080, -1] is not above [0, 0]"},
    {"project.json", "/targetFrameRate", 0, "targetFrameRate: 0 is not in 1..1000"},
    {"project.json", "/input/axes/0/sensitivity", -3,
     "input.axes[0].sensitivity: -3 is not at least 0"},
};

// Malformed JSON throws here, which fails the test instead of yielding an empty document.
json ReadJson(const fs::path& file) {
    return json::parse(ReadText(file.string()));
}

// Every run keeps its data in the same folder under dir, away from the content and from the user's
// own saves. Ten frames are enough to load the scene and end by itself.
testing_support::RunResult RunOn(const TempFolder& dir, const fs::path& content) {
    return RunSkipperhop({"--headless", "--frames", "10", "--content", content.string(),
                          "--data-dir", dir.File("data")});
}

}  // namespace

TEST(ContentLimitsScenario, EachValuePastItsLimitIsOneLineAndExit1) {
    TempFolder dir;
    // The untouched fixture has to play first. If it failed by itself, exit 1 in the loop would
    // say nothing about the edited value, so the test stops here.
    const auto good = RunOn(dir, kFixture);
    ASSERT_EQ(good.exitCode, 0) << good.err;

    for (const BadValue& bad : kBadValues) {
        const fs::path content = fs::path(dir.path()) / "content";
        // Drops the previous row's copy, so that exactly one bad value is present at a time;
        // copying over files that exist would also throw.
        fs::remove_all(content);
        fs::copy(kFixture, content, fs::copy_options::recursive);
        json doc = ReadJson(content / bad.file);
        const json::json_pointer at(bad.pointer);
        ASSERT_TRUE(doc.contains(at)) << bad.pointer;  // only values the fixture has are replaced
        // Indexing by pointer creates a member that is missing, so without the check above a
        // mistyped path would add a new field instead of replacing one.
        doc[at] = bad.value;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the binary reads it.
        std::ofstream(content / bad.file, std::ios::trunc) << doc.dump(2);

        const auto run = RunOn(dir, content);
        // For the first row, a mass of -1 must end the run with 1 and the line "Crate:
        // Rigidbody.mass: -1 is not above 0" after the file's path.
        EXPECT_EQ(run.exitCode, 1) << bad.line;
        EXPECT_TRUE(
            testing_support::IsContentErrorLine(run.err, (content / bad.file).string(), bad.line))
            << run.err;
    }
}

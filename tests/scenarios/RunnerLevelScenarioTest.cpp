// The runner levels of the shipped catalogue played by the real binary, headless: the pipe
// track ridden by swipes, the lane steered by the arrow keys, and the ragdoll that drops on a
// lost level and is gone at the next preparation.

#include "support/RunBinary.h"
#include "support/SavedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::ReadText;
using testing_support::RunSkipperhop;
using testing_support::TempFolder;

namespace {

constexpr int kPipeRun = 8;
constexpr int kLaneRun = 9;

// json's destructor may allocate as it unwinds nested values, which the check counts as a throw
// from this struct's implicit destructor.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct RunnerRun {
    std::vector<json> trace;
    json dumps;

    std::vector<json> Of(const std::string& kind) const {
        std::vector<json> out;
        for (const json& line : trace)
            if (line["kind"] == kind) out.push_back(line);
        return out;
    }
    // Objects of the dump taken at `frame` whose path is `path`, in every scene.
    std::vector<json> Objects(int frame, const std::string& path) const {
        std::vector<json> out;
        for (const json& d : dumps["dumps"])
            if (d["frame"] == frame)
                for (const json& scene : d["scenes"])
                    for (const json& obj : scene["objects"])
                        if (obj["path"] == path) out.push_back(obj);
        return out;
    }
    json Object(int frame, const std::string& path) const {
        const auto all = Objects(frame, path);
        return all.empty() ? json() : all.front();
    }
    int LevelFinishFrame() const {
        const auto finishes = Of("levelFinish");
        return finishes.empty() ? -1 : finishes.front()["frame"].get<int>();
    }
};

RunnerRun Play(int level, const std::string& timeline, const std::vector<int>& dumpAt) {
    TempFolder dir;
    testing_support::SaveAtLevel(dir, level);
    std::string frames;
    for (int f : dumpAt) frames += (frames.empty() ? "" : ",") + std::to_string(f);
    const std::string input = std::string(SKIPPERHOP_TEST_FIXTURES) + "/input/" + timeline;
    const auto r = RunSkipperhop({"--headless", "--input", input, "--data-dir", dir.path(),
                                  "--trace", dir.File("trace.jsonl"), "--dump",
                                  dir.File("dump.json"), "--dump-at", frames});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    RunnerRun run;
    std::istringstream lines(ReadText(dir.File("trace.jsonl")));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(json::parse(line));
    run.dumps = json::parse(ReadText(dir.File("dump.json")));
    return run;
}

std::vector<std::string> GateOperations(const RunnerRun& run) {
    std::vector<std::string> ops;
    for (const json& g : run.Of("gate")) ops.push_back(g["operation"]);
    return ops;
}

json Position(const json& obj) {
    return obj["world"]["position"];
}

TEST(RunnerLevelScenario, SwipesRideThePipeTrackToTheFinishOnItsSurface) {
    std::vector<int> frames;
    for (int f = 40; f <= 1240; f += 80) frames.push_back(f);
    const RunnerRun run = Play(kPipeRun, "PipeRunSwipes.json", frames);

    // Left through the plus gate, through the full-width x2, past the lava on the right, then
    // a swipe right through the plus gates on the right, then left round the deadly gate on the
    // right through the x3, and right again past the lava on the left, through the halving side
    // of the last pair (the toll on the left would take 30).
    EXPECT_EQ(GateOperations(run), (std::vector<std::string>{"+6", "x2", "+4", "+3", "x3", "/2"}));
    const auto finishes = run.Of("levelFinish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["win"], true);
    // Nothing hit, no item lost between the gates.
    for (const json& e : run.Of("event"))
        EXPECT_NE(e["name"], "ObstacleHandler.OnHitObstacle") << "frame " << e["frame"];
    const auto gates = run.Of("gate");
    for (size_t i = 1; i < gates.size(); ++i) EXPECT_EQ(gates[i]["before"], gates[i - 1]["after"]);

    // The track's axis runs along z at (0, 6); its radius is 6 and the rider keeps 0.5 above
    // the surface, so the rider's distance from the axis is 5.5 the whole way.
    double lowest = 1e9, highest = -1e9, previousZ = -1;
    for (int f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const json p = Position(run.Object(f, "Player/Plimmy"));
        ASSERT_TRUE(p.is_array());
        const double x = p[0], y = p[1], z = p[2];
        const double aboveSurface = 6 - std::hypot(x, y - 6);
        EXPECT_NEAR(aboveSurface, 0.5, 0.05);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        EXPECT_GE(z, previousZ) << "carried forward";
        previousZ = z;
    }
    EXPECT_LT(lowest, -2.5) << "the first swipe took the rider to the left";
    EXPECT_GT(highest, 2.5) << "the later swipes took it to the right";
}

// Straight from the walking level (which rests the flying character) into the pipe: the new
// level takes the character over only once the old one has handed it back, so the rider rides
// the track instead of falling through it as a flyer.
TEST(RunnerLevelScenario, ThePipeRunAfterTheWalkingLevelRidesItsTrack) {
    const RunnerRun run = Play(1, "WalkThenPipeRun.json", {400});
    const auto levels = run.Of("level");
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[levels.size() - 2]["template"], "levels/Walk2.json");
    EXPECT_EQ(levels.back()["template"], "levels/PipeRun.json");
    for (const json& log : run.Of("log")) EXPECT_EQ(log["level"], "info") << log["message"];
    const json p = Position(run.Object(400, "Player/Plimmy"));
    ASSERT_TRUE(p.is_array());
    EXPECT_NEAR(6 - std::hypot(p[0].get<double>(), p[1].get<double>() - 6), 0.5, 0.05)
        << "on the track's surface";
    EXPECT_GT(p[2].get<double>(), 20) << "carried along it";
}

// The arrow keys and swipes each win the lane level on the same route. Each arrow hold ends
// at the lane's edge (the half-width is 3, the holds reach x = +-2) with no gravity while
// running; one swipe of a third of the screen (180 of the 540 pixels) crosses from lane to
// lane, and no flap puff plays on a swipe's release.
TEST(RunnerLevelScenario, ArrowKeysAndSwipesAloneSteerTheLaneRunnerToAWin) {
    struct Case {
        const char* timeline;
        double laneTolerance;
        bool swipes;
    };
    for (const Case& c :
         {Case{"LaneRunArrows.json", 1e-3, false}, Case{"LaneRunSwipes.json", 0.1, true}}) {
        SCOPED_TRACE(c.timeline);
        const std::vector<int> frames{100, 400, 700, 1000};
        constexpr int kWinPage = 2290;
        std::vector<int> dumpAt = frames;
        dumpAt.push_back(kWinPage);
        const RunnerRun run = Play(kLaneRun, c.timeline, dumpAt);
        // The right lane's last pair halves the 30 items; the toll on the left would take
        // them all.
        EXPECT_EQ(GateOperations(run), (std::vector<std::string>{"+5", "x2", "/2"}));
        const auto finishes = run.Of("levelFinish");
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0]["win"], true);
        ASSERT_LT(run.LevelFinishFrame(), kWinPage);
        // A runner pays its coins with no multiplier: the win page leaves out the "x0" row.
        EXPECT_EQ(run.Object(kWinPage, "Canvas/LevelWin")["activeSelf"], true);
        for (const char* row : {"Canvas/LevelWin/MultiplierCaption", "Canvas/LevelWin/Multiplier"})
            EXPECT_EQ(run.Object(kWinPage, row)["activeSelf"], false) << row;
        const std::vector<double> lanes{-2, 2, -2, 2};
        for (size_t i = 0; i < frames.size(); ++i) {
            const json p = Position(run.Object(frames[i], "Player/Plimmy"));
            EXPECT_NEAR(p[0].get<double>(), lanes[i], c.laneTolerance) << "frame " << frames[i];
            if (!c.swipes) {
                EXPECT_NEAR(p[1].get<double>(), 1, 1e-3) << "no gravity while running";
            }
        }
        if (!c.swipes) continue;
        for (const json& line : run.Of("particles"))
            EXPECT_NE(line["emitter"], "Player/Plimmy/FlapPuff") << "frame " << line["frame"];
    }
}

// Left into the lane of the first wall and held there: the hit costs what a hit costs in a
// flap level (the crash and the item that meets the wall), knocks the rider back along the
// lane, and a swipe during the knock-back takes it past with no second hit.
TEST(RunnerLevelScenario, AWallHitKnocksTheRiderBackAndCostsOnce) {
    const RunnerRun probe = Play(kLaneRun, "LaneRunWall.json", {1});
    std::vector<int> hits;
    for (const json& e : probe.Of("event"))
        if (e["name"] == "ObstacleHandler.OnHitObstacle") hits.push_back(e["frame"]);
    ASSERT_EQ(hits.size(), 1u);
    const int hit = hits[0];
    ASSERT_LT(hit, 470) << "before the timeline's swipe out of the lane";
    const RunnerRun run = Play(kLaneRun, "LaneRunWall.json", {hit - 1, hit + 20, 560});
    const json before = Position(run.Object(hit - 1, "Player/Plimmy"));
    const json back = Position(run.Object(hit + 20, "Player/Plimmy"));
    EXPECT_LT(back[2].get<double>(), before[2].get<double>() - 1) << "knocked back";
    EXPECT_NEAR(back[1].get<double>(), 1, 1e-3) << "along the lane, not up";
    EXPECT_GT(Position(run.Object(560, "Player/Plimmy"))[2].get<double>(), 60) << "and past";

    int atHit = -1, last = -1;
    for (const json& s : run.Of("stack")) {
        if (s["frame"].get<int>() < hit) atHit = s["count"];
        last = s["count"];
    }
    EXPECT_EQ(atHit, 15) << "ten to start, five from the plus gate";
    EXPECT_EQ(last, 13) << "the hit's cost, as in a flap level, and nothing after it";
    EXPECT_TRUE(run.Of("levelFinish").empty());
}

// A lost level swaps the character for a ragdoll at its place; the next preparation (the
// retry) removes the ragdoll and shows the character again. In a flap level and a lane.
TEST(RunnerLevelScenario, ALostLevelDropsTheRagdollAndTheRetryRemovesIt) {
    struct Case {
        int level;
        const char* timeline;
        int retryFrame;  // the timeline's click on PlayAgainButton
    } cases[] = {{1, "Level1CrashRetry.json", 1700}, {kLaneRun, "LaneRunLoss.json", 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        const int lost = Play(c.level, c.timeline, {1}).LevelFinishFrame();
        ASSERT_GT(lost, 0);
        ASSERT_LT(lost, c.retryFrame);
        const int after = c.retryFrame + 2;
        const RunnerRun run =
            Play(c.level, c.timeline, {lost - 1, lost, lost + 30, c.retryFrame + 1, after});
        ASSERT_EQ(run.Of("levelFinish").size(), 1u);
        EXPECT_EQ(run.Of("levelFinish")[0]["win"], false);
        for (const json& line : run.Of("log"))
            EXPECT_EQ(line.dump().find("RagdollActivator"), std::string::npos)
                << "the shipped ragdoll matches the character: " << line.dump();

        // Before the loss only the hidden template exists; at the loss a live copy appears
        // where the character stood, and the character is hidden.
        EXPECT_EQ(run.Objects(lost - 1, "Ragdoll").size(), 1u);
        const auto atLoss = run.Objects(lost, "Ragdoll");
        ASSERT_EQ(atLoss.size(), 2u);
        const json& copy = atLoss[0]["activeInHierarchy"] == true ? atLoss[0] : atLoss[1];
        EXPECT_EQ(copy["activeInHierarchy"], true);
        const json character = run.Object(lost, "Player/Plimmy/Character");
        EXPECT_EQ(character["activeInHierarchy"], false);
        const json was = Position(run.Object(lost - 1, "Player/Plimmy/Character"));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(Position(copy)[axis].get<double>(), was[axis].get<double>(), 0.5);

        // It tumbles: half a second later it has moved away from where it appeared.
        const auto later = run.Objects(lost + 30, "Ragdoll");
        ASSERT_EQ(later.size(), 2u);
        const json& tumbled = later[0]["activeInHierarchy"] == true ? later[0] : later[1];
        double moved = 0;
        for (int axis = 0; axis < 3; ++axis)
            moved += std::pow(
                Position(tumbled)[axis].get<double>() - Position(copy)[axis].get<double>(), 2);
        EXPECT_GT(std::sqrt(moved), 1.0);
        // Its bones still hang together.
        const json torso = Position(tumbled);
        const json head = Position(run.Objects(lost + 30, "Ragdoll/Head").back());
        const double neck = std::hypot(head[0].get<double>() - torso[0].get<double>(),
                                       head[1].get<double>() - torso[1].get<double>(),
                                       head[2].get<double>() - torso[2].get<double>());
        EXPECT_LT(neck, 0.7);

        // After the retry's preparation: the character again, only the hidden template left.
        const auto retried = run.Objects(after, "Ragdoll");
        ASSERT_EQ(retried.size(), 1u);
        EXPECT_EQ(retried[0]["activeSelf"], false);
        EXPECT_EQ(run.Object(after, "Player/Plimmy/Character")["activeInHierarchy"], true);

        // The camera stopped watching the body at the preparation: the menu shows the rig at
        // its start, not eased back towards where the body lay.
        for (int f : {c.retryFrame + 1, after}) {
            const json rig = Position(run.Object(f, "Main Camera"));
            ASSERT_TRUE(rig.is_array()) << f;
            EXPECT_NEAR(rig[0].get<double>(), 0, 1e-4) << f;
            EXPECT_NEAR(rig[1].get<double>(), 6, 1e-4) << f;
            EXPECT_NEAR(rig[2].get<double>(), -10, 1e-4) << f;
        }
    }
}

// A designer's timeline swaps the character for a ragdoll through ActivateRagdoll, naming the
// source object by its path; a path that leads nowhere is reported and changes nothing, and
// the next preparation removes the copy.
TEST(RunnerLevelScenario, ATimelineCallsSpawnRagdollWithTheCharacterItNames) {
    const RunnerRun run = Play(1, "SpawnRagdollCalls.json", {9, 11, 21, 32});
    EXPECT_EQ(run.Objects(9, "Ragdoll").size(), 1u) << "only the hidden template";
    EXPECT_EQ(run.Object(9, "Player/Plimmy/Character")["activeInHierarchy"], true);

    const auto spawned = run.Objects(11, "Ragdoll");
    ASSERT_EQ(spawned.size(), 2u);
    const json& copy = spawned[0]["activeInHierarchy"] == true ? spawned[0] : spawned[1];
    EXPECT_EQ(copy["activeInHierarchy"], true);
    EXPECT_EQ(run.Object(11, "Player/Plimmy/Character")["activeInHierarchy"], false);
    const json was = Position(run.Object(9, "Player/Plimmy/Character"));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(Position(copy)[axis].get<double>(), was[axis].get<double>(), 0.5);

    std::vector<std::string> warnings;
    for (const json& line : run.Of("log")) warnings.push_back(line.dump());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("frame 20"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no object at path 'Player/Nobody'"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(run.Objects(21, "Ragdoll").size(), 2u) << "the bad call made no copy";

    const auto prepared = run.Objects(32, "Ragdoll");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["activeSelf"], false);
}

// The fail page after a crash: its veil is see-through so the fallen body shows, the camera
// keeps easing after the ragdoll, and the retry button pulses while a shine sweeps across it.
TEST(RunnerLevelScenario, TheFailPageShowsTheFallenBodyAndItsButtonPulsesAndShines) {
    const int lost = 1390;  // the crash of Level1CrashRetry.json
    const RunnerRun run = Play(1, "Level1CrashRetry.json", {lost + 20, lost + 40, lost + 90});
    ASSERT_EQ(run.LevelFinishFrame(), lost);
    const auto field = [&](int frame, const std::string& path, const std::string& type,
                           const std::string& name) {
        const json obj = run.Object(frame, path);
        for (const json& c : obj["components"])
            if (c["type"] == type) return c["fields"][name];
        return json();
    };
    for (int f : {lost + 20, lost + 90}) {
        EXPECT_EQ(run.Object(f, "Canvas/GameOver")["activeInHierarchy"], true);
        EXPECT_EQ(field(f, "Canvas/GameOver", "Image", "color"), json::parse("[1,1,1,0]"));
    }

    std::vector<double> scales, shine;
    for (int f : {lost + 20, lost + 40, lost + 90}) {
        scales.push_back(run.Object(f, "Canvas/GameOver/PlayAgainButton")["local"]["scale"][0]);
        shine.push_back(field(f, "Canvas/GameOver/PlayAgainButton/Shine", "RectTransform",
                              "anchoredPosition")[0]);
    }
    for (size_t i = 0; i < scales.size(); ++i) {
        EXPECT_GE(scales[i], 0.96 - 1e-4) << i;
        EXPECT_LE(scales[i], 1.08 + 1e-4) << i;
        EXPECT_GE(shine[i], -242) << i;
        EXPECT_LE(shine[i], 242 + 420.0 / 60) << "within the button " << i;
    }
    EXPECT_NE(scales[0], scales[1]) << "pulsing";
    EXPECT_NE(shine[0], shine[1]) << "sweeping";

    // Watched from (0, 2.6, -9.7), the body now at rest on the ground.
    const auto ragdolls = run.Objects(lost + 90, "Ragdoll");
    ASSERT_EQ(ragdolls.size(), 2u);
    const json& body = ragdolls[0]["activeInHierarchy"] == true ? ragdolls[0] : ragdolls[1];
    const json camera = Position(run.Object(lost + 90, "Main Camera"));
    const double want[3] = {0, 2.6, -9.7};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(camera[axis].get<double>() - Position(body)[axis].get<double>(), want[axis],
                    0.5)
            << axis;
}

}  // namespace

// The character's figure: on the menu it stands, arms hanging and legs still; in the flying
// level it holds its arms out like wings; in the lane run it runs, legs swinging opposite from
// one moment to the next.
TEST(RunnerLevelScenario, TheFigureStandsOnTheMenuFliesWithItsWingsOutAndRuns) {
    const auto turn = [](const json& obj, int axis) {
        const float degrees = obj["local"]["rotation"][axis];
        return degrees > 180 ? degrees - 360 : degrees;
    };
    const std::string figure = "Player/Plimmy/Character/";
    // Both timelines start the level with TAP TO PLAY at frame 30.
    const RunnerRun flight = Play(1, "Level1Win.json", {29, 600});
    EXPECT_NEAR(turn(flight.Object(29, figure + "ArmL"), 2), -4, 1) << "hanging on the menu";
    EXPECT_NEAR(turn(flight.Object(29, figure + "ArmR"), 2), 4, 1);
    EXPECT_NEAR(turn(flight.Object(600, figure + "ArmL"), 2), -70, 15);
    EXPECT_NEAR(turn(flight.Object(600, figure + "ArmR"), 2), 70, 15);

    const RunnerRun run = Play(kLaneRun, "LaneRunArrows.json", {20, 29, 300, 306});
    for (const int frame : {20, 29})
        for (const char* leg : {"LegL", "LegR"})
            EXPECT_NEAR(turn(run.Object(frame, figure + leg), 0), 0, 1)
                << leg << " still on the menu, frame " << frame;
    std::vector<float> strides;
    for (const int frame : {300, 306}) {
        SCOPED_TRACE(frame);
        const float left = turn(run.Object(frame, figure + "LegL"), 0);
        EXPECT_NEAR(left, -turn(run.Object(frame, figure + "LegR"), 0), 1);
        strides.push_back(left);
    }
    EXPECT_GT(std::abs(strides[1] - strides[0]), 10) << "the legs swing";
}

// Copies of live hierarchies and of templates: where references in the copy lead, and the
// order of the copies' lifecycle calls.

#include "ContentTestSupport.h"
#include "platform/content/FieldEdit.h"
#include "platform/content/Instantiate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace content_test {
namespace {

using platform::GameObject;
using platform::Object;

// An empty path means root itself. A path that leads nowhere gives null, so callers that
// dereference the result depend on the fixture having that object.
GameObject* Under(GameObject& root, const std::string& relative) {
    if (relative.empty()) return &root;
    platform::Transform* t = root.transform().Find(relative);
    return t ? &t->gameObject() : nullptr;
}

TEST(Instantiate, ReferencesInsideTheCopyLeadToTheCopiesAndOutsideOnesStay) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    LoadFixtureScene(tw.world(), project, 2);
    GameObject& original = *platform::FindByPath(tw.world(), "Rig");
    GameObject& outside = *platform::FindByPath(tw.world(), "Outside");
    GameObject& holder = tw.Create("Holder");
    GameObject& copy = platform::Instantiate(original, &holder.transform());

    // Where is the object (relative to the rig) whose Kinds holds the reference, what does
    // it hold, and where should that lead: inside the copy (a path in it) or the original.
    struct Case {
        const char* name;
        const char* holderPath;
        // Returns a list even for a single reference, so that lone references, pairs and lists go
        // through one comparison. Addresses are compared, not names, because a copy carries the
        // same names as its original.
        std::function<std::vector<const Object*>(const Kinds&)> read;
        std::vector<const Object*> expected;
    };
    // Called while the table below is built, so the copy must exist by then and the cases hold
    // addresses inside it.
    auto in = [&](const std::string& p) -> const Object* { return Under(copy, p); };
    // Dereferences the lookup without a check, so p must exist in the copy.
    auto inT = [&](const std::string& p) -> const Object* { return &Under(copy, p)->transform(); };
    const std::vector<Case> cases = {
        {"to a child",
         "Arm",
         [](const Kinds& k) { return std::vector<const Object*>{k.target.get()}; },
         {in("Arm/Hand")}},
        {"to the root",
         "Arm",
         [](const Kinds& k) { return std::vector<const Object*>{k.anchor.get()}; },
         {inT("")}},
        {"to an object outside",
         "Arm/Hand",
         [](const Kinds& k) { return std::vector<const Object*>{k.target.get()}; },
         {&outside}},
        {"to a component on a child",
         "Arm",
         [](const Kinds& k) { return std::vector<const Object*>{k.peer.get()}; },
         {Under(copy, "Arm/Hand")->GetComponent<Kinds>()}},
        {"a list of references",
         "Arm",
         [](const Kinds& k) {
             // Keeps the order of the list, so the comparison pins that too: the copied root, the
             // untouched outside object, then the copied hand.
             std::vector<const Object*> out;
             for (const auto& r : k.targets) out.push_back(r.get());
             return out;
         },
         {in(""), &outside, in("Arm/Hand")}},
        {"inside a nested template instance",
         "Gate",
         [](const Kinds& k) {
             // Covers two directions at once: target stays within the nested Gate, while anchor
             // leads out of it to Arm. Both ends lie inside the copied rig, so both must be
             // redirected.
             return std::vector<const Object*>{k.target.get(), k.anchor.get()};
         },
         {in("Gate/Label"), inT("Arm")}},
    };
    for (const Case& c : cases) {
        GameObject* at = Under(copy, c.holderPath);
        ASSERT_TRUE(at) << c.name;
        // If the copy shared this object with the original, the reads below would say nothing
        // about copying.
        ASSERT_NE(at, Under(original, c.holderPath)) << c.name;
        EXPECT_EQ(c.read(*at->GetComponent<Kinds>()), c.expected) << c.name;
    }
    EXPECT_EQ(Under(copy, "Gate")->GetComponent<Kinds>()->count, 7);  // the override came along
    EXPECT_EQ(Under(copy, "Arm")->GetComponent<Kinds>()->label, "arm");
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_TRUE(Under(copy, "Arm/Hand")->activeInHierarchy());
}

// Instantiates a template, then copies the live result, and expects the same log both times. The
// log is compared straight after each call with no frame stepped in between, so the hooks must
// have run before Instantiate returned.
TEST(Instantiate, CopiesAreCreatedAndActivatedDuringTheCallInHierarchyOrder) {
    auto project = OpenFixture();
    ASSERT_TRUE(project);
    testing_support::TestWorld tw;
    platform::SceneManager::Of(tw.world()).SetProject(project);
    auto probes = project->assets().Get<platform::Template>("templates/Probes.json");
    ASSERT_TRUE(probes) << probes.error().ToString();
    // Creation and activation alternate object by object: P is created and activated before A is
    // created, and so on down to B. The inactive Off object leaves no entry.
    const std::vector<std::string> expected = {
        "create P with buddy", "activate P",  "create A", "activate A",
        "create A1",           "activate A1", "create B", "activate B"};

    // The log is shared by the whole process and still holds what earlier copies wrote, so it is
    // emptied before each call whose entries are compared.
    Probe::Log().clear();
    GameObject& first =
        platform::Instantiate(**probes, platform::Vec3{1, 2, 3}, platform::Quat::Euler(0, 90, 0));
    EXPECT_EQ(Probe::Log(), expected);
    EXPECT_NEAR(first.transform().position().z, 3, 1e-5);
    EXPECT_FALSE(Under(first, "Off")->activeSelf());

    Probe::Log().clear();
    GameObject& second = platform::Instantiate(first);
    EXPECT_EQ(Probe::Log(), expected);
    // Each root has a B of its own. The second copy's buddy must not lead back to the first one's
    // B, and making that copy must leave the first reference as it was.
    EXPECT_EQ(first.GetComponent<Probe>()->buddy.get(), Under(first, "B"));
    EXPECT_EQ(second.GetComponent<Probe>()->buddy.get(), Under(second, "B"));

    // A copy of an inactive original stays inactive and runs nothing.
    first.SetActive(false);
    Probe::Log().clear();
    GameObject& third = platform::Instantiate(first);
    EXPECT_FALSE(third.activeSelf());
    EXPECT_TRUE(Probe::Log().empty());
    // Given an asset reference that is empty, Instantiate answers with null and creates nothing to
    // refer to.
    EXPECT_EQ(platform::Instantiate(platform::AssetRef<platform::Template>()), nullptr);
}

// The copy is parented to the very object being copied. Walking root's children while the copy is
// already among them would meet the copy itself and copy it again.
TEST(Instantiate, CopyPlacedInsideItsOriginalIsNotCopiedAgain) {
    testing_support::TestWorld tw;
    // No fixture is opened here, which is what registers the types in the other tests, so it has
    // to be done by hand.
    RegisterContentTestTypes();
    GameObject& root = tw.Create("Root");
    tw.Create("Child", &root.transform()).AddComponent<Kinds>().target = &root;
    GameObject& copy = platform::Instantiate(root, &root.transform());
    // Root ends with two children, Child and the copy, and the copy has just its own Child. A
    // third level would show that the copy had been copied.
    EXPECT_EQ(root.transform().childCount(), 2u);
    EXPECT_EQ(copy.transform().childCount(), 1u);
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().GetComponent<Kinds>()->target.get(), &copy);
}

}  // namespace
}  // namespace content_test

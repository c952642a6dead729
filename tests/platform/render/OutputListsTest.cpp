// The front end's lists follow the components: meshes and labels while live, emitters and
// sources from creation to destruction.

#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutputLists.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Compares addresses, not values: the lists hold pointers, so a member counts as listed when this
// very component is there, even if another one is equal to it.
template <class T>
bool Listed(const OutputList<T>& list, const T& member) {
    const auto& members = list.members();
    return std::find(members.begin(), members.end(), &member) != members.end();
}

// One object with one of each; says which of them the lists hold, as "mesh text emitter source".
struct Outputs {
    // Adds the components at construction and keeps references to them. Held only takes their
    // addresses, so it reads no component state.
    explicit Outputs(GameObject& obj)
        : mesh(obj.AddComponent<MeshRenderer>()),
          text(obj.AddComponent<WorldText>()),
          emitter(obj.AddComponent<ParticleEmitter>()),
          source(obj.AddComponent<AudioSource>()) {}

    std::string Held(const OutputLists& lists) const {
        std::string held;
        // Puts a space before a name only when one is already there, so a missing mesh gives "text
        // emitter source" with no leading space.
        const auto add = [&](bool listed, const char* name) {
            if (listed) held += held.empty() ? name : std::string(" ") + name;
        };
        add(Listed(lists.meshes, mesh), "mesh");
        add(Listed(lists.texts, text), "text");
        add(Listed(lists.emitters, emitter), "emitter");
        add(Listed(lists.sources, source), "source");
        return held;
    }

    MeshRenderer& mesh;
    WorldText& text;
    ParticleEmitter& emitter;
    AudioSource& source;
};

}  // namespace

TEST(OutputLists, FollowTheComponentsThroughTheirLives) {
    TestWorld tw;
    const OutputLists& lists = OutputLists::Of(tw.world());

    GameObject& never = tw.world().CreateInactiveObject("never");
    const Outputs unmade(never);
    EXPECT_EQ(unmade.Held(lists), "");  // nothing is made before its object is first active

    GameObject& obj = tw.Create("obj");
    Outputs outputs(obj);
    EXPECT_EQ(outputs.Held(lists), "mesh text emitter source");
    // Deactivating takes the mesh and the text out, while the emitter and the source stay listed
    // because they still exist.
    obj.SetActive(false);
    EXPECT_EQ(outputs.Held(lists), "emitter source");
    obj.SetActive(true);
    // Only the mesh is switched off after the object is active again, so the text is back and the
    // mesh is not.
    outputs.mesh.SetEnabled(false);
    EXPECT_EQ(outputs.Held(lists), "text emitter source");

    // The mesh was already out, so the expected string is the same as before the call.
    tw.world().Destroy(obj);
    EXPECT_EQ(outputs.Held(lists), "text emitter source");  // until the end of the frame
    // This one goes at once, while obj goes in the Step below; after both, every list must be
    // empty.
    tw.world().DestroyImmediate(never);
    tw.Step();
    EXPECT_TRUE(lists.meshes.members().empty() && lists.texts.members().empty() &&
                lists.emitters.members().empty() && lists.sources.members().empty());
}

TEST(OutputLists, KeepTheOrderTheirMembersJoinedIn) {
    TestWorld tw;
    auto& a = tw.Add<MeshRenderer>("a");
    auto& b = tw.Add<MeshRenderer>("b");
    auto& c = tw.Add<MeshRenderer>("c");
    // Leaving and joining again loses the old place: a b c becomes a c, then a c b.
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_EQ(OutputLists::Of(tw.world()).meshes.members(),
              (std::vector<MeshRenderer*>{&a, &c, &b}));
}

/*
 * Deals a random staircase from one template block. MakeColors fills a hue gradient with one
 * colour per ordinary step, and Build then copies the template, drawing for each copy a multiplier
 * that also picks its colour and its size. The gradient must exist before Build runs, which is why
 * onCreate makes it and the first frame builds. Each block is placed against the previous one
 * through lastPart, and multipls keeps the steps for the rebuild and for callers.
 */
#include "mechanics/LevelEnding.h"

#include "flow/DevShortcuts.h"
#include "mechanics/LevelEndingMultiplier.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Random.h"
#include "platform/services/Trace.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace game {

using namespace platform;

namespace {

constexpr float kWallHeight = 100;

// Each step gets a material of its own, so colouring one step leaves the template and the
// other steps as they are.
void SetOwnColor(MeshRenderer& renderer, Rgba color) {
    auto own = renderer.sharedMaterial ? std::make_shared<Material>(*renderer.sharedMaterial)
                                       : std::make_shared<Material>();
    own->color = color;
    renderer.sharedMaterial = AssetRef<Material>(std::move(own));
}

}  // namespace

void LevelEnding::onCreate() {
    Instance = this;
    multipls.clear();
    MakeColors();
}

void LevelEnding::onFirstFrame() {
    Build();
}

// C, a development key, deals the staircase's colours and multipliers anew.
void LevelEnding::onFrame() {
    if (!DevShortcutsEnabled() || !Input::GetKeyDown(KeyCode::C)) return;
    // Black has hue 0, so starting from it again gives the same gradient as the first build
    // instead of continuing from the last colour.
    currentColor = Rgba{0, 0, 0, 0};
    MakeColors();
    for (const Ref<LevelEndingMultiplier>& step : multipls)
        if (LevelEndingMultiplier* s = step.get())
            World::Current().DestroyImmediate(s->gameObject());
    multipls.clear();
    Build();
}

// Only the hue of the given colour counts; saturation and brightness come from the fields, so even
// the black starting colour yields a vivid one.
Rgba LevelEnding::ShiftHueBy(Rgba color, float by) const {
    float h = 0, s = 0, v = 0;
    Rgba::RGBToHSV(color, h, s, v);
    // HSVToRGB wraps the hue past 1 back to the start of the circle.
    Rgba shifted = Rgba::HSVToRGB(h + by, _saturation, _value);
    shifted.a = 1;
    return shifted;
}

void LevelEnding::MakeColors() {
    allColors.clear();
    // The speed is scaled by one fixed time step per colour: at 0.2 turns a second and a 0.02 s
    // step, neighbours differ by 0.004 of a turn, and 50 colours span a fifth of the circle.
    const float step = _hueShiftSpeed * Time::fixedDeltaTime();
    for (int32_t i = 0; i < amount; ++i) {
        currentColor = ShiftHueBy(currentColor, step);
        allColors.push_back(currentColor);
    }
}

// For very short staircases some multiplier ranges are empty: an empty range gives its lower
// bound, no step is worth less than x1, and a multiplier past the gradient takes its last colour.
void LevelEnding::Build() {
    LevelEndingMultiplier* stepTemplate = levelEndingMultiplier.get();
    if (!stepTemplate) return;
    Random& random = Random::Global();
    const int32_t a = amount;
    const int32_t c = static_cast<int32_t>(allColors.size());
    const Vec3 t = stepTemplate->transform().localScale();
    // The template serves as the block before the first, so the staircase starts from its position
    // and size.
    lastPart = stepTemplate->transform();
    for (int32_t i = 0; i <= a; ++i) {
        GameObject& block = Instantiate(stepTemplate->gameObject(), &transform());
        auto* step = block.GetComponent<LevelEndingMultiplier>();
        const float r = random.Value();
        int32_t k = 0;
        float y = t.y;
        float z = t.z;
        Rgba color = c > 0 ? allColors.back() : Rgba::White();
        if (i < a) {
            // With 50 steps, step 10 draws between the bounds 5 and 15 about seven times in ten
            // and otherwise gets 11. Near the top, the last colour index, 49, caps both cases.
            k = r < 0.7f ? random.Range(std::max(1, i - 5), std::min(i + 5, c - 1))
                         : std::min(i + 1, c - 1);
            k = std::max(k, 1);
            if (c > 0) color = allColors[static_cast<size_t>(std::min(k, c - 1))];
            // A step worth less than its index is drawn from the template's size towards the
            // maximum, one worth more towards the minimum; an equal one keeps the template's size.
            if (k < i) {
                y = random.Range(t.y, maxScaleY);
                z = random.Range(t.z, maxScaleZ);
            } else if (k > i) {
                y = random.Range(minScaleY, t.y);
                z = random.Range(minScaleZ, t.z);
            }
        } else {
            k = r < 0.7f ? random.Range(std::max(a - 5, 1), std::min(a + 5, c - 1)) : a;
            k = std::max(k, 1);
            y = kWallHeight;
        }
        if (step)
            if (MeshRenderer* renderer = step->mesh.get()) SetOwnColor(*renderer, color);
        block.transform().SetLocalScale({t.x, y, z});
        const Transform& last = *lastPart;
        const Vec3 p = last.localPosition();
        const Vec3 s = last.localScale();
        // Positions are block centres, so the offset is half of each block's size, taking scale as
        // size. After a block of height 1 at y 0, one of height 3 goes to 0 + 1 + (3 - 1) * 0.5 =
        // 2, its bottom meeting the other's top at 0.5.
        block.transform().SetLocalPosition(
            {0, p.y + s.y + (y - s.y) * 0.5f, p.z + s.z + (z - s.z) * 0.5f});
        block.SetActive(true);
        if (step) {
            // SetUp comes after the colour, scale and multiplier are set: it remembers the current
            // material for blinking, sizes the label against the block's scale and writes the
            // multiplier on it.
            step->multiplyAmount = k;
            step->SetUp(false);
            multipls.push_back(step);
        }
        lastPart = block.transform();
    }
    Trace::Global().WriteLazy("staircase", [&] {
        nlohmann::json amounts = nlohmann::json::array();
        for (const Ref<LevelEndingMultiplier>& m : multipls)
            if (m) amounts.push_back(m->multiplyAmount);
        return nlohmann::json{{"ending", gameObject().Path()}, {"multipliers", amounts}};
    });
}

SKIPPERHOP_COMPONENT(LevelEnding, "LevelEnding") {
    t.Field("_hueShiftSpeed", &LevelEnding::_hueShiftSpeed)
        .Doc("how fast the steps' colours cycle, in hue turns a second");
    t.Field("_saturation", &LevelEnding::_saturation)
        .Doc("saturation of the steps' cycling colours, 0 to 1");
    t.Field("_value", &LevelEnding::_value).Doc("brightness of the steps' cycling colours, 0 to 1");
    t.Field("levelEndingMultiplier", &LevelEnding::levelEndingMultiplier)
        .Doc("the step copied up the staircase, each a multiplier one higher");
    t.Field("minScaleY", &LevelEnding::minScaleY)
        .Doc("the least height a step may be drawn at random, as a scale");
    t.Field("maxScaleY", &LevelEnding::maxScaleY)
        .Doc("the greatest height a step may be drawn at random, as a scale");
    t.Field("minScaleZ", &LevelEnding::minScaleZ)
        .Doc("the least depth a step may be drawn at random, as a scale");
    t.Field("maxScaleZ", &LevelEnding::maxScaleZ)
        .Doc("the greatest depth a step may be drawn at random, as a scale");
    // The closing wall is one block more than this count.
    t.Field("amount", &LevelEnding::amount).Doc("how many steps the staircase has");
}

}  // namespace game

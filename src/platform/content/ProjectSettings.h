#pragma once
// The project-wide settings of content/project.json: the scene list by build index, layer
// names and which layers collide, tags, input axes and buttons, physics and UI settings.

#include "platform/input/InputState.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsTypes.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
struct ContentError;

struct ProjectSettings {
    std::vector<std::string> scenes;              // content paths; the index is the build index
    std::array<std::string, kLayerCount> layers;  // "" for an unnamed layer
    std::vector<std::string> tags;                // besides the built-in ones
    std::vector<AxisConfig> axes;
    std::vector<ButtonConfig> buttons;
    PhysicsSettings physics;  // layerMasks: which layers collide
    Vec2 referenceResolution{1080, 1920};
    int targetFrameRate = 60;

    // Layer 0 "Default", 2 "Ignore Raycast", 5 "UI"; every layer collides with every other.
    ProjectSettings();

    // Layer number of a name, or -1.
    int LayerFromName(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

    // Reads project.json's document; file names the file in errors. Throws ContentException.
    static ProjectSettings FromJson(const nlohmann::json& doc, const std::string& file);
    // Clocks, input and physics of the world.
    void ApplyTo(World& world) const;
};

// Tags every project has.
inline constexpr std::array<std::string_view, 7> kBuiltinTags = {
    "Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};

}  // namespace platform

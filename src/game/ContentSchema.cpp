/*
 * Builds one JSON Schema document for the JSON files of a content folder. Small helpers return
 * schema fragments by value, and ContentSchema gathers them under $defs, where they refer to each
 * other by name through $ref. The root then picks a definition by the keys a file holds. Component
 * and data asset fields come from the registry's field tables, while the shapes of scenes,
 * templates, timelines and project.json are written out by hand and have to be edited here when
 * those formats change.
 */
#include "game/ContentSchema.h"

#include "platform/content/FieldCodec.h"

#include <string>

namespace game {

using nlohmann::json;
using namespace platform;

namespace {

// Resolves only if ContentSchema puts an entry of exactly this name into $defs. Throughout these
// helpers, nlohmann::json reads a brace list as an object when each element is a pair that starts
// with a string, and as an array otherwise.
json SchemaRef(const std::string& name) {
    return {{"$ref", "#/$defs/" + name}};
}

json Str(const char* description) {
    return {{"type", "string"}, {"description", description}};
}

// Works on its own copy and replaces a description the schema already had.
json Described(json schema, const char* description) {
    schema["description"] = description;
    return schema;
}

// An object that accepts no keys but the listed ones. "$schema" is added here because
// additionalProperties false would otherwise reject a file that names its schema. Nothing is made
// required; callers set "required" on the result.
json Closed(json properties, const char* description) {
    properties["$schema"] = Str("the schema an editor checks this file with");
    return {{"type", "object"},
            {"description", description},
            {"properties", std::move(properties)},
            {"additionalProperties", false}};
}

// The fields object of one type: every field of its table, with its kind, limits, default and
// description; no other key.
template <class Type>
json FieldsSchema(const Type& type) {
    // Defaults are read from a freshly created instance, so they are the values the type starts
    // with. The instance has to stay alive through the loop, as owner points to what the fields
    // are read from. If none could be created, the schema simply carries no defaults.
    const auto made = type.Create();
    const void* owner = made ? type.Owner(*made) : nullptr;
    json properties = json::object();
    for (const auto& field : type.table().fields()) {
        json schema = field->Schema();
        // A field without a description falls back to its label, and each limit is appended after
        // a semicolon: a description "speed" with a limit "at least 0" becomes "speed; at least
        // 0".
        std::string description = field->description();
        if (description.empty()) description = field->Label();
        for (const std::string& limit : field->Limits()) description += "; " + limit;
        schema["description"] = description;
        // Has to be set before the next line moves the schema away.
        if (owner) schema["default"] = field->Write(owner);
        properties[field->name()] = std::move(schema);
    }
    return {
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// For an object {"<key>": typeName, "fields": {...}}: the fields of the type it names.
json FieldsByType(const char* key, const std::vector<std::string>& names, const char* defsPrefix) {
    json cases = json::array();
    for (const std::string& name : names) {
        // One if/then pair per type name: for "Meta" with the prefix "fields.", an object naming
        // Meta has its fields checked against $defs/fields.Meta. The "required" inside the "if"
        // matters, since "properties" accepts an object that lacks the key; without it such an
        // object would match every case at once.
        cases.push_back({{"if", {{"properties", {{key, {{"const", name}}}}}, {"required", {key}}}},
                         {"then", {{"properties", {{"fields", SchemaRef(defsPrefix + name)}}}}}});
    }
    return cases;
}

// Both bounds are inclusive, so 31 passes and 32 fails. A name is accepted as any string; it is
// not compared with the project's layers.
json Layer() {
    return {
        {"oneOf", {{{"type", "string"}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}},
        {"description", "a layer name from project.json, or its number 0..31"}};
}

json Point() {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", 2},
            {"maxItems", 2},
            {"description", "a screen point [x, y], origin bottom left"}};
}

json TimelineSchema() {
    // Shared by swipe and hold, which both last at least one frame.
    const json frames = {{"type", "integer"}, {"minimum", 1}};
    // The frame number stands in the same table as the actions because an event is one flat
    // object, such as {"frame": 5, "tap": [10, 20]}.
    json actions = {
        {"frame", {{"type", "integer"}, {"minimum", 1}, {"description", "the frame, from 1"}}},
        {"tap", Point()},
        {"down", Point()},
        {"move", Point()},
        {"up",
         {{"type", "array"},
          {"items", {{"type", "number"}}},
          {"maxItems", 2},
          {"description", "release at a point, or [] where the pointer is"}}},
        {"stick",
         {{"type", "array"},
          {"items", {{"type", "number"}, {"minimum", -1}, {"maximum", 1}}},
          {"minItems", 2},
          {"maxItems", 2},
          {"description", "the stick's position, held until the next"}}},
        {"swipe",
         {{"type", "object"},
          {"properties", {{"from", Point()}, {"to", Point()}, {"frames", frames}}},
          {"required", {"from", "to", "frames"}},
          {"additionalProperties", false}}},
        {"key", Str("press a key and release it in the next frame")},
        {"keyDown", Str("press a key")},
        {"keyUp", Str("release a key")},
        {"hold",
         {{"type", "object"},
          {"properties", {{"key", Str("the key held")}, {"frames", frames}}},
          {"required", {"key", "frames"}},
          {"additionalProperties", false}}},
        {"click", Str("the name of a UI element to press and release at its centre")},
        {"call", Str("Type.Method or Object/Path:Type.Method, a method callable from UI")},
    };
    // With "frame" required and exactly two keys allowed, an event holds exactly one action.
    // {"frame": 5} has too few keys, and a frame with both a tap and a key has too many; two
    // actions in one frame take two events.
    const json event = {{"type", "object"},      {"properties", actions},
                        {"required", {"frame"}}, {"minProperties", 2},
                        {"maxProperties", 2},    {"additionalProperties", false}};
    json timeline = Closed(
        {{"end",
          {{"type", "integer"}, {"minimum", 0}, {"description", "the run stops after this frame"}}},
         {"events", {{"type", "array"}, {"items", event}}}},
        "an input timeline, by frame");
    // "end" stays optional.
    timeline["required"] = {"events"};
    return timeline;
}

json ProjectSchema() {
    // A key by its name: A..Z, Alpha0..Alpha9, Space, LeftArrow, LeftShift, ...
    const auto key = [](const std::string& what) {
        // The names in brackets are only a hint in the description; any string passes the schema.
        return json{{"type", "string"},
                    {"description", what + " (A..Z, Alpha0..Alpha9, Space, LeftArrow, ...)"}};
    };
    const json axis = {
        {"type", "object"},
        {"properties",
         {{"name", Str("the axis's name, as game code asks for it")},
          {"negative", key("the key that moves the axis to -1")},
          {"positive", key("the key that moves the axis to 1")},
          {"altNegative", key("a second key for -1")},
          {"altPositive", key("a second key for 1")},
          {"gravity",
           {{"type", "number"},
            {"minimum", 0},
            {"description", "how fast the axis falls back to 0 once released, per second"}}},
          {"sensitivity",
           {{"type", "number"},
            {"minimum", 0},
            {"description", "how fast the axis moves toward a held key, per second"}}},
          {"snap",
           {{"type", "boolean"}, {"description", "jump through 0 when the direction flips"}}}}},
        {"required", {"name"}},
        {"additionalProperties", false}};
    const json button = {{"type", "object"},
                         {"properties",
                          {{"name", Str("the button's name")},
                           {"key", key("the key that presses it")},
                           {"altKey", key("a second key that presses it")}}},
                         {"required", {"name"}},
                         {"additionalProperties", false}};
    // Takes the first alternative of VectorSchema(2) and demands that each part be above 0, so
    // [1920, 0] fails. This depends on the order of that oneOf and on its first entry having
    // prefixItems: on a missing key, operator[] would create a null, the loop would run zero
    // times, and the limit would be lost without an error.
    json resolution = VectorSchema(2)["oneOf"][0];
    for (json& part : resolution["prefixItems"]) part["exclusiveMinimum"] = 0;
    json project = Closed(
        {{"scenes",
          {{"type", "array"},
           {"items", AssetPathSchema(true)},
           {"minItems", 1},
           {"description", "the scene list; the position is the build index, 0 loads first"}}},
         {"layers",
          {{"type", "array"},
           {"items", {{"type", "string"}}},
           {"maxItems", 32},
           {"description", "names of layers 0..31 by position; \"\" leaves one unnamed"}}},
         {"tags",
          {{"type", "array"},
           {"items", {{"type", "string"}}},
           {"description", "tags besides the built-in ones"}}},
         {"ignoreCollisions",
          {{"type", "array"},
           {"items", {{"type", "array"}, {"items", Layer()}, {"minItems", 2}, {"maxItems", 2}}},
           {"description", "pairs of layers that do not collide"}}},
         {"input",
          {{"type", "object"},
           {"properties",
            {{"axes",
              {{"type", "array"},
               {"items", axis},
               {"description", "named axes read from keys, -1 to 1; these replace the built-in"}}},
             {"buttons",
              {{"type", "array"},
               {"items", button},
               {"description", "named buttons read from keys; these replace the built-in"}}}}},
           {"additionalProperties", false},
           {"description", "the axes and buttons game code reads by name"}}},
         {"physics",
          {{"type", "object"},
           {"properties",
            {{"gravity",
              Described(VectorSchema(3), "the world's gravity, in units a second squared")},
             {"fixedTimestep",
              {{"type", "number"},
               {"exclusiveMinimum", 0},
               {"description", "the physics step in seconds"}}},
             {"solverIterations",
              {{"type", "integer"},
               {"minimum", 1},
               {"description", "passes the solver makes over contacts and joints each step"}}}}},
           {"additionalProperties", false},
           {"description", "the physics world's settings"}}},
         {"ui",
          {{"type", "object"},
           {"properties",
            {{"referenceResolution",
              Described(resolution, "the screen size canvases are laid out for, in pixels")}}},
           {"additionalProperties", false},
           {"description", "the UI's settings"}}},
         {"targetFrameRate",
          {{"type", "integer"},
           {"minimum", 1},
           {"maximum", 1000},
           {"description", "frames a second the game aims for"}}}},
        "project.json: the scene list, layers, tags, input and physics settings");
    // All other settings may be left out.
    project["required"] = {"scenes"};
    return project;
}

// No key is required, so a transform may give only a position, for instance.
json TransformSchema() {
    return {{"type", "object"},
            {"properties",
             {{"position", VectorSchema(3)},
              {"rotation", RotationSchema()},
              {"scale", VectorSchema(3)}}},
            {"additionalProperties", false},
            {"description", "local position, rotation (Euler degrees) and scale"}};
}

// A bare table of properties, not a schema: the caller adds its own keys and wraps it. Children go
// through a $ref, which lets objects nest to any depth without the schema nesting with them.
json ObjectData() {
    return {{"name", Str("the object's name; paths go through it")},
            {"tag", Str("a built-in tag or one of project.json's")},
            {"layer", Layer()},
            {"active", {{"type", "boolean"}, {"default", true}}},
            {"transform", SchemaRef("transform")},
            {"children", {{"type", "array"}, {"items", SchemaRef("objectOrInstance")}}}};
}

}  // namespace

// Fills $defs first and then builds the root around it. References are resolved by name in the
// finished document, so a definition may point to one that is added further down.
json ContentSchema(const TypeRegistry& registry) {
    // These lists drive the enums, the if/then cases and the lookups below, so the three always
    // cover the same types. The lookups dereference their result directly and rely on every listed
    // name being found.
    const std::vector<std::string> components = registry.ComponentNames();
    const std::vector<std::string> assets = registry.DataAssetNames();
    json defs = json::object();
    for (const std::string& name : components)
        defs["fields." + name] = FieldsSchema(*registry.FindComponent(name));
    // The separate prefix keeps a data asset apart from a component of the same name.
    for (const std::string& name : assets)
        defs["assetFields." + name] = FieldsSchema(*registry.FindDataAsset(name));

    // "fields" is declared here as an open object because additionalProperties only sees the
    // properties listed beside it. What may stand inside is narrowed by the allOf case for the
    // named type.
    json component = {
        {"type", "object"},
        {"properties",
         {{"type", {{"enum", components}, {"description", "a registered component type"}}},
          {"enabled", {{"type", "boolean"}, {"default", true}}},
          {"fields", {{"type", "object"}}}}},
        {"required", {"type"}},
        {"additionalProperties", false},
        {"allOf", FieldsByType("type", components, "fields.")}};
    defs["component"] = std::move(component);
    // Follows the component pattern, but the type name sits under "component", so that key selects
    // the case. Both it and "fields" are required, while "object" may be left out.
    defs["override"] = {
        {"type", "object"},
        {"properties",
         {{"object", Str("the path below the template's root; left out: the root")},
          {"component",
           {{"enum", components}, {"description", "the first component of that type on it"}}},
          {"fields", {{"type", "object"}}}}},
        {"required", {"component", "fields"}},
        {"additionalProperties", false},
        {"allOf", FieldsByType("component", components, "fields.")}};
    defs["transform"] = TransformSchema();

    json object = ObjectData();
    object["components"] = {{"type", "array"}, {"items", SchemaRef("component")}};
    defs["object"] = {{"type", "object"}, {"properties", object}, {"additionalProperties", false}};
    json instance = ObjectData();
    instance["template"] = AssetPathSchema(true);
    // Pins the type to string whatever AssetPathSchema put there, so null cannot stand in for the
    // template.
    instance["template"]["type"] = "string";
    instance["overrides"] = {{"type", "array"}, {"items", SchemaRef("override")}};
    defs["instance"] = {{"type", "object"},
                        {"properties", instance},
                        {"required", {"template"}},
                        {"additionalProperties", false}};
    // The presence of "template" alone decides the branch. An object that has both "template" and
    // "components" is checked as an instance and fails, because an instance lists no "components"
    // key.
    defs["objectOrInstance"] = {{"if", {{"type", "object"}, {"required", {"template"}}}},
                                {"then", SchemaRef("instance")},
                                {"else", SchemaRef("object")}};

    json scene =
        Closed({{"name", Str("the scene's name; defaults to the file name")},
                {"objects", {{"type", "array"}, {"items", SchemaRef("objectOrInstance")}}}},
               "a scene: its root objects in order");
    scene["required"] = {"objects"};
    defs["scene"] = std::move(scene);
    // The root refers to "object" and not "objectOrInstance", so a template's root cannot itself
    // be an instance; its children can.
    json tmpl = Closed({{"root", SchemaRef("object")}}, "a template: one root object");
    tmpl["required"] = {"root"};
    defs["template"] = std::move(tmpl);
    json asset =
        Closed({{"type", {{"enum", assets}, {"description", "a registered data asset type"}}},
                {"fields", {{"type", "object"}}}},
               "a data asset: a typed record outside scenes");
    asset["required"] = {"type"};
    // Uses the same prefix as the definitions filled in above; the two have to change together.
    asset["allOf"] = FieldsByType("type", assets, "assetFields.");
    defs["dataAsset"] = std::move(asset);
    json material = Closed({{"color", ColourSchema()}}, "a material: its colour");
    material["required"] = {"color"};
    defs["material"] = std::move(material);
    defs["timeline"] = TimelineSchema();
    defs["project"] = ProjectSchema();

    // A file is told by its keys, as the loader tells it.
    json kinds = json::array();
    // Spelling out std::pair on the first entry fixes the element type of the list, which bare
    // braces alone would not give. Each pair maps a telling key to the definition that checks such
    // a file.
    for (const auto& [key, def] : {std::pair{"root", "template"},
                                   {"objects", "scene"},
                                   {"type", "dataAsset"},
                                   {"color", "material"},
                                   {"events", "timeline"},
                                   {"scenes", "project"}}) {
        // The cases are tested independently. A file with both "root" and "objects" has to satisfy
        // the template and the scene definition, and fails since each rejects the other's key.
        kinds.push_back({{"if", {{"required", {key}}}}, {"then", SchemaRef(def)}});
    }
    // A file with none of the telling keys triggers no case in allOf and would pass on that alone,
    // so anyOf demands at least one of them. A new kind of file therefore needs its key both in
    // the list above and in anyOf.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"$id", "https://skipperhop.invalid/content.schema.json"},
            {"title", "SkipperHop content"},
            {"description",
             "A scene, template, data asset, material, input timeline or project.json of a "
             "SkipperHop content folder. Generated by `skipperhop describe-types --json-schema`."},
            {"type", "object"},
            {"anyOf",
             {{{"required", {"root"}}},
              {{"required", {"objects"}}},
              {{"required", {"type"}}},
              {{"required", {"color"}}},
              {{"required", {"events"}}},
              {{"required", {"scenes"}}}}},
            {"allOf", std::move(kinds)},
            {"$defs", std::move(defs)}};
}

}  // namespace game

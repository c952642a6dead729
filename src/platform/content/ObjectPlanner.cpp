/*
 * Turns parsed scene and template JSON into a flat ObjectPlan, checking as it goes. AddScene or
 * AddTemplate opens scope 0 and walks the objects; AddObject and AddInstance call each other down
 * the children, and an instance copies an already planned template into this plan. Field values
 * are only noted on the way, as pointers into the documents. Check must run afterwards, because a
 * value may name an object that comes later in the file. Errors go through Fail as a
 * ContentException, which Attempt either lets through or collects.
 */
#include "platform/content/ObjectPlanner.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/JsonPlace.h"
#include "platform/core/Suggest.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace platform {

namespace {

using nlohmann::json;

// An empty name leaves the parent path as it is: an override without "object" joins "Room/Lamp"
// with "" and so means the instance's root itself.
std::string JoinPath(const std::string& parent, const std::string& name) {
    if (name.empty()) return parent;
    return parent.empty() ? name : parent + "/" + name;
}

// The keys of object that are not in allowed, each with its value, and what was meant.
struct UnknownEntry {
    // Key and value refer into the JSON object that was scanned, so an entry may be used only
    // while that document is alive and unchanged. The value's address is also what Fail uses to
    // find the place in the text.
    const std::string& key;
    const json& value;
    std::string suggestion;  // " (did you mean 'x'?)" or ""
};
std::vector<UnknownEntry> UnknownKeys(const json& object,
                                      std::initializer_list<std::string_view> allowed) {
    std::vector<UnknownEntry> unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        const std::vector<std::string> names(allowed.begin(), allowed.end());
        unknown.push_back({it.key(), *it, DidYouMean(it.key(), names)});
    }
    return unknown;
}

// Sorted because the plan's maps are unordered: the names handed to the suggestion then come in
// the same order each time.
template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The objects a list of object entries writes out itself, children included, templates placed
// counted as one each; it stops counting once past limit. Counted before any is planned, so a
// file of a million entries is refused at once rather than after planning most of them.
size_t CountEntries(const json& list, size_t limit);

// An entry that is no object, or whose children are no list, still counts as one; AddObject is
// what reports it. The limit drops by one per level, so it bounds the depth of the recursion as
// well as the count.
size_t CountEntry(const json& entry, size_t limit) {
    if (limit == 0) return 1;
    if (!entry.is_object()) return 1;
    auto children = entry.find("children");
    if (children == entry.end() || !children->is_array()) return 1;
    return 1 + CountEntries(*children, limit - 1);
}

// The result is exact only up to limit; beyond that it just says "too many". With limit 2 and five
// plain entries the count goes 1, 2, 3 and returns 3 without looking at the last two.
size_t CountEntries(const json& list, size_t limit) {
    size_t count = 0;
    for (const json& entry : list) {
        // Each entry gets only what is left of the limit, so one deep entry cannot be counted far
        // past it.
        count += CountEntry(entry, limit - std::min(limit, count));
        if (count > limit) return count;
    }
    return count;
}

// Paths of the plan's objects lead to plan nodes; no object exists yet, so lookups only say
// whether the target is there and has the right type.
class PlanCheckContext final : public ReadContext {
  public:
    // The scope decides which file's paths are looked up, so a value from a template and one from
    // the scene around it can use the same path for different objects.
    PlanCheckContext(AssetDatabase& db, ObjectPlan& plan, uint32_t scope)
        : ReadContext(db.project()), db_(db), plan_(plan), scope_(scope) {}

    // The null result is not a failure: a bad path has already thrown by then, and there is no
    // object yet to hand out.
    GameObject* ResolveObject(const std::string& path) override {
        if (path.find(':') != std::string::npos) {
            throw FieldValueError("'" + path + "' names a component; this field takes an object");
        }
        Node(path);
        return nullptr;
    }

    ResolvedComponent ResolveComponent(const std::string& path,
                                       const ComponentFilter& filter) override {
        const auto [objectPath, typeName] = SplitComponentPath(path);
        const PlanNode& node = Node(objectPath);
        // Transform is looked up apart from the node's list because ReadComponent refuses it
        // there: its values live in the PlanNode itself.
        const ComponentType* transform = TypeRegistry::Global().FindComponent("Transform");
        const ComponentType* found = nullptr;
        if (!typeName.empty()) {
            if (typeName == "Transform") found = transform;
            for (const PlannedComponent& c : node.components) {
                // The test on found keeps the first match, so with two components of one type the
                // earlier one is taken.
                if (!found && c.type->name() == typeName) found = c.type;
            }
            if (!found) throw FieldValueError("'" + objectPath + "' has no " + typeName);
            if (!filter.matchesType(*found)) {
                throw FieldValueError("'" + path + "' is a " + typeName + ", not a " +
                                      filter.label);
            }
        } else {
            // Without a type name the filter chooses: Transform first if it fits, then the first
            // fitting component in plan order.
            if (transform && filter.matchesType(*transform)) found = transform;
            for (const PlannedComponent& c : node.components) {
                if (!found && filter.matchesType(*c.type)) found = c.type;
            }
            if (!found) throw FieldValueError("'" + objectPath + "' has no " + filter.label);
        }
        // Only the type is known at this point; the component itself stays null until something is
        // built from the plan.
        return {nullptr, found};
    }

    std::shared_ptr<Asset> ResolveAsset(const std::string& path, AssetLoadFn load) override {
        // Asked before loading, so that a missing file is reported as an error of this field.
        if (Status found = db_.Exists(path); !found) throw FieldValueError(found.error());
        std::shared_ptr<Asset> asset = db_.Load(path, load);
        // The plan keeps a shared pointer to what its values name, so the asset stays alive as
        // long as the plan does. A path already in the map keeps its first entry.
        plan_.assets.emplace(path, asset);
        return asset;
    }

  private:
    const PlanNode& Node(const std::string& path) const {
        const auto& paths = plan_.scopes[scope_].paths;
        auto it = paths.find(path);
        if (it == paths.end()) {
            throw FieldValueError("no object at path '" + path + "'" +
                                  DidYouMean(path, KeysOf(paths)));
        }
        // The map holds just the first of several namesakes, so without this check an ambiguous
        // path would quietly lead to that one.
        plan_.scopes[scope_].CheckUnambiguous(path);
        return plan_.nodes[it->second];
    }

    AssetDatabase& db_;
    ObjectPlan& plan_;
    uint32_t scope_;
};

}  // namespace

// Tests each leading part of the path, since a shared parent makes everything below it unclear
// too. For "A/B/C" it tries "A", "A/B" and "A/B/C"; if "A/B" is shared, the message names 'B'.
void PlanScope::CheckUnambiguous(const std::string& path) const {
    if (ambiguous.empty()) return;
    // On the last round find returns npos, and substr(0, npos) is then the whole path, so the full
    // path is tested before the loop returns.
    for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (ambiguous.count(prefix)) {
            const size_t slash = prefix.rfind('/');
            throw FieldValueError("the path '" + path + "' is ambiguous: two siblings are named '" +
                                  prefix.substr(slash == std::string::npos ? 0 : slash + 1) + "'");
        }
        if (end == std::string::npos) return;
    }
}

// The plan shares ownership of the project settings, so the layer names its values use stay
// available with it.
ObjectPlanner::ObjectPlanner(AssetDatabase& db, ObjectPlan& plan) : db_(db), plan_(plan) {
    plan_.project = db.sharedProject();
}

// Does not return. The scope gives the file named in the error; at is the JSON value the message
// is about, or null when there is none to point to, and atKey asks for the place of its key
// instead.
void ObjectPlanner::Fail(uint32_t scope, const std::string& path, const std::string& field,
                         const std::string& message, const json* at, bool atKey) const {
    ContentError error{plan_.scopes[scope].file, path, field, message};
    // An error may belong to a template's scope, whose values lie in another document; looking
    // those up in this document's text would give a meaningless line.
    if (error.file == documentFile_) Place(error, at, atKey);
    throw ContentException(std::move(error));
}

// Fills in line and column where it can and otherwise leaves the error as it was, so a message is
// never lost for want of a place.
void ObjectPlanner::Place(ContentError& error, const json* at, bool atKey) const {
    if (!at || !document_) return;
    const auto path = JsonPathTo(*document_, at);
    if (!path) return;
    if (!documentText_) {
        // Set to an empty text before reading, so that a file that cannot be resolved is tried
        // once and not again for each further error.
        documentText_.emplace();
        try {
            // Opened as binary so the text is the file's own bytes, without line ends being
            // translated.
            std::ifstream in(db_.Resolve(documentFile_), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            documentText_ = text.str();
        } catch (const ContentException&) {
            // A document that is no file of the folder (a test's, a tool's): no place then.
        }
    }
    const TextPlace place = FindJsonPlace(*documentText_, *path, atKey);
    error.line = place.line;
    error.column = place.column;
}

// Call this before AddScene or AddTemplate; until then the first error is thrown. The list is kept
// by address and must outlive the planner's work. Errors past cap are dropped, but planning goes
// on.
void ObjectPlanner::CollectErrors(std::vector<ContentError>& errors, size_t cap) {
    errors_ = &errors;
    cap_ = cap;
}

// Marks how much is given up after an error: when collecting, the rest of the step is skipped and
// the caller carries on with the next one. Only ContentException is collected, which is why a
// FieldValueError is first turned into one through Fail.
template <class F>
void ObjectPlanner::Attempt(F&& step) {
    if (!errors_) {
        step();
        return;
    }
    try {
        step();
    } catch (const ContentException& e) {
        if (errors_->size() < cap_) errors_->push_back(e.error());
    }
}

// Scopes are handed around by index because the list grows with each template placed, which may
// move its elements. The first scope made is 0, the file being planned, and later checks report
// against it.
uint32_t ObjectPlanner::NewScope(const std::string& file) {
    plan_.scopes.push_back({file, {}, {}});
    return static_cast<uint32_t>(plan_.scopes.size() - 1);
}

// Failures outside Attempt, such as a missing list of objects, are thrown even when errors are
// collected, since nothing useful could be planned after them. A caller that collects errors must
// still expect a ContentException.
void ObjectPlanner::AddScene(const std::string& file, const std::shared_ptr<const json>& document) {
    // The plan's values are bare pointers into this document; holding it here keeps them valid,
    // along with document_.
    plan_.documents.push_back(document);
    const uint32_t scope = NewScope(file);
    const json& doc = *document;
    document_ = &doc;
    documentFile_ = file;
    if (!doc.is_object()) Fail(scope, "", "", "a scene file holds {\"objects\": [...]}");
    for (const UnknownEntry& u : UnknownKeys(doc, {"name", "objects"})) {
        Attempt([&] {
            Fail(scope, "", u.key, "unknown key in a scene file" + u.suggestion, &u.value, true);
        });
    }
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) Fail(scope, "", "name", "expected a string");
        plan_.name = it->get<std::string>();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Fail(scope, "", "objects", "a scene needs a list of objects");
    }
    CheckEntryCount(CountEntries(*objects, Room()), scope, "objects");
    for (size_t i = 0; i < objects->size(); ++i) {
        // One Attempt per object, so a broken one costs only itself and its children while its
        // siblings are still checked.
        Attempt(
            [&] { AddObject((*objects)[i], -1, scope, "", "objects[" + std::to_string(i) + "]"); });
    }
}

void ObjectPlanner::AddTemplate(const std::string& file,
                                const std::shared_ptr<const json>& document) {
    plan_.documents.push_back(document);
    const uint32_t scope = NewScope(file);
    const json& doc = *document;
    document_ = &doc;
    documentFile_ = file;
    if (!doc.is_object()) Fail(scope, "", "", "a template file holds {\"root\": object}");
    for (const UnknownEntry& u : UnknownKeys(doc, {"root"})) {
        Attempt([&] {
            Fail(scope, "", u.key, "unknown key in a template file" + u.suggestion, &u.value, true);
        });
    }
    auto root = doc.find("root");
    if (root == doc.end()) Fail(scope, "", "root", "a template needs a root object");
    CheckEntryCount(CountEntry(*root, Room()), scope, "root");
    // Not wrapped in Attempt: a template without a root node is no template, and the next line
    // needs at least one node.
    AddObject(*root, -1, scope, "", "root");
    plan_.name = plan_.nodes.front().name;
}

// The min keeps the unsigned subtraction from wrapping round to a huge number; a full plan gives
// 0.
size_t ObjectPlanner::Room() const {
    return kMaxPlannedObjects - std::min(kMaxPlannedObjects, plan_.nodes.size());
}

void ObjectPlanner::CheckEntryCount(size_t count, uint32_t scope, const std::string& field) {
    if (count > Room()) {
        Fail(scope, "", field,
             "the file places more than " + std::to_string(kMaxPlannedObjects) + " objects");
    }
}

// Puts the object into the plan before its children, so a parent's index is always lower than its
// children's. The name is settled first because the path built from it is used in each later
// message; until then the object goes by where, such as "children[2]".
void ObjectPlanner::AddObject(const json& object, int32_t parent, uint32_t scope,
                              const std::string& parentPath, const std::string& where) {
    if (!object.is_object()) Fail(scope, parentPath, where, "expected an object", &object);
    // An instance takes its own route, with its own set of allowed keys.
    if (object.contains("template")) {
        AddInstance(object, parent, scope, parentPath, where);
        return;
    }
    PlanNode node;
    node.name = "GameObject";
    if (auto it = object.find("name"); it != object.end()) {
        if (!it->is_string())
            Fail(scope, JoinPath(parentPath, where), "name", "expected a string", &*it);
        node.name = it->get<std::string>();
    }
    const std::string path = JoinPath(parentPath, node.name);
    for (const UnknownEntry& u : UnknownKeys(
             object, {"name", "tag", "layer", "active", "transform", "components", "children"})) {
        Attempt([&] {
            Fail(scope, path, u.key, "unknown key in an object" + u.suggestion, &u.value, true);
        });
    }
    node.parent = parent;
    // Bad object data is reported, yet the object is still planned with what was read up to then,
    // so paths that lead to it do not raise further errors.
    Attempt([&] { ReadObjectData(object, node, scope, path); });

    // From here on the node is reached by index: adding children grows plan_.nodes, and a
    // reference into it could be left dangling.
    const auto index = static_cast<uint32_t>(plan_.nodes.size());
    plan_.nodes.push_back(std::move(node));
    // Registered before the children are read, so that they are found in the map below an entry
    // that is already there.
    plan_.scopes[scope].Add(path, index);

    if (auto it = object.find("components"); it != object.end()) {
        ReadComponents(*it, index, scope, path);
    }
    if (auto it = object.find("children"); it != object.end()) {
        if (!it->is_array()) Fail(scope, path, "children", "expected a list of objects", &*it);
        for (size_t i = 0; i < it->size(); ++i) {
            Attempt([&] {
                AddObject((*it)[i], static_cast<int32_t>(index), scope, path,
                          "children[" + std::to_string(i) + "]");
            });
        }
    }
}

// Writes only what the JSON names and leaves the rest of node alone. For a plain object that
// leaves the defaults; for an instance, the template root's values, so giving just a position
// keeps the template's rotation and scale.
void ObjectPlanner::ReadObjectData(const json& object, PlanNode& node, uint32_t scope,
                                   const std::string& path) {
    const ProjectSettings& project = db_.project();
    if (auto it = object.find("tag"); it != object.end()) {
        if (!it->is_string()) Fail(scope, path, "tag", "expected a string", &*it);
        node.tag = it->get<std::string>();
        if (!project.HasTag(node.tag)) {
            Fail(scope, path, "tag", "'" + node.tag + "' is not a tag of the project", &*it);
        }
    }
    if (auto it = object.find("layer"); it != object.end()) {
        try {
            node.layer = ReadLayerValue(*it, project);
        } catch (const FieldValueError& e) {
            Fail(scope, path, "layer", e.what(), &*it);
        }
    }
    if (auto it = object.find("active"); it != object.end()) {
        if (!it->is_boolean()) Fail(scope, path, "active", "expected true or false", &*it);
        node.active = it->get<bool>();
    }
    auto transform = object.find("transform");
    if (transform == object.end()) return;
    if (!transform->is_object()) Fail(scope, path, "transform", "expected an object", &*transform);
    // Fails outright at the first unknown key, so none of the transform is read in that case.
    for (const UnknownEntry& u : UnknownKeys(*transform, {"position", "rotation", "scale"})) {
        Fail(scope, path, "transform." + u.key, "unknown transform key" + u.suggestion, &u.value,
             true);
    }
    // Both variables follow the reading so that the catch below knows what failed: current is set
    // inside each find and value just before each read. A bad scale is thus reported as
    // "transform.scale" at the scale's own place.
    const char* current = "";
    const json* value = &*transform;
    try {
        if (auto it = transform->find(current = "position"); it != transform->end()) {
            node.position = ReadVec3Value(*(value = &*it));
        }
        if (auto it = transform->find(current = "rotation"); it != transform->end()) {
            node.rotation = ReadRotationValue(*(value = &*it));
        }
        if (auto it = transform->find(current = "scale"); it != transform->end()) {
            node.scale = ReadVec3Value(*(value = &*it));
        }
    } catch (const FieldValueError& e) {
        Fail(scope, path, std::string("transform.") + current, e.what(), value);
    }
}

void ObjectPlanner::ReadComponents(const json& list, uint32_t node, uint32_t scope,
                                   const std::string& path) {
    if (!list.is_array()) Fail(scope, path, "components", "expected a list of components", &list);
    for (size_t i = 0; i < list.size(); ++i) {
        Attempt([&] { ReadComponent(list[i], i, node, scope, path); });
    }
}

// The component joins the node only once its type and "enabled" are accepted. Its fields come
// after that, since AddFieldValues finds it by node and component index.
void ObjectPlanner::ReadComponent(const json& entry, size_t i, uint32_t node, uint32_t scope,
                                  const std::string& path) {
    const std::string where = "components[" + std::to_string(i) + "]";
    if (!entry.is_object())
        Fail(scope, path, where, "expected {\"type\": ..., \"fields\": {...}}", &entry);
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        Fail(scope, path, where, "a component needs a \"type\" name", &entry);
    }
    // Needs a string, which the check above has made sure of; get_ref refers into the document and
    // makes no copy.
    const std::string& typeName = type->get_ref<const std::string&>();
    // Past here the component is named by its type, as designers know it.
    for (const UnknownEntry& u : UnknownKeys(entry, {"type", "enabled", "fields"})) {
        Attempt([&] {
            Fail(scope, path, typeName + "." + u.key, "unknown key in a component" + u.suggestion,
                 &u.value, true);
        });
    }
    const TypeRegistry& registry = TypeRegistry::Global();
    const ComponentType* registered = registry.FindComponent(typeName);
    if (!registered) {
        Fail(scope, path, where,
             "unknown component type '" + typeName + "'" +
                 DidYouMean(typeName, registry.ComponentNames()),
             &*type);
    }
    if (registered->isTransform()) {
        Fail(scope, path, where, "Transform is object data: write it as \"transform\"", &*type);
    }
    if (!registered->canCreate()) {
        Fail(scope, path, where, typeName + " is an abstract base and cannot be added", &*type);
    }
    PlannedComponent component;
    component.type = registered;
    if (auto it = entry.find("enabled"); it != entry.end()) {
        if (!it->is_boolean())
            Fail(scope, path, typeName + ".enabled", "expected true or false", &*it);
        component.enabled = it->get<bool>();
    }
    PlanNode& target = plan_.nodes[node];
    target.components.push_back(std::move(component));
    const auto index = static_cast<uint32_t>(target.components.size() - 1);
    if (auto it = entry.find("fields"); it != entry.end()) {
        AddFieldValues(*it, node, index, scope, path, typeName);
    }
}

// Appends values without checking them, for new components and overrides alike. An override lands
// after the template's own value for the same field, and the later one wins. The scope is that of
// the file that wrote the value, so an override's paths are looked up in the file holding the
// instance.
void ObjectPlanner::AddFieldValues(const json& fields, uint32_t node, uint32_t component,
                                   uint32_t scope, const std::string& path,
                                   const std::string& where) {
    PlannedComponent& target = plan_.nodes[node].components[component];
    if (!fields.is_object())
        Fail(scope, path, where, "\"fields\" must be an object of name: value", &fields);
    const FieldTable& table = target.type->table();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const Field* field = table.Find(it.key());
        const std::string fieldName = target.type->name() + "." + it.key();
        if (!field) {
            Attempt([&] {
                std::vector<std::string> names;
                for (const auto& f : table.fields()) names.push_back(f->name());
                Fail(scope, path, fieldName, "unknown field" + DidYouMean(it.key(), names), &*it,
                     true);
            });
            // An unknown field never enters the plan; everything after it can count on field being
            // set.
            continue;
        }
        target.fields.push_back({field, &*it, scope});
        // Noted by index, as nodes, components and fields all live in vectors that may still grow
        // before Check runs. Values copied in with a template are not noted here, only those this
        // document writes.
        pending_.push_back(
            {node, component, static_cast<uint32_t>(target.fields.size() - 1), path});
    }
}

// Copies the template's finished plan to the end of this one, then applies in order the instance's
// object data, its overrides and its own children. The template's plan itself is not changed, so
// it can be placed many times.
void ObjectPlanner::AddInstance(const json& object, int32_t parent, uint32_t scope,
                                const std::string& parentPath, const std::string& where) {
    // The instance is named by its own name wherever it has one, from its first error on.
    const auto named = object.find("name");
    const std::string instancePath = JoinPath(
        parentPath,
        named != object.end() && named->is_string() ? named->get_ref<const std::string&>() : where);
    // "components" is not among the keys, so writing it on an instance is reported as unknown; the
    // template's components are changed through "overrides".
    for (const UnknownEntry& u : UnknownKeys(object, {"template", "name", "tag", "layer", "active",
                                                      "transform", "overrides", "children"})) {
        Attempt([&] {
            Fail(scope, instancePath, u.key, "unknown key in a template instance" + u.suggestion,
                 &u.value, true);
        });
    }
    // On a const json, operator[] needs the key to exist; AddObject calls this only after finding
    // "template".
    const json& ref = object["template"];
    if (!ref.is_string()) Fail(scope, instancePath, "template", "expected a path", &ref);
    const std::string templatePath = ref.get<std::string>();

    auto& stack = db_.expansionStack();
    // The templates being expanded down to this one, for the errors about the whole chain.
    const auto chain = [&] {
        std::string text;
        for (const std::string& t : stack) text += t + " -> ";
        return text + templatePath;
    };
    // Checked before the load, so a loop is refused without entering the template again. With A
    // and B on the stack, a reference to A reads "A -> B -> A".
    if (std::find(stack.begin(), stack.end(), templatePath) != stack.end()) {
        std::string loop;
        for (const std::string& t : stack) loop += t + " -> ";
        Fail(scope, instancePath, "template", "template includes itself: " + loop + templatePath);
    }
    if (stack.size() >= kMaxTemplateDepth) {
        Fail(scope, instancePath, "template",
             "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + ": " + chain());
    }
    if (Status found = db_.Exists(templatePath); !found)
        Fail(scope, instancePath, "template", found.error(), &ref);
    std::shared_ptr<Template> tmpl;
    try {
        // The cast gives null when the asset at this path is of another kind, which is reported
        // below.
        tmpl = std::dynamic_pointer_cast<Template>(db_.Load(templatePath, &Template::Load));
    } catch (const FieldValueError& e) {
        Fail(scope, instancePath, "template", e.what());
    }
    if (!tmpl) {
        Fail(scope, instancePath, "template", "'" + templatePath + "' is not a template");
    }
    const ObjectPlan& source = tmpl->plan();
    if (source.nodes.size() > kMaxPlannedObjects - plan_.nodes.size()) {
        Fail(scope, instancePath, "template",
             "placing it would make more than " + std::to_string(kMaxPlannedObjects) +
                 " objects: " + chain());
    }

    // Its nodes, scopes, documents and assets join ours, shifted to where they now sit.
    const auto base = static_cast<uint32_t>(plan_.nodes.size());
    // Added to each scope number copied from the template. If the plan has 5 nodes and 2 scopes,
    // the template's node 1 becomes 6 and its scope 0 becomes 2.
    const auto scopeBase = static_cast<uint32_t>(plan_.scopes.size());
    for (const PlanScope& s : source.scopes) {
        // Only the node numbers need shifting. The paths stay as the template file wrote them,
        // starting with the template root's own name, because its values go on using them.
        PlanScope shifted{s.file, {}, s.ambiguous};
        shifted.paths.reserve(s.paths.size());
        for (const auto& [p, i] : s.paths) shifted.paths.emplace(p, i + base);
        plan_.scopes.push_back(std::move(shifted));
    }
    plan_.nodes.reserve(plan_.nodes.size() + source.nodes.size());
    for (const PlanNode& n : source.nodes) {
        PlanNode copy = n;
        // The template's root hangs under the instance's parent, or stays a root if that is -1;
        // the others move with their parents. With base 5, a parent of 0 becomes 5.
        copy.parent = n.parent < 0 ? parent : n.parent + static_cast<int32_t>(base);
        for (PlannedComponent& c : copy.components) {
            for (PlannedField& f : c.fields) f.scope += scopeBase;
        }
        plan_.nodes.push_back(std::move(copy));
    }
    // The copied fields still point into the template's documents, so this plan has to share
    // ownership of them.
    plan_.documents.insert(plan_.documents.end(), source.documents.begin(), source.documents.end());
    plan_.assets.insert(source.assets.begin(), source.assets.end());

    // The instance's own object data overrides the template root's.
    PlanNode& root = plan_.nodes[base];
    // Taken from the source, as the copy may get another name just below while the template's
    // paths keep the old one.
    const std::string templateRootName = source.nodes.front().name;
    if (auto it = object.find("name"); it != object.end()) {
        if (!it->is_string()) Fail(scope, instancePath, "name", "expected a string", &*it);
        root.name = it->get<std::string>();
    }
    const std::string path = JoinPath(parentPath, root.name);
    Attempt([&] { ReadObjectData(object, root, scope, path); });

    // The file that holds the instance names its objects under the instance's path.
    PlanScope& outer = plan_.scopes[scope];
    for (const auto& [p, i] : source.scopes.front().paths) {
        // Swaps the template root's name for the instance's path: with root "Lamp" placed at
        // "Room/Lamp2", "Lamp/Bulb" loses its first 4 characters and becomes "Room/Lamp2/Bulb",
        // and the root itself becomes "Room/Lamp2". Templates nested inside were added to that
        // scope the same way, so their objects can be named from here too.
        outer.Add(path + p.substr(templateRootName.size()), i + base);
    }
    for (const std::string& p : source.scopes.front().ambiguous) {
        // Namesakes inside the template stay ambiguous under the new path; the map alone would
        // show only one of them.
        outer.ambiguous.insert(path + p.substr(templateRootName.size()));
    }
    if (auto it = object.find("overrides"); it != object.end()) {
        ReadOverrides(*it, scopeBase, templateRootName, scope, path);
    }
    if (auto it = object.find("children"); it != object.end()) {
        if (!it->is_array()) Fail(scope, path, "children", "expected a list of objects", &*it);
        for (size_t i = 0; i < it->size(); ++i) {
            Attempt([&] {
                // Extra children go under the copied root and belong to the outer file's scope,
                // not the template's. Adding them may move plan_.nodes and plan_.scopes, so root
                // and outer must not be used from here on.
                AddObject((*it)[i], static_cast<int32_t>(base), scope, path,
                          "children[" + std::to_string(i) + "]");
            });
        }
    }
}

void ObjectPlanner::ReadOverrides(const json& list, uint32_t templateScope,
                                  const std::string& templateRootName, uint32_t scope,
                                  const std::string& path) {
    if (!list.is_array()) Fail(scope, path, "overrides", "expected a list of overrides", &list);
    for (size_t i = 0; i < list.size(); ++i) {
        Attempt([&] { ReadOverride(list[i], i, templateScope, templateRootName, scope, path); });
    }
}

// Finds the target through the template's own scope, so only objects the template brought along
// can be overridden, not children the instance adds. Messages use the outer path instead, which is
// the one the file's writer knows.
void ObjectPlanner::ReadOverride(const json& entry, size_t i, uint32_t templateScope,
                                 const std::string& templateRootName, uint32_t scope,
                                 const std::string& path) {
    const auto& inside = plan_.scopes[templateScope].paths;
    const std::string where = "overrides[" + std::to_string(i) + "]";
    if (!entry.is_object())
        Fail(scope, path, where, "expected {\"component\": ..., \"fields\": {...}}", &entry);
    for (const UnknownEntry& u : UnknownKeys(entry, {"object", "component", "fields"})) {
        Attempt([&] {
            Fail(scope, path, where + "." + u.key, "unknown key in an override" + u.suggestion,
                 &u.value, true);
        });
    }
    std::string relative;
    const json* objectValue = &entry;
    if (auto it = entry.find("object"); it != entry.end()) {
        if (!it->is_string()) Fail(scope, path, where + ".object", "expected a path", &*it);
        relative = it->get<std::string>();
        objectValue = &*it;
    }
    const std::string targetPath = JoinPath(path, relative);
    // Paths in the template's scope begin with its root's original name, even if the instance was
    // renamed: "Bulb" is looked up as "Lamp/Bulb", and no "object" at all as "Lamp".
    auto node =
        inside.find(relative.empty() ? templateRootName : templateRootName + "/" + relative);
    if (node == inside.end()) {
        std::vector<std::string> below;
        for (const auto& [p, n] : inside) {
            // Leaves out the root, which has nothing after its name, and offers the others as they
            // would be written in "object".
            if (p.size() > templateRootName.size() + 1)
                below.push_back(p.substr(templateRootName.size() + 1));
        }
        Fail(scope, path, where + ".object",
             "the template has no object '" + relative + "'" + DidYouMean(relative, below),
             objectValue);
    }
    try {
        plan_.scopes[templateScope].CheckUnambiguous(node->first);
    } catch (const FieldValueError& e) {
        Fail(scope, path, where + ".object", e.what(), objectValue);
    }
    auto type = entry.find("component");
    if (type == entry.end() || !type->is_string()) {
        Fail(scope, targetPath, where + ".component", "an override names its component", &entry);
    }
    const auto& components = plan_.nodes[node->second].components;
    uint32_t component = 0;
    // Stops at the first component of that type; when there is none, component ends equal to the
    // size, which is the error case below.
    while (component < components.size() &&
           components[component].type->name() != type->get_ref<const std::string&>()) {
        ++component;
    }
    if (component == components.size()) {
        std::vector<std::string> present;
        present.reserve(components.size());
        for (const PlannedComponent& c : components) present.push_back(c.type->name());
        Fail(scope, targetPath, where + ".component",
             "the object has no " + type->get<std::string>() + " to override" +
                 DidYouMean(type->get_ref<const std::string&>(), present),
             &*type);
    }
    auto fields = entry.find("fields");
    if (fields == entry.end())
        Fail(scope, targetPath, where + ".fields", "nothing to override", &entry);
    // The scope passed is the outer file's, not templateScope, because the override's values were
    // written there.
    AddFieldValues(*fields, node->second, component, scope, targetPath, where + ".fields");
}

// Runs once everything is added, so each path can be found whatever the order in the file. A value
// that a later one replaces is checked as well, since each noted value has its own entry.
void ObjectPlanner::Check() {
    for (const PendingCheck& check : pending_) {
        const PlannedComponent& component = plan_.nodes[check.node].components[check.component];
        const PlannedField& planned = component.fields[check.field];
        // The context may add assets to the plan but no nodes or fields, so the references taken
        // above stay good during the check.
        PlanCheckContext ctx(db_, plan_, planned.scope);
        Attempt([&] {
            try {
                planned.field->Check(*planned.value, ctx);
            } catch (const FieldValueError& e) {
                Fail(planned.scope, check.objectPath,
                     component.type->name() + "." + planned.field->name(), e.what(), planned.value);
            }
        });
    }
    pending_.clear();
    // Rules read every value of a component; after any value failed, they would only stumble
    // on it again.
    if (errors_ && !errors_->empty()) return;
    // Goes over all nodes, those copied from templates included, because an override or a new
    // parent file can change what a rule or a required reference sees.
    for (uint32_t n = 0; n < plan_.nodes.size(); ++n) {
        for (const PlannedComponent& component : plan_.nodes[n].components) {
            if (!component.type->table().rules().empty())
                Attempt([&] { CheckRules(n, component); });
            Attempt([&] { CheckRequiredOthers(n, component); });
        }
    }
}

// Covers fields that must name a component on some other object. It looks at the field table
// rather than the planned values, so a field that was never written is caught too.
void ObjectPlanner::CheckRequiredOthers(uint32_t node, const PlannedComponent& component) {
    for (const auto& field : component.type->table().fields()) {
        if (!field->requiredOther()) continue;
        const PlannedField* planned = nullptr;
        for (const PlannedField& f : component.fields)
            if (f.field == field.get()) planned = &f;
        const std::string where = component.type->name() + "." + field->name();
        if (!planned || !planned->value || planned->value->is_null())
            Fail(0, PathOf(node), where, "must name another object's component; it names none");
        // The path was checked above, so it leads to a node.
        const std::string objectPath = SplitComponentPath(planned->value->get<std::string>()).first;
        // The same path can mean different objects in different files, so it is looked up in the
        // scope of the value and compared by node index.
        const auto& paths = plan_.scopes[planned->scope].paths;
        if (auto it = paths.find(objectPath); it != paths.end() && it->second == node)
            Fail(0, PathOf(node), where,
                 "'" + planned->value->get<std::string>() +
                     "' is on the object itself; it must name another object's component");
    }
}

// The rules look at a scratch component holding the planned values over its defaults.
void ObjectPlanner::CheckRules(uint32_t node, const PlannedComponent& component) {
    const std::unique_ptr<Component> scratch = component.type->Create();
    void* owner = component.type->Owner(*scratch);
    for (const PlannedField& planned : component.fields) {
        PlanCheckContext ctx(db_, plan_, planned.scope);
        // Values are read in plan order, so an override written after the template's value is what
        // the rules see.
        planned.field->Read(owner, *planned.value, ctx);  // checked above, so it fits
    }
    for (const FieldRule& rule : component.type->table().rules()) {
        // An empty answer means the rule holds; otherwise the text becomes the error on the field
        // the rule names.
        const std::string problem = rule.check(owner);
        if (!problem.empty())
            Fail(0, PathOf(node), component.type->name() + "." + rule.field, problem);
    }
}

// Builds the path from the bottom up: "Bulb", then "/Bulb", then "Lamp/Bulb". The loop ends
// because each parent has a lower index than its child, down to a root's -1.
std::string ObjectPlanner::PathOf(uint32_t node) const {
    std::string path = plan_.nodes[node].name;
    for (int32_t p = plan_.nodes[node].parent; p >= 0;
         p = plan_.nodes[static_cast<size_t>(p)].parent) {
        path.insert(0, 1, '/');
        path.insert(0, plan_.nodes[static_cast<size_t>(p)].name);
    }
    return path;
}

}  // namespace platform

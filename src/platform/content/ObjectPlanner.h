#pragma once
// Turns scene and template documents into an ObjectPlan: reads every object, expands
// template instances with their overrides, then checks every field value once all paths are
// known (references may point forward). Errors throw ContentException with the file, the
// object path and the field.

#include "platform/content/ContentError.h"
#include "platform/content/ObjectPlan.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AssetDatabase;

class ObjectPlanner {
  public:
    // One scene or template may make this many objects, templates placed in it included, so a
    // chain of templates that each place the next twice is refused long before it fills memory.
    static constexpr size_t kMaxPlannedObjects = 100000;
    // Templates placed inside templates, this deep at most.
    static constexpr size_t kMaxTemplateDepth = 64;

    ObjectPlanner(AssetDatabase& db, ObjectPlan& plan);

    // {"name": "...", "objects": [object, ...]}: the objects become roots.
    void AddScene(const std::string& file, const std::shared_ptr<const nlohmann::json>& document);
    // {"root": object}
    void AddTemplate(const std::string& file,
                     const std::shared_ptr<const nlohmann::json>& document);
    // Checks the values the added files wrote (those of included templates are checked).
    void Check();

    // From now on a mistake is added to errors (up to cap of them) and the planner goes on with
    // the next object, component, field or override, so one pass finds every mistake it can;
    // without this the first mistake throws. Either way each error names its line and column
    // when the file's text can be read from the content folder.
    void CollectErrors(std::vector<ContentError>& errors, size_t cap);
    // The text of the document to be added, for the lines and columns of its errors, when it
    // is read from elsewhere than the content folder (a level played from another folder).
    void UseText(std::string text) { documentText_ = std::move(text); }

  private:
    struct PendingCheck {
        uint32_t node;
        uint32_t component;
        uint32_t field;
        std::string objectPath;
    };

    uint32_t NewScope(const std::string& file);
    // How many more objects the plan may take, and a refusal of a file whose own entries
    // (counted before any is planned) would pass that.
    size_t Room() const;
    void CheckEntryCount(size_t count, uint32_t scope, const std::string& field);
    void AddObject(const nlohmann::json& object, int32_t parent, uint32_t scope,
                   const std::string& parentPath, const std::string& where);
    void AddInstance(const nlohmann::json& object, int32_t parent, uint32_t scope,
                     const std::string& parentPath, const std::string& where);
    void ReadObjectData(const nlohmann::json& object, PlanNode& node, uint32_t scope,
                        const std::string& path);
    void ReadComponents(const nlohmann::json& list, uint32_t node, uint32_t scope,
                        const std::string& path);
    void ReadComponent(const nlohmann::json& entry, size_t index, uint32_t node, uint32_t scope,
                       const std::string& path);
    void AddFieldValues(const nlohmann::json& fields, uint32_t node, uint32_t component,
                        uint32_t scope, const std::string& path, const std::string& where);
    void ReadOverrides(const nlohmann::json& list, uint32_t templateScope,
                       const std::string& templateRootName, uint32_t scope,
                       const std::string& path);
    void ReadOverride(const nlohmann::json& entry, size_t index, uint32_t templateScope,
                      const std::string& templateRootName, uint32_t scope, const std::string& path);
    void CheckRules(uint32_t node, const PlannedComponent& component);
    std::string PathOf(uint32_t node) const;
    void CheckRequiredOthers(uint32_t node, const PlannedComponent& component);
    // at is the value the error is about, inside the document being added; atKey places the
    // error at the value's key (a misspelt key), else at the value itself.
    [[noreturn]] void Fail(uint32_t scope, const std::string& path, const std::string& field,
                           const std::string& message, const nlohmann::json* at = nullptr,
                           bool atKey = false) const;
    // Runs step; a mistake in it is collected (when collecting) and the caller goes on.
    template <class F>
    void Attempt(F&& step);
    // Names the line and column of the value error is about, when it can.
    void Place(ContentError& error, const nlohmann::json* at, bool atKey) const;

    AssetDatabase& db_;
    ObjectPlan& plan_;
    std::vector<PendingCheck> pending_;
    std::vector<ContentError>* errors_ = nullptr;
    size_t cap_ = 0;
    // The document being added and its text (read once, when an error first needs a place).
    const nlohmann::json* document_ = nullptr;
    std::string documentFile_;
    mutable std::optional<std::string> documentText_;
};

}  // namespace platform

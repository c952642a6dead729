/*
 * Turns a template's JSON document into an object plan, planned and checked before any caller
 * receives the template, and counts the roots of a plan.
 */
#include "platform/content/Template.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/ObjectPlanner.h"

namespace platform {

std::shared_ptr<Asset> Template::Load(AssetDatabase& db, const std::string& path) {
    return FromDocument(db, path, *db.ReadJson(path));
}

std::shared_ptr<Template> Template::FromDocument(AssetDatabase& db, const std::string& path,
                                                 nlohmann::json document) {
    auto made = std::make_shared<Template>();
    made->path_ = path;
    auto& stack = db.expansionStack();
    stack.push_back(path);
    try {
        ObjectPlanner planner(db, made->plan_);
        planner.AddTemplate(path, std::make_shared<const nlohmann::json>(std::move(document)));
        planner.Check();
    } catch (...) {
        // A failed load must also take its path off the stack, which other loads through this
        // database share.
        stack.pop_back();
        throw;
    }
    stack.pop_back();
    return made;
}

size_t ObjectPlan::RootCount() const {
    size_t roots = 0;
    // A negative parent marks a root.
    for (const PlanNode& n : nodes) roots += n.parent < 0 ? 1 : 0;
    return roots;
}

}  // namespace platform

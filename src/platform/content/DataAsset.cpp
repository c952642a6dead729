/*
 * Builds a data asset from its JSON document: the registry picks the type, Create makes the
 * record, and the type's field table fills it through a ReadContext that resolves assets but
 * refuses scene objects. Load, FromDocument and CheckDocument all end in Read, which stops at the
 * first mistake or, given an error list, collects mistakes key by key. CheckDocument keeps just
 * the errors and drops the record.
 */
#include "platform/content/DataAsset.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Suggest.h"

namespace platform {

namespace {

// A record outside any scene can name assets but no scene objects.
class DataAssetContext final : public ReadContext {
  public:
    explicit DataAssetContext(AssetDatabase& db) : ReadContext(db.project()), db_(db) {}

    GameObject* ResolveObject(const std::string&) override {
        throw FieldValueError("a data asset cannot refer to scene objects");
    }
    ResolvedComponent ResolveComponent(const std::string&, const ComponentFilter&) override {
        throw FieldValueError("a data asset cannot refer to scene objects");
    }
    std::shared_ptr<Asset> ResolveAsset(const std::string& path, AssetLoadFn load) override {
        // A missing file becomes a FieldValueError, so Read pins it on the field that names it; a
        // fault inside the named asset comes out of Load as a ContentException with that asset's
        // own path.
        if (Status found = db_.Exists(path); !found) throw FieldValueError(found.error());
        return db_.Load(path, load);
    }

  private:
    AssetDatabase& db_;
};

}  // namespace

std::string DataAsset::KindName() const {
    // typeid of *this gives the most derived type, so a subclass gets its own registered name
    // without an override.
    return TypeRegistry::Global().NameOf(typeid(*this));
}

std::shared_ptr<Asset> DataAsset::Load(AssetDatabase& db, const std::string& path) {
    // While AssetDatabase::Load runs this loader, ReadJson returns the document already parsed for
    // the kind check.
    return FromDocument(db, path, db.ReadJson(path));
}

std::shared_ptr<DataAsset> DataAsset::Read(AssetDatabase& db, const std::string& path,
                                           const nlohmann::json& doc,
                                           std::vector<ContentError>* errors, size_t cap) {
    auto fail = [&](const std::string& field, const std::string& message) {
        throw ContentException({path, "", field, message});
    };
    auto attempt = [&](auto&& step) {
        if (!errors) return step();
        try {
            step();
        } catch (const ContentException& e) {
            // The cap counts entries already in the list: with a cap of 10 and 8 present, two more
            // are kept and later ones are dropped while the reading goes on.
            if (errors->size() < cap) errors->push_back(e.error());
        }
    };
    if (!doc.is_object()) fail("", "a data asset holds {\"type\": ..., \"fields\": {...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type" || it.key() == "fields") continue;
        attempt([&] {
            fail(it.key(),
                 "unknown key in a data asset" + DidYouMean(it.key(), {"type", "fields"}));
        });
    }
    auto type = doc.find("type");
    // Mistakes in the type stay outside attempt, because without a type there is no field table to
    // go on with; they throw in both modes and CheckDocument records them. fail never returns, so
    // the code below can rely on type.
    if (type == doc.end() || !type->is_string()) fail("type", "a data asset names its type");
    const TypeRegistry& registry = TypeRegistry::Global();
    const DataAssetType* registered = registry.FindDataAsset(type->get<std::string>());
    if (!registered) {
        fail("type", "unknown data asset type '" + type->get<std::string>() + "'" +
                         DidYouMean(type->get<std::string>(), registry.DataAssetNames()));
    }
    if (!registered->canCreate()) fail("type", registered->name() + " is an abstract base");

    std::shared_ptr<DataAsset> asset = registered->Create();
    asset->path_ = path;
    auto fields = doc.find("fields");
    // Fields the document leaves out keep the values Create gave them.
    if (fields == doc.end()) return asset;
    if (!fields->is_object()) fail("fields", "expected an object of name: value");
    DataAssetContext ctx(db);
    std::vector<std::string> names;
    for (const auto& f : registered->table().fields()) names.push_back(f->name());
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        const std::string name = registered->name() + "." + it.key();
        attempt([&] {
            const Field* field = registered->table().Find(it.key());
            if (!field) fail(name, "unknown field" + DidYouMean(it.key(), names));
            try {
                field->Read(registered->Owner(*asset), *it, ctx);
            } catch (const FieldValueError& e) {
                // Value errors get the file and field name here; a ContentException from a nested
                // asset passes by this handler and keeps its own file.
                fail(name, e.what());
            }
        });
    }
    return asset;
}

std::shared_ptr<DataAsset> DataAsset::FromDocument(
    AssetDatabase& db, const std::string& path, const std::shared_ptr<const nlohmann::json>& doc) {
    return Read(db, path, *doc, nullptr, 0);
}

void DataAsset::CheckDocument(AssetDatabase& db, const std::string& path,
                              const std::shared_ptr<const nlohmann::json>& doc,
                              std::vector<ContentError>& errors, size_t cap) {
    try {
        (void)Read(db, path, *doc, &errors, cap);
    } catch (const ContentException& e) {
        if (errors.size() < cap) errors.push_back(e.error());
    }
}

}  // namespace platform

// The record table of the format: the names of record and primitive types, used in every
// error the reader gives, and the lookups over a read graph.

#include "platform/services/MsNrbf.h"

namespace platform::nrbf {

std::string_view RecordTypeName(uint8_t type) {
    static constexpr std::string_view kNames[] = {
        "SerializationHeaderRecord",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
        "unknown record type",
        "unknown record type",
        "unknown record type",
        "MethodCall",
        "MethodReturn",
    };
    return type < std::size(kNames) ? kNames[type] : "unknown record type";
}

std::string_view PrimitiveTypeName(uint8_t type) {
    static constexpr std::string_view kNames[] = {
        "unknown primitive type",
        "Boolean",
        "Byte",
        "Char",
        "unknown primitive type",
        "Decimal",
        "Double",
        "Int16",
        "Int32",
        "Int64",
        "SByte",
        "Single",
        "TimeSpan",
        "DateTime",
        "UInt16",
        "UInt32",
        "UInt64",
        "Null",
        "String",
    };
    return type < std::size(kNames) ? kNames[type] : "unknown primitive type";
}

const Value* Object::Find(std::string_view memberName) const {
    for (const Member& member : members)
        if (member.name == memberName) return &member.value;
    return nullptr;
}

const Object* Graph::Find(int32_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &objects_[it->second];
}

const Object* Graph::Resolve(const Value& value) const {
    const auto* reference = std::get_if<Reference>(&value);
    return reference == nullptr ? nullptr : Find(reference->id);
}

}  // namespace platform::nrbf

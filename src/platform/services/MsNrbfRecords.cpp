// The record table of the format: the names of record and primitive types, used in every
// error the reader gives, and the lookups over a read graph.

#include "platform/services/MsNrbf.h"

namespace platform::nrbf {

std::string_view RecordTypeName(uint8_t type) {
    // The type byte is the index, so order matters: the three placeholders at 18 to 20 keep
    // MethodCall at 21 and MethodReturn at 22.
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
    // Bytes from 23 up fall past the table and get the same text as the gaps, so any byte read
    // from a stream can be passed in.
    return type < std::size(kNames) ? kNames[type] : "unknown record type";
}

std::string_view PrimitiveTypeName(uint8_t type) {
    // Also indexed by code; the fillers at 0 and 4 hold the later names in place. The codes
    // PrimitiveOf returns when writing must agree with these positions, such as 8 for Int32.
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

// The view points into the shared metadata and must not outlive it. An object without metadata
// gives an empty view.
std::string_view Object::className() const {
    return metadata != nullptr ? std::string_view(metadata->name) : std::string_view();
}

std::string_view Object::libraryName() const {
    return metadata != nullptr ? std::string_view(metadata->library) : std::string_view();
}

// The memberCount() check comes before metadata is touched, so an index past the end yields an
// empty view.
std::string_view Object::memberName(size_t index) const {
    return index < memberCount() ? std::string_view(metadata->memberNames[index])
                                 : std::string_view();
}

// Scans in member order, so the first of two equal names wins. Names and values run in parallel:
// the index found in one selects from the other.
const Value* Object::Find(std::string_view name) const {
    for (size_t i = 0; i < memberCount(); ++i)
        if (metadata->memberNames[i] == name) return &values[i];
    return nullptr;
}

// byId_ holds positions in objects_, not pointers. The result is borrowed from the graph.
const Object* Graph::Find(int32_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &objects_[it->second];
}

// Null means either that the value is not a Reference or that its id is not in the graph; callers
// that care must check which.
const Object* Graph::Resolve(const Value& value) const {
    const auto* reference = std::get_if<Reference>(&value);
    return reference == nullptr ? nullptr : Find(reference->id);
}

}  // namespace platform::nrbf

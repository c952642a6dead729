#pragma once

// The MS-NRBF binary record format: a reader that turns any well-formed stream of the records
// simple objects use into a flat graph of objects keyed by id, and a writer for one class
// record with primitive members (the shape of the game's save file). The reader trusts nothing:
// every count is checked against the bytes left, and a bad stream yields an error that names
// the offset, never a crash.

#include "platform/core/Result.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::nrbf {

enum class RecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

std::string_view RecordTypeName(uint8_t type);
std::string_view PrimitiveTypeName(uint8_t type);

struct Null {
    bool operator==(const Null&) const = default;
};
// One Unicode code point, stored in the stream as its UTF-8 bytes.
struct Char {
    char32_t code = 0;
    bool operator==(const Char&) const = default;
};
// Kept as the stream's decimal text; nothing here does decimal arithmetic.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, the kind (unspecified, UTC, local) in the top two.
struct DateTime {
    uint64_t raw = 0;
    int64_t ticks() const { return static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull); }
    int kind() const { return static_cast<int>(raw >> 62); }
    bool operator==(const DateTime&) const = default;
};
// Points at another object of the graph by its id.
struct Reference {
    int32_t id = 0;
    bool operator==(const Reference&) const = default;
};

// A member or array element. Strings written inline are their text; classes and arrays written
// inline, and everything written as a member reference, are a Reference into the graph.
using Value =
    std::variant<Null, bool, uint8_t, int8_t, Char, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                 uint64_t, float, double, Decimal, TimeSpan, DateTime, std::string, Reference>;

struct Member {
    std::string name;
    Value value;
};

enum class ObjectKind { Class, String, Array };

// What one class record declares: read once and shared by every object of the class, so a
// stream of many small objects of a class with long names costs no more than its bytes.
struct ClassMetadata {
    // The full type name and the display name of its library (empty for system classes).
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
};

struct Object {
    int32_t id = 0;
    ObjectKind kind = ObjectKind::Class;
    // Class: its metadata, owned by the graph.
    const ClassMetadata* metadata = nullptr;
    // Class: the member values in declared order. Array: the elements in row-major order.
    std::vector<Value> values;
    // String.
    std::string text;
    // Array: the shape the stream gave.
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;

    std::string_view className() const;
    std::string_view libraryName() const;
    size_t memberCount() const { return metadata != nullptr ? values.size() : 0; }
    std::string_view memberName(size_t index) const;
    // The first member of that name, or nullptr.
    const Value* Find(std::string_view memberName) const;
};

class Graph {
  public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;

    int32_t rootId() const { return rootId_; }
    const Object* root() const { return Find(rootId_); }
    const Object* Find(int32_t id) const;
    // The object a Reference value points at; nullptr for any other value.
    const Object* Resolve(const Value& value) const;
    // In stream order.
    const std::deque<Object>& objects() const { return objects_; }

  private:
    friend class Reader;
    int32_t rootId_ = 0;
    std::deque<Object> objects_;
    std::vector<std::unique_ptr<ClassMetadata>> classes_;
    std::unordered_map<int32_t, size_t> byId_;
};

struct ReadLimits {
    // Caps the values a stream may make; runs of nulls are the only way to claim many values
    // with few bytes.
    size_t maxValues = size_t{1} << 20;
    // Caps the memory the graph may take, by an estimate kept as it grows; 0 allows
    // kMemoryPerByte for each byte of the stream, plus kMemorySlack.
    size_t maxMemory = 0;
    static constexpr size_t kMemoryPerByte = 48;
    static constexpr size_t kMemorySlack = size_t{1} << 20;
};

// Parses one whole stream, header to MessageEnd with nothing after it. The error reads
// "offset N: what was wrong".
Result<Graph> Read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

// One object of a class whose members are all primitives.
struct ClassRecord {
    std::string className;
    // Empty writes a system class (no library record).
    std::string libraryName;
    std::vector<Member> members;
};

// Writes a stream holding only this object: header (root 1), BinaryLibrary (id 2),
// ClassWithMembersAndTypes (id 1) with every member typed Primitive, the values, MessageEnd.
// Fails when a member is not a primitive (null, string, reference).
Result<std::vector<uint8_t>> Write(const ClassRecord& record);

}  // namespace platform::nrbf

/*
 * Turns the bytes of an MS-NRBF (.NET binary format) stream into a Graph of objects, or an error
 * that names the byte offset where reading failed. Read sets the memory cap and starts
 * Reader::Run, which checks the header and then alternates between reading top-level records and
 * filling slots of unfinished objects on a frame stack. Counts taken from the stream are tested
 * against the bytes left or the limits before storage is reserved for them. Nested objects are
 * stored in the Graph's flat list, and their parents hold ids. Ids are resolved after MessageEnd,
 * since a reference may precede its target.
 */
#include "platform/core/StdCompat.h"
#include "platform/services/MsNrbf.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::nrbf {

namespace {

// Marks a frame as belonging to an array. It can never be a real index into classes_, so Store and
// FillNextSlot test for it to tell arrays from class instances.
constexpr size_t kNoClass = std::numeric_limits<size_t>::max();

// Accepts the type codes 1 to 16 except 4. ReadValueType relies on this before it casts a raw byte
// to PrimitiveType, so ReadPrimitive and MinBytes get no unchecked code from the stream.
bool IsValueType(uint8_t type) {
    return type >= 1 && type <= 16 && type != 4;
}

// The fewest bytes one value of the type can take, so a claimed count can be checked against
// what is left before anything is allocated for it.
size_t MinBytes(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Covers the one-byte types and those of varying length: a Char needs at least its lead
        // byte and a Decimal at least the length byte of its text. Returning 1 and not 0 also
        // keeps the division in ReadPrimitiveElements valid.
        default:
            return 1;
    }
}

// Tells records that define an object with its own id from nulls, references, libraries and
// control records. Both Run and FillNextSlot ask this before calling ReadObjectRecord, whose
// default branch treats whatever is left as a class record.
bool CreatesObject(uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

std::string Describe(uint8_t recordType) {
    return std::string(RecordTypeName(recordType)) + " (" + std::to_string(recordType) + ")";
}

}  // namespace

// Reads iteratively: objects that are still missing members sit on an explicit stack, so a
// deeply nested stream costs heap, not call depth, and references are only ids, so cycles
// never make anything walk in circles.
class Reader {
  public:
    // Keeps a view of the bytes and a reference to the graph, so both must outlive the reader.
    Reader(std::span<const uint8_t> bytes, const ReadLimits& limits, Graph& graph)
        : bytes_(bytes), limits_(limits), graph_(graph), maxMemory_(limits.maxMemory) {}

    bool Run();
    const std::string& error() const { return error_; }

  private:
    struct MemberType {
        BinaryType type = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::Null;
    };
    // A class record as the reader needs it: the shared metadata and its members' types.
    struct ClassInfo {
        const ClassMetadata* metadata = nullptr;
        std::vector<MemberType> types;
    };
    // An object whose slots are still being read.
    struct Frame {
        // Index into graph_.objects_, not a pointer, so it stays right when the object list grows.
        size_t object = 0;
        size_t classInfo = kNoClass;  // kNoClass for arrays
        MemberType element;           // arrays only
        // Slots to fill in total, and the next one to fill. The frame is finished when next equals
        // count. A run of nulls can move next by more than one.
        size_t count = 0;
        size_t next = 0;
    };
    // An id that some slot refers to, with the offset of the referring record, so that Run can
    // still name the place when the id turns out to be undefined at the end.
    struct PendingReference {
        int32_t id = 0;
        size_t offset = 0;
    };

    // The subtraction cannot wrap, because pos_ moves forward only after a check that the bytes
    // are there and so never passes the end.
    size_t Remaining() const { return bytes_.size() - pos_; }
    // Keeps the first error and ignores later ones, so the innermost and most exact message
    // survives. It returns false in every case, which lets callers write "return Fail(...)".
    bool Fail(size_t offset, const std::string& what) {
        if (error_.empty()) error_ = "offset " + std::to_string(offset) + ": " + what;
        return false;
    }
    bool Need(size_t n, const char* what) {
        if (Remaining() >= n) return true;
        return Fail(pos_, std::string("stream ends inside ") + what + " (needs " +
                              std::to_string(n) + " bytes, " + std::to_string(Remaining()) +
                              " left)");
    }
    // Builds the value byte by byte, lowest first, so the result does not depend on the host's
    // byte order. The bytes 2C 01 read as a uint16_t give 0x2C | 0x01 << 8 = 300. The work is done
    // in the unsigned type to keep the shifts clear of the sign bit, and pos_ stays put when too
    // few bytes are left.
    template <class T>
    bool ReadLittle(T& out, const char* what) {
        if (!Need(sizeof(T), what)) return false;
        std::make_unsigned_t<T> raw = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            raw |= static_cast<std::make_unsigned_t<T>>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        out = static_cast<T>(raw);
        return true;
    }
    bool ReadString(std::string& out, const char* what);
    bool ReadCount(int32_t& out, const char* what);
    bool ReadValueType(PrimitiveType& out, const char* what);
    bool ReadPrimitive(PrimitiveType type, Value& out);
    bool ReadChar(Char& out);
    bool ReadHeader();
    bool ReadLibrary(size_t start);
    bool ReadAdditionalInfo(MemberType& type);
    bool ReadClassInfo(uint8_t recordType, ClassMetadata& metadata, ClassInfo& info,
                       int32_t& objectId);
    bool Spend(size_t values, size_t offset);
    bool Charge(size_t bytes, size_t offset);
    bool AddObject(int32_t id, size_t offset, ObjectKind kind, size_t& index);
    bool ReadObjectRecord(uint8_t recordType, size_t start, Value& out);
    bool ReadClass(uint8_t recordType, size_t start, Value& out);
    bool ReadArray(uint8_t recordType, size_t start, Value& out);
    bool ReadPrimitiveElements(size_t object, PrimitiveType type, size_t count, size_t start);
    bool FillNextSlot();
    void Store(size_t frame, size_t slot, Value value);

    std::span<const uint8_t> bytes_;
    // Offset of the next unread byte. Methods copy it before reading so that an error can point at
    // the start of the faulty item.
    size_t pos_ = 0;
    ReadLimits limits_;
    Graph& graph_;
    std::string error_;
    // Running totals that Spend and Charge raise and nothing lowers, so text that is read and then
    // dropped still counts. They must stay at or below their caps, since the checks subtract them
    // from the caps.
    size_t values_ = 0;
    size_t memory_ = 0;
    size_t maxMemory_ = 0;
    // Class layouts in order of appearance. Frames and classById_ refer to them by index, which
    // remains valid while the vector grows.
    std::vector<ClassInfo> classes_;
    // Maps the object id of a record that spelled out its class to that layout. ClassWithId
    // records look up their metadata id here and add no entry of their own.
    std::unordered_map<int32_t, size_t> classById_;
    // Library names by id. A class record may name only a library already in this map.
    std::unordered_map<int32_t, std::string> libraries_;
    std::vector<PendingReference> references_;
    // Unfinished objects, outermost first. Only the last frame is filled; those below wait until
    // it is popped.
    std::vector<Frame> stack_;
};

// Reads a length in 7-bit groups, lowest group first, where a set high bit means another byte
// follows, and then that many bytes of text. The bytes AC 02 give 0x2C | 2 << 7 = 300. The text is
// copied as it stands, without a check of its encoding, and a length of 0 gives an empty string.
bool Reader::ReadString(std::string& out, const char* what) {
    const size_t start = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        uint8_t byte = 0;
        if (!ReadLittle(byte, what)) return false;
        // Four bytes have supplied 28 bits by now, so the fifth may add just three more. Its
        // largest value, 0x07, fills bits 28 to 30 and gives at most 2^31 - 1; a set continuation
        // bit would ask for a sixth byte.
        if (i == 4) {
            if (byte & 0x80)
                return Fail(start, std::string("length of ") + what + " runs past 5 bytes");
            if (byte > 0x07)
                return Fail(start, std::string("length of ") + what + " exceeds 2^31 - 1");
        }
        length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) break;
    }
    if (length > Remaining()) {
        return Fail(start, std::string("length ") + std::to_string(length) + " of " + what +
                               " runs past the end (" + std::to_string(Remaining()) +
                               " bytes left)");
    }
    // Must come after the length check and before the copy, so that a refused string is never
    // allocated.
    if (!Charge(length, start)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

// Counts are signed 32-bit numbers in the stream. Refusing negative ones here lets callers cast to
// size_t without turning -1 into a huge size.
bool Reader::ReadCount(int32_t& out, const char* what) {
    const size_t start = pos_;
    if (!ReadLittle(out, what)) return false;
    if (out < 0) return Fail(start, std::string(what) + " " + std::to_string(out) + " is negative");
    return true;
}

bool Reader::ReadValueType(PrimitiveType& out, const char* what) {
    const size_t start = pos_;
    uint8_t raw = 0;
    if (!ReadLittle(raw, what)) return false;
    if (!IsValueType(raw)) {
        return Fail(start, std::string(what) + " " + std::to_string(raw) + " (" +
                               std::string(PrimitiveTypeName(raw)) +
                               ") is not a primitive value type");
    }
    out = static_cast<PrimitiveType>(raw);
    return true;
}

// Decodes one UTF-8 sequence into a code point. The lead byte sets the number of continuation
// bytes and gives the top bits; each further byte adds six. For E2 82 AC the code goes from 0x2 to
// 0x82 to 0x20AC. Errors found in the sequence point at its lead byte.
bool Reader::ReadChar(Char& out) {
    const size_t start = pos_;
    uint8_t lead = 0;
    if (!ReadLittle(lead, "a Char")) return false;
    size_t extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return Fail(start, "Char starts with byte " + std::to_string(lead) +
                               ", which does not begin a UTF-8 sequence");
    }
    for (size_t i = 0; i < extra; ++i) {
        uint8_t next = 0;
        if (!ReadLittle(next, "a Char")) return false;
        if ((next & 0xC0) != 0x80) return Fail(start, "Char is not valid UTF-8");
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point that needs 0, 1, 2 or 3 extra bytes. It rejects overlong forms: C0 80
    // decodes to 0, which is below the 0x80 required of a two-byte sequence. The same test refuses
    // surrogates and values above 0x10FFFF.
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinForLength[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return Fail(start, "Char is not valid UTF-8");
    }
    out.code = code;
    return true;
}

// Reads one bare value, with no record byte in front, because the type is already known from the
// class layout, the array header or a MemberPrimitiveTyped record. On failure the caller must
// stop, as pos_ may have moved part of the way.
bool Reader::ReadPrimitive(PrimitiveType type, Value& out) {
    const size_t start = pos_;
    switch (type) {
        case PrimitiveType::Boolean: {
            uint8_t raw = 0;
            if (!ReadLittle(raw, "a Boolean")) return false;
            if (raw > 1) {
                return Fail(start, "Boolean byte " + std::to_string(raw) + " is neither 0 nor 1");
            }
            out = raw == 1;
            return true;
        }
        case PrimitiveType::Byte: {
            uint8_t v = 0;
            if (!ReadLittle(v, "a Byte")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::SByte: {
            int8_t v = 0;
            if (!ReadLittle(v, "an SByte")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Char: {
            Char v;
            if (!ReadChar(v)) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Decimal: {
            // A Decimal is stored as length-prefixed text. The text is kept unparsed, so no
            // precision is lost and its digits are not checked here.
            Decimal v;
            if (!ReadString(v.text, "a Decimal")) return false;
            out = std::move(v);
            return true;
        }
        case PrimitiveType::Double: {
            uint64_t bits = 0;
            if (!ReadLittle(bits, "a Double")) return false;
            // The integer is assembled first and its bits are then reinterpreted, which carries
            // the byte order handling over to floating point and does no numeric conversion.
            out = std::bit_cast<double>(bits);
            return true;
        }
        case PrimitiveType::Single: {
            uint32_t bits = 0;
            if (!ReadLittle(bits, "a Single")) return false;
            out = std::bit_cast<float>(bits);
            return true;
        }
        case PrimitiveType::Int16: {
            int16_t v = 0;
            if (!ReadLittle(v, "an Int16")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::UInt16: {
            uint16_t v = 0;
            if (!ReadLittle(v, "a UInt16")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Int32: {
            int32_t v = 0;
            if (!ReadLittle(v, "an Int32")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::UInt32: {
            uint32_t v = 0;
            if (!ReadLittle(v, "a UInt32")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Int64: {
            int64_t v = 0;
            if (!ReadLittle(v, "an Int64")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::UInt64: {
            uint64_t v = 0;
            if (!ReadLittle(v, "a UInt64")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::TimeSpan: {
            TimeSpan v;
            if (!ReadLittle(v.ticks, "a TimeSpan")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::DateTime: {
            DateTime v;
            // All 64 bits are kept as read; ticks and kind are not separated here.
            if (!ReadLittle(v.raw, "a DateTime")) return false;
            out = v;
            return true;
        }
        case PrimitiveType::Null:
            out = Null{};
            return true;
        case PrimitiveType::String: {
            std::string v;
            if (!ReadString(v, "a String")) return false;
            out = std::move(v);
            return true;
        }
    }
    return Fail(start, "bad primitive type " + std::to_string(static_cast<int>(type)));
}

// Must run first, since it consumes the fixed 17 bytes at the start: the type byte and four Int32
// fields. The root id is stored at once but can be checked only when all objects are known, at the
// end of Run. The header id is read just to move past it.
bool Reader::ReadHeader() {
    uint8_t type = 0;
    if (!ReadLittle(type, "the header record")) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializationHeader)) {
        return Fail(0, "stream starts with " + Describe(type) + ", not a header record");
    }
    int32_t headerId = 0, major = 0, minor = 0;
    if (!ReadLittle(graph_.rootId_, "the header record") ||
        !ReadLittle(headerId, "the header record") || !ReadLittle(major, "the header record") ||
        !ReadLittle(minor, "the header record")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        // Offset 9 is where the major version starts: 1 type byte, 4 for the root id and 4 for the
        // header id come before it.
        return Fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                           " is not 1.0");
    }
    return true;
}

bool Reader::ReadLibrary(size_t start) {
    int32_t id = 0;
    std::string name;
    if (!ReadLittle(id, "a BinaryLibrary record") || !ReadString(name, "a library name")) {
        return false;
    }
    // emplace leaves an existing entry alone and reports false, so a second declaration of an id
    // is an error and not a silent replacement.
    if (!libraries_.emplace(id, std::move(name)).second) {
        return Fail(start, "library id " + std::to_string(id) + " is declared twice");
    }
    return true;
}

// Reads what follows the list of binary types for one member or array element. Just the primitive
// type is kept, as it decides how values are read. Class names and library ids are read to move
// pos_ past them and then dropped; the other types have nothing more to read.
bool Reader::ReadAdditionalInfo(MemberType& type) {
    switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadValueType(type.primitive, "member primitive type");
        case BinaryType::SystemClass: {
            std::string ignored;
            return ReadString(ignored, "a member's class name");
        }
        case BinaryType::Class: {
            std::string ignored;
            int32_t libraryId = 0;
            return ReadString(ignored, "a member's class name") &&
                   ReadLittle(libraryId, "a member's library id");
        }
        default:
            return true;
    }
}

// Reads the layout of a class record, up to but not including the member values. Records without
// type information leave each member as BinaryType::Object, so every value is then read as a full
// record. The object id is passed out and serves both as the instance's id and as the metadata id
// for later ClassWithId records.
bool Reader::ReadClassInfo(uint8_t recordType, ClassMetadata& metadata, ClassInfo& info,
                           int32_t& objectId) {
    const auto type = static_cast<RecordType>(recordType);
    const bool withTypes = type == RecordType::ClassWithMembersAndTypes ||
                           type == RecordType::SystemClassWithMembersAndTypes;
    const bool withLibrary =
        type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;
    int32_t count = 0;
    // Steps back to the record type byte, so the caller must have consumed that byte and nothing
    // after it.
    const size_t start = pos_ - 1;
    if (!ReadLittle(objectId, "a class record") || !ReadString(metadata.name, "a class name") ||
        !ReadCount(count, "member count")) {
        return false;
    }
    // Every member name takes at least its length byte.
    if (static_cast<size_t>(count) > Remaining()) {
        return Fail(pos_ - 4, "member count " + std::to_string(count) + " exceeds the " +
                                  std::to_string(Remaining()) + " bytes left");
    }
    // Pays for the two vectors sized below. The characters of the names are charged separately, by
    // ReadString.
    if (!Charge(sizeof(ClassMetadata) + sizeof(ClassInfo) +
                    static_cast<size_t>(count) * (sizeof(std::string) + sizeof(MemberType)),
                start)) {
        return false;
    }
    metadata.memberNames.resize(static_cast<size_t>(count));
    for (std::string& name : metadata.memberNames)
        if (!ReadString(name, "a member name")) return false;
    info.types.resize(static_cast<size_t>(count));
    if (withTypes) {
        // The stream lists the binary types of all members first and their additional data after
        // that, so two passes are needed. Reading both in one loop would take the next member's
        // type for additional data.
        for (MemberType& member : info.types) {
            const size_t at = pos_;
            uint8_t raw = 0;
            if (!ReadLittle(raw, "member types")) return false;
            if (raw > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail(at, "bad member binary type " + std::to_string(raw));
            }
            member.type = static_cast<BinaryType>(raw);
        }
        for (MemberType& member : info.types)
            if (!ReadAdditionalInfo(member)) return false;
    }
    if (withLibrary) {
        const size_t at = pos_;
        int32_t libraryId = 0;
        if (!ReadLittle(libraryId, "a class record's library id")) return false;
        const auto it = libraries_.find(libraryId);
        if (it == libraries_.end()) {
            return Fail(at, "class '" + metadata.name + "' names library id " +
                                std::to_string(libraryId) + ", which was not declared before");
        }
        // The metadata gets its own copy of the library name, so each class that names the library
        // pays for it again.
        if (!Charge(it->second.size(), at)) return false;
        metadata.library = it->second;
    }
    return true;
}

bool Reader::Spend(size_t values, size_t offset) {
    // Compares against what is left of the limit, since adding first could wrap. With a limit of
    // 100 and 90 already used, 10 more pass and 11 fail. Checking the count first also bounds the
    // multiplication by sizeof(Value) below.
    if (values > limits_.maxValues - values_) {
        return Fail(offset,
                    "stream claims more than " + std::to_string(limits_.maxValues) + " values");
    }
    values_ += values;
    return Charge(values * sizeof(Value), offset);
}

// Keeps the estimate of what the graph holds under the cap: every object, value, string and
// piece of metadata is charged before it is made.
bool Reader::Charge(size_t bytes, size_t offset) {
    if (bytes > maxMemory_ - memory_) {
        return Fail(offset, "stream would take more than " + std::to_string(maxMemory_) +
                                " bytes of memory to hold");
    }
    memory_ += bytes;
    return true;
}

// Registers a new, empty object and returns its position. The index is taken before the append, so
// the entry in byId_ and the position in objects_ agree. Each id may be defined once, whatever the
// kind of object, and negative ids are accepted.
bool Reader::AddObject(int32_t id, size_t offset, ObjectKind kind, size_t& index) {
    if (id == 0) return Fail(offset, "object id 0 is not allowed");
    // The object, its entry in the id index, and the frame it may take while it fills.
    if (!Charge(sizeof(Object) + 64 + sizeof(Frame), offset)) return false;
    index = graph_.objects_.size();
    if (!graph_.byId_.emplace(id, index).second) {
        return Fail(offset, "object id " + std::to_string(id) + " is defined twice");
    }
    Object& object = graph_.objects_.emplace_back();
    object.id = id;
    object.kind = kind;
    return true;
}

// Starts a class instance. Its layout comes from an earlier class for ClassWithId, or from the
// record itself otherwise. No member value is read here: a frame is pushed, and Run fills it
// through FillNextSlot after this returns.
bool Reader::ReadClass(uint8_t recordType, size_t start, Value& out) {
    int32_t objectId = 0;
    size_t infoIndex = kNoClass;
    if (static_cast<RecordType>(recordType) == RecordType::ClassWithId) {
        int32_t metadataId = 0;
        if (!ReadLittle(objectId, "a ClassWithId record") ||
            !ReadLittle(metadataId, "a ClassWithId record")) {
            return false;
        }
        const auto it = classById_.find(metadataId);
        if (it == classById_.end()) {
            return Fail(start, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                                   ", which is no class seen before");
        }
        infoIndex = it->second;
        // Each member value takes at least one byte.
        const ClassMetadata& metadata = *classes_[infoIndex].metadata;
        // A ClassWithId record is tiny but may reuse a layout with thousands of members, so the
        // claim is tested before the slots are made. Null runs are refused in classes, so no byte
        // can stand for several members.
        if (metadata.memberNames.size() > Remaining()) {
            return Fail(start, "class '" + metadata.name + "' needs " +
                                   std::to_string(metadata.memberNames.size()) +
                                   " member values but only " + std::to_string(Remaining()) +
                                   " bytes are left");
        }
    } else {
        auto metadata = std::make_unique<ClassMetadata>();
        ClassInfo info;
        if (!ReadClassInfo(recordType, *metadata, info, objectId)) return false;
        // The metadata lives in its own heap block, which the graph keeps after the reader is
        // gone. Moving the unique_ptr leaves the address unchanged, so the pointer taken here
        // stays good.
        info.metadata = metadata.get();
        graph_.classes_.push_back(std::move(metadata));
        infoIndex = classes_.size();
        classes_.push_back(std::move(info));
        classById_.emplace(objectId, infoIndex);
    }
    const ClassInfo& info = classes_[infoIndex];
    const size_t count = info.types.size();
    size_t index = 0;
    // An object without members still counts as a value, so empty objects cannot pile up free.
    if (!Spend(std::max<size_t>(count, 1), start) ||
        !AddObject(objectId, start, ObjectKind::Class, index)) {
        return false;
    }
    Object& object = graph_.objects_[index];
    object.metadata = info.metadata;
    // All slots exist from the start, so Store can assign members by position.
    object.values.resize(count);
    // An object without members gets no frame, as there is nothing to fill.
    if (count > 0) stack_.push_back(Frame{index, infoIndex, {}, count, 0});
    // The parent receives the id at once, before the members have been read.
    out = Reference{objectId};
    return true;
}

// Reads a whole primitive array in one go. The elements are bare values that cannot contain other
// objects, so no frame is needed.
bool Reader::ReadPrimitiveElements(size_t object, PrimitiveType type, size_t count, size_t start) {
    // Dividing the bytes left avoids the overflow that count * size could cause. With 10 bytes
    // left and Int32 elements, 10 / 4 = 2, so a count of 3 is refused.
    if (count > Remaining() / MinBytes(type)) {
        return Fail(start, "array of " + std::to_string(count) + " " +
                               std::string(PrimitiveTypeName(static_cast<uint8_t>(type))) +
                               " values cannot fit in the " + std::to_string(Remaining()) +
                               " bytes left");
    }
    if (!Spend(count, start)) return false;
    std::vector<Value>& elements = graph_.objects_[object].values;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Value value;
        if (!ReadPrimitive(type, value)) return false;
        elements.push_back(std::move(value));
    }
    return true;
}

// Reads the array header in either form, the general BinaryArray or the short single-dimension
// records, and reduces both to a list of lengths and one element type. Primitive elements are then
// read at once; others are left to a frame.
bool Reader::ReadArray(uint8_t recordType, size_t start, Value& out) {
    const auto type = static_cast<RecordType>(recordType);
    int32_t objectId = 0;
    if (!ReadLittle(objectId, "an array record")) return false;
    std::vector<int32_t> lengths, lowerBounds;
    MemberType element;
    if (type == RecordType::BinaryArray) {
        const size_t kindAt = pos_;
        uint8_t kind = 0;
        int32_t rank = 0;
        if (!ReadLittle(kind, "a BinaryArray record")) return false;
        if (kind > 5) return Fail(kindAt, "bad array kind " + std::to_string(kind));
        const size_t rankAt = pos_;
        if (!ReadCount(rank, "array rank")) return false;
        // Kinds 0 and 3 are one-dimensional and must have rank 1. Kinds 3 to 5 carry a lower bound
        // for each dimension after the lengths; bounds may be negative, so they are not read with
        // ReadCount.
        const bool single = kind == 0 || kind == 3;
        const bool offsets = kind >= 3;
        if (rank == 0 || (single && rank != 1)) {
            return Fail(rankAt, "array rank " + std::to_string(rank) + " does not suit its kind");
        }
        // Each dimension takes 4 bytes for its length and 4 more if it has a lower bound. With 12
        // bytes left, rank 3 passes without bounds, but with bounds the most is 12 / 8 = 1.
        if (static_cast<size_t>(rank) > Remaining() / (offsets ? 8 : 4)) {
            return Fail(rankAt, "array rank " + std::to_string(rank) + " runs past the end");
        }
        lengths.resize(static_cast<size_t>(rank));
        for (int32_t& length : lengths)
            if (!ReadCount(length, "array length")) return false;
        if (offsets) {
            lowerBounds.resize(static_cast<size_t>(rank));
            for (int32_t& bound : lowerBounds)
                if (!ReadLittle(bound, "array lower bound")) return false;
        }
        const size_t typeAt = pos_;
        uint8_t raw = 0;
        if (!ReadLittle(raw, "array element type")) return false;
        if (raw > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail(typeAt, "bad array element binary type " + std::to_string(raw));
        }
        element.type = static_cast<BinaryType>(raw);
        if (!ReadAdditionalInfo(element)) return false;
    } else {
        int32_t length = 0;
        if (!ReadCount(length, "array length")) return false;
        lengths.push_back(length);
        if (type == RecordType::ArraySinglePrimitive) {
            element.type = BinaryType::Primitive;
            if (!ReadValueType(element.primitive, "array element type")) return false;
        } else {
            element.type =
                type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }
    // Multiplies the lengths while keeping the product within maxValues. With a limit of 1000 and
    // lengths 50 and 30, count becomes 50, and then 50 > 1000 / 30 = 33 refuses the array before
    // 1500 is formed. A length of 0 skips the division and makes the whole count 0.
    size_t count = 1;
    for (int32_t length : lengths) {
        if (length != 0 && count > limits_.maxValues / static_cast<size_t>(length)) {
            return Fail(
                start, "array claims more than " + std::to_string(limits_.maxValues) + " elements");
        }
        count *= static_cast<size_t>(length);
    }
    size_t index = 0;
    if (!Charge((lengths.size() + lowerBounds.size()) * sizeof(int32_t), start) ||
        !AddObject(objectId, start, ObjectKind::Array, index)) {
        return false;
    }
    graph_.objects_[index].lengths = std::move(lengths);
    graph_.objects_[index].lowerBounds = std::move(lowerBounds);
    out = Reference{objectId};
    if (element.type == BinaryType::Primitive) {
        return ReadPrimitiveElements(index, element.primitive, count, start);
    }
    if (!Spend(count, start)) return false;
    // Null runs let a few bytes stand for many elements, so count may rightly exceed the bytes
    // left. The reserve is therefore capped, and the vector grows later if it has to.
    graph_.objects_[index].values.reserve(std::min(count, Remaining()));
    if (count > 0) stack_.push_back(Frame{index, kNoClass, element, count, 0});
    return true;
}

// Sends an object record to its reader and returns the value for the slot that holds it. Classes
// and arrays come back as a Reference, strings as the text itself. Callers must have checked the
// type with CreatesObject.
bool Reader::ReadObjectRecord(uint8_t recordType, size_t start, Value& out) {
    switch (static_cast<RecordType>(recordType)) {
        case RecordType::BinaryObjectString: {
            int32_t id = 0;
            std::string text;
            size_t index = 0;
            if (!ReadLittle(id, "a BinaryObjectString record") ||
                !ReadString(text, "a string value") || !Spend(1, start) ||
                !Charge(text.size(), start) || !AddObject(id, start, ObjectKind::String, index)) {
                return false;
            }
            graph_.objects_[index].text = text;
            out = std::move(text);
            return true;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadArray(recordType, start, out);
        default:
            return ReadClass(recordType, start, out);
    }
}

// Arrays append while class members are assigned by slot. Appending keeps the order because an
// array's frame does not resume until the nested object has been finished, and the nested object's
// value is stored before its own frame is worked on. Takes the frame by index because stack_ may
// have been reallocated since the caller looked at it.
void Reader::Store(size_t frame, size_t slot, Value value) {
    Object& object = graph_.objects_[stack_[frame].object];
    if (stack_[frame].classInfo == kNoClass) {
        object.values.push_back(std::move(value));
    } else {
        object.values[slot] = std::move(value);
    }
}

// Does one step for the innermost unfinished object: pops it if it is full, or reads one value,
// one null run or one library declaration. Run calls it again until the stack is empty. The stack
// must not be empty on entry.
bool Reader::FillNextSlot() {
    const size_t frame = stack_.size() - 1;
    Frame& top = stack_[frame];
    if (top.next == top.count) {
        stack_.pop_back();
        return true;
    }
    const size_t slot = top.next;
    const bool isArray = top.classInfo == kNoClass;
    // Only Primitive changes how the slot is read, as such values have no record byte. For other
    // declared types the leading byte of the record decides.
    const MemberType type = isArray ? top.element : classes_[top.classInfo].types[slot];
    if (type.type == BinaryType::Primitive) {
        Value value;
        if (!ReadPrimitive(type.primitive, value)) return false;
        ++top.next;
        Store(frame, slot, std::move(value));
        return true;
    }

    const size_t start = pos_;
    uint8_t recordType = 0;
    if (!ReadLittle(recordType, "a member value record")) return false;
    switch (static_cast<RecordType>(recordType)) {
        case RecordType::BinaryLibrary:
            // Declares a library for the record that follows; the slot is still open.
            return ReadLibrary(start);
        case RecordType::ObjectNull:
            ++top.next;
            Store(frame, slot, Null{});
            return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (!isArray) return Fail(start, Describe(recordType) + " outside an array");
            int32_t run = 0;
            if (static_cast<RecordType>(recordType) == RecordType::ObjectNullMultiple256) {
                uint8_t small = 0;
                if (!ReadLittle(small, "a null run")) return false;
                run = small;
            } else if (!ReadCount(run, "null run length")) {
                return false;
            }
            // With 10 elements and next at 4, six are left: a run of 5 moves next to 9, while a
            // run of 7 is refused. A run of 0 is refused too, as it would fill nothing.
            const size_t left = top.count - top.next;
            if (run == 0 || static_cast<size_t>(run) > left) {
                return Fail(start, "run of " + std::to_string(run) + " nulls does not fit the " +
                                       std::to_string(left) + " elements left");
            }
            top.next += static_cast<size_t>(run);
            for (int32_t i = 0; i < run; ++i) Store(frame, slot, Null{});
            return true;
        }
        case RecordType::MemberReference: {
            int32_t id = 0;
            if (!ReadLittle(id, "a MemberReference record")) return false;
            if (!Charge(sizeof(PendingReference), start)) return false;
            // The target may come later in the stream, so the id is stored unchecked and noted
            // here for the test at the end of Run.
            references_.push_back({id, start});
            ++top.next;
            Store(frame, slot, Reference{id});
            return true;
        }
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType primitive{};
            Value value;
            if (!ReadValueType(primitive, "primitive type") || !ReadPrimitive(primitive, value)) {
                return false;
            }
            ++top.next;
            Store(frame, slot, std::move(value));
            return true;
        }
        default:
            break;
    }
    if (!CreatesObject(recordType)) {
        if (recordType == static_cast<uint8_t>(RecordType::MessageEnd)) {
            return Fail(start, "MessageEnd before object " +
                                   std::to_string(graph_.objects_[top.object].id) +
                                   " has all its values");
        }
        return Fail(start, Describe(recordType) + " cannot be a member value");
    }
    // Reading the record may push its own frame and grow the object list, so the slot is
    // claimed first and filled by index afterwards.
    ++top.next;
    Value value;
    if (!ReadObjectRecord(recordType, start, value)) return false;
    Store(frame, slot, std::move(value));
    return true;
}

bool Reader::Run() {
    if (!ReadHeader()) return false;
    for (;;) {
        // Unfinished objects take precedence: while a frame is open, the next bytes belong to its
        // slots and must not be read as a top-level record.
        if (!stack_.empty()) {
            if (!FillNextSlot()) return false;
            continue;
        }
        const size_t start = pos_;
        uint8_t recordType = 0;
        if (!ReadLittle(recordType, "a record type (no MessageEnd)")) return false;
        if (recordType == static_cast<uint8_t>(RecordType::MessageEnd)) break;
        if (recordType == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary(start)) return false;
            continue;
        }
        if (!CreatesObject(recordType)) {
            return Fail(start, Describe(recordType) + " cannot stand outside an object");
        }
        // Nothing holds a top-level object, so the returned value is dropped. The object itself
        // has been added to the graph and can be found by its id.
        Value ignored;
        if (!ReadObjectRecord(recordType, start, ignored)) return false;
    }
    if (Remaining() != 0) {
        return Fail(pos_, std::to_string(Remaining()) + " bytes follow MessageEnd");
    }
    // Every object has been read by now, so an id that is still missing is a real error. Forward
    // references and cycles pass this test.
    for (const PendingReference& reference : references_) {
        if (graph_.Find(reference.id) == nullptr) {
            return Fail(reference.offset, "reference to object id " + std::to_string(reference.id) +
                                              ", which the stream never defines");
        }
    }
    if (graph_.root() == nullptr) {
        // Offset 1 is the root id field, right after the header's type byte.
        return Fail(1, "root object id " + std::to_string(graph_.rootId_) + " is never defined");
    }
    return true;
}

// Entry point. The graph is filled in place and returned only if the whole stream was read; on
// failure the caller gets the error text and the partly filled graph is discarded.
Result<Graph> Read(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    Graph graph;
    ReadLimits effective = limits;
    // A maxMemory of 0 asks for a cap that grows with the input size, not for a cap of zero. The
    // limits are copied first because the caller's are const.
    if (effective.maxMemory == 0) {
        effective.maxMemory = ReadLimits::kMemoryPerByte * bytes.size() + ReadLimits::kMemorySlack;
    }
    Reader reader(bytes, effective, graph);
    if (!reader.Run()) return platform::Fail(reader.error());
    return graph;
}

}  // namespace platform::nrbf

// Writes the one shape the game stores: a class record whose members are all primitives.

#include "platform/core/StdCompat.h"
#include "platform/services/MsNrbf.h"

namespace platform::nrbf {

namespace {

void PutByte(std::vector<uint8_t>& out, uint8_t byte) {
    out.push_back(byte);
}

// Emits the low byte first whatever the host's byte order. T must be an integer type, since
// make_unsigned_t rejects float and double.
template <class T>
void PutLittle(std::vector<uint8_t>& out, T value) {
    // Going through the unsigned type keeps the bit pattern, so int32_t -1 becomes FF FF FF FF and
    // 258 becomes 02 01 00 00.
    const auto raw = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(raw >> (8 * i)));
}

// Prefixes the text with its length in bytes, not characters. The length goes out seven bits at a
// time, lowest group first, with the high bit set while more groups follow: 300 gives AC 02. Empty
// text is a single 0 byte.
void PutString(std::vector<uint8_t>& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

// Writes one code point as UTF-8 with no length prefix, because the lead byte already tells a
// reader how many bytes follow. U+20AC takes the three-byte branch and gives E2 82 AC.
void PutChar(std::vector<uint8_t>& out, char32_t code) {
    if (code < 0x80) {
        PutByte(out, static_cast<uint8_t>(code));
    } else if (code < 0x800) {
        PutByte(out, static_cast<uint8_t>(0xC0 | (code >> 6)));
        PutByte(out, static_cast<uint8_t>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        PutByte(out, static_cast<uint8_t>(0xE0 | (code >> 12)));
        PutByte(out, static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        PutByte(out, static_cast<uint8_t>(0x80 | (code & 0x3F)));
    } else {
        PutByte(out, static_cast<uint8_t>(0xF0 | (code >> 18)));
        PutByte(out, static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
        PutByte(out, static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        PutByte(out, static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
}

// The primitive type a value is written as, or 0 when it is not a primitive.
uint8_t PrimitiveOf(const Value& value) {
    // These codes go into the stream as they are, so they are part of the format and cannot be
    // renumbered. Each must agree with the bytes PutValue emits for the same alternative, or a
    // reader would lose its place in the values.
    struct Visitor {
        uint8_t operator()(const Null&) const { return 0; }
        uint8_t operator()(bool) const { return 1; }
        uint8_t operator()(uint8_t) const { return 2; }
        uint8_t operator()(int8_t) const { return 10; }
        uint8_t operator()(const Char&) const { return 3; }
        uint8_t operator()(int16_t) const { return 7; }
        uint8_t operator()(uint16_t) const { return 14; }
        uint8_t operator()(int32_t) const { return 8; }
        uint8_t operator()(uint32_t) const { return 15; }
        uint8_t operator()(int64_t) const { return 9; }
        uint8_t operator()(uint64_t) const { return 16; }
        uint8_t operator()(float) const { return 11; }
        uint8_t operator()(double) const { return 6; }
        uint8_t operator()(const Decimal&) const { return 5; }
        uint8_t operator()(const TimeSpan&) const { return 12; }
        uint8_t operator()(const DateTime&) const { return 13; }
        uint8_t operator()(const std::string&) const { return 0; }
        uint8_t operator()(const Reference&) const { return 0; }
    };
    return std::visit(Visitor{}, value);
}

// Appends the bare value with no type tag; its type was announced earlier by the PrimitiveOf byte.
void PutValue(std::vector<uint8_t>& out, const Value& value) {
    struct Visitor {
        std::vector<uint8_t>& out;
        // The alternatives that write nothing here are those PrimitiveOf maps to 0. Write turns
        // them away first, so they never leave a gap among the values.
        void operator()(const Null&) const {}
        void operator()(bool v) const { PutByte(out, v ? 1 : 0); }
        void operator()(uint8_t v) const { PutByte(out, v); }
        void operator()(int8_t v) const { PutLittle(out, v); }
        void operator()(const Char& v) const { PutChar(out, v.code); }
        void operator()(int16_t v) const { PutLittle(out, v); }
        void operator()(uint16_t v) const { PutLittle(out, v); }
        void operator()(int32_t v) const { PutLittle(out, v); }
        void operator()(uint32_t v) const { PutLittle(out, v); }
        void operator()(int64_t v) const { PutLittle(out, v); }
        void operator()(uint64_t v) const { PutLittle(out, v); }
        // The bits are reinterpreted, not converted: 1.0f is 0x3F800000 and goes out as 00 00 80
        // 3F.
        void operator()(float v) const { PutLittle(out, std::bit_cast<uint32_t>(v)); }
        void operator()(double v) const { PutLittle(out, std::bit_cast<uint64_t>(v)); }
        // A decimal travels as length-prefixed text, unlike the fixed-width numbers around it.
        void operator()(const Decimal& v) const { PutString(out, v.text); }
        void operator()(const TimeSpan& v) const { PutLittle(out, v.ticks); }
        void operator()(const DateTime& v) const { PutLittle(out, v.raw); }
        void operator()(const std::string&) const {}
        void operator()(const Reference&) const {}
    };
    std::visit(Visitor{out}, value);
}

}  // namespace

Result<std::vector<uint8_t>> Write(const ClassRecord& record) {
    // Checks every member before producing a byte, so a refusal names the first unsuitable member
    // and no partial stream exists. A record without members passes.
    for (const Member& member : record.members) {
        if (PrimitiveOf(member.value) == 0) {
            return Fail("cannot write member '" + member.name + "' of class '" + record.className +
                        "': only primitive values can be written");
        }
    }
    std::vector<uint8_t> out;
    // The header names this id as the root and the class record carries it, so both must use the
    // same constant.
    constexpr int32_t kRootId = 1;
    constexpr int32_t kLibraryId = 2;
    // An empty library name selects the system class form, which has neither a library record nor
    // a library id after the types.
    const bool system = record.libraryName.empty();

    PutByte(out, static_cast<uint8_t>(RecordType::SerializationHeader));
    PutLittle(out, kRootId);
    PutLittle(out, int32_t{-1});
    PutLittle(out, int32_t{1});
    PutLittle(out, int32_t{0});
    // The library record precedes the class record that refers to it by kLibraryId.
    if (!system) {
        PutByte(out, static_cast<uint8_t>(RecordType::BinaryLibrary));
        PutLittle(out, kLibraryId);
        PutString(out, record.libraryName);
    }
    PutByte(out, static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                             : RecordType::ClassWithMembersAndTypes));
    PutLittle(out, kRootId);
    PutString(out, record.className);
    // From here the names, type kinds, primitive codes and values are parallel lists matched by
    // position, so every loop must walk members in the same order. For an int32_t 7 and a true,
    // the codes are 08 01 and the values 07 00 00 00 01.
    PutLittle(out, static_cast<int32_t>(record.members.size()));
    for (const Member& member : record.members) PutString(out, member.name);
    for (size_t i = 0; i < record.members.size(); ++i)
        PutByte(out, static_cast<uint8_t>(BinaryType::Primitive));
    for (const Member& member : record.members) PutByte(out, PrimitiveOf(member.value));
    // The library id belongs between the type lists and the first value; moving it would shift
    // everything a reader takes as values.
    if (!system) PutLittle(out, kLibraryId);
    for (const Member& member : record.members) PutValue(out, member.value);
    PutByte(out, static_cast<uint8_t>(RecordType::MessageEnd));
    return out;
}

}  // namespace platform::nrbf

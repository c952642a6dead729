/*
 * Tests the reader and writer of the .NET binary serialization format (MS-NRBF). A small builder
 * assembles streams record by record; the reader turns them into a graph of objects whose slots
 * hold plain values or references, which the tests resolve and compare. Malformed streams must be
 * refused with an error that begins with the byte offset of the trouble, so many expectations rest
 * on counting bytes after the 17-byte header. Writer tests read their output back through the same
 * reader and also look at chosen bytes directly, so that a mistake shared by both sides can still
 * show.
 */
#include "platform/services/MsNrbf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace platform::nrbf {
namespace {

// Builds streams by hand, byte by byte, so the tests do not lean on the writer.
struct Stream {
    // The appending methods return the same object, so a chain of calls writes its bytes from left
    // to right.
    std::vector<uint8_t> bytes;

    Stream& U8(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // The cast to the unsigned type of the same width keeps the two's complement bits: -300
    // becomes 0xFED4 and is written as D4 FE.
    Stream& I16(int16_t v) { return Le(static_cast<uint16_t>(v), 2); }
    Stream& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    Stream& I64(int64_t v) { return Le(static_cast<uint64_t>(v), 8); }
    Stream& F32(float v) { return Le(std::bit_cast<uint32_t>(v), 4); }
    Stream& F64(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }
    // Writes the low n bytes of v, lowest first, whatever the byte order of the machine running
    // the test.
    Stream& Le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Writes the length in groups of seven bits, lowest first, with the top bit set on all but the
    // last byte, then the raw characters. A length of 300 gives AC 02: the cast keeps the low byte
    // of 300 | 0x80, and 300 >> 7 is 2.
    Stream& Str(std::string_view s) {
        size_t n = s.size();
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Takes 17 bytes: the record type, then root id, header id, major version 1 and minor version
    // 0 at four bytes each. The first record after it therefore starts at offset 17.
    Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Stream& End() { return U8(11); }
    // SystemClassWithMembersAndTypes with every member a primitive of the given types.
    Stream& PrimitiveClass(int32_t id, std::string_view name,
                           const std::vector<std::string>& members,
                           const std::vector<uint8_t>& types) {
        // Names come first, then one zero byte per member (binary type Primitive), then the
        // primitive type codes. members and types must have equal lengths, since the count is
        // taken from members alone; the values are left for the caller to append.
        U8(4).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Str(m);
        for (size_t i = 0; i < types.size(); ++i) U8(0);
        for (uint8_t t : types) U8(t);
        return *this;
    }
};

// Reads a stream that is expected to be valid. A failure is recorded with the reader's message and
// an empty Graph is returned, so the calling test carries on.
Graph ReadOk(const std::vector<uint8_t>& bytes) {
    Result<Graph> graph = Read(bytes);
    EXPECT_TRUE(graph) << graph.error();
    return graph ? std::move(*graph) : Graph{};
}

TEST(MsNrbfReader, EveryPrimitiveType) {
    const std::vector<std::string> names = {"b",  "u8", "ch", "dec", "d",   "i16", "i32", "i64",
                                            "s8", "f",  "ts", "dt",  "u16", "u32", "u64"};
    Stream s;
    // The codes skip 4, which the format leaves unused, and stop before 17 (Null) and 18 (String),
    // which are not value types.
    s.Header().PrimitiveClass(1, "Sys.All", names,
                              {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // E2 82 AC is the UTF-8 form of U+20AC, showing that a Char takes a varying number of bytes; a
    // Decimal is stored as length-prefixed text.
    s.U8(1).U8(200).U8(0xE2).U8(0x82).U8(0xAC).Str("-12.50").F64(-2.5).I16(-300).I32(-70000);
    // 0xFE read as a signed byte is -2. The TimeSpan counts ticks of 100 nanoseconds, so
    // 36000000000 is one hour.
    s.I64(-5000000000LL).U8(0xFE).F32(1.5f).I64(36000000000LL).I64((1LL << 62) | 12345);
    s.Le(65000, 2).Le(4000000000u, 4).Le(~0ull, 8).End();

    const Graph graph = ReadOk(s.bytes);
    const Object* root = graph.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->className(), "Sys.All");
    EXPECT_EQ(root->libraryName(), "");
    // The literals carry exact types, so a number decoded with the right value but as the wrong
    // type does not compare equal.
    const std::vector<Value> expected = {true,
                                         uint8_t{200},
                                         Char{0x20AC},
                                         Decimal{"-12.50"},
                                         -2.5,
                                         int16_t{-300},
                                         int32_t{-70000},
                                         int64_t{-5000000000LL},
                                         int8_t{-2},
                                         1.5f,
                                         TimeSpan{36000000000},
                                         DateTime{(1ull << 62) | 12345},
                                         uint16_t{65000},
                                         uint32_t{4000000000u},
                                         uint64_t{~0ull}};
    ASSERT_EQ(root->memberCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(root->memberName(i), names[i]);
        EXPECT_EQ(root->values[i], expected[i]) << names[i];
    }
    // The top two bits of the 64 hold the kind and the other 62 the ticks, so (1 << 62) | 12345
    // splits into 1 and 12345.
    EXPECT_EQ(std::get<DateTime>(root->values[11]).kind(), 1);
    EXPECT_EQ(std::get<DateTime>(root->values[11]).ticks(), 12345);
}

TEST(MsNrbfReader, RecordsInMemberSlots) {
    // ClassWithMembers carries no types: every value is a record of its own.
    Stream s;
    s.Header().Library(2, "Game, Version=1.0.0.0");
    s.U8(3).I32(1).Str("Game.Box").I32(6);
    for (auto n : {"prim", "text", "none", "later", "inner", "again"}) s.Str(n);
    // The library id follows the member names in this record and ties the class to library 2,
    // declared just before it.
    s.I32(2);
    s.U8(8).U8(8).I32(42);     // MemberPrimitiveTyped Int32
    s.U8(6).I32(3).Str("hi");  // BinaryObjectString
    s.U8(10);                  // ObjectNull
    s.U8(9).I32(4);            // MemberReference to a later object
    // The library record stands in front of the value for "inner" without using up a slot. The
    // class after it lists one Boolean member, then library id 5, then the value false.
    s.Library(5, "Other").U8(5).I32(6).Str("Other.Inner").I32(1).Str("x").U8(0).U8(1).I32(5).U8(0);
    // Object 7 takes its class name, library, member names and types from object 6, so only its
    // value byte follows the two ids.
    s.U8(1).I32(7).I32(6).U8(1);  // ClassWithId reusing Other.Inner
    // The root has all six values by now, so this string stands at the top level. It gives the
    // reference to id 4 in "later" something to resolve to.
    s.U8(6).I32(4).Str("defined afterwards").End();

    const Graph graph = ReadOk(s.bytes);
    const Object& root = *graph.root();
    EXPECT_EQ(root.libraryName(), "Game, Version=1.0.0.0");
    EXPECT_EQ(*root.Find("prim"), Value(int32_t{42}));
    EXPECT_EQ(*root.Find("text"), Value(std::string("hi")));
    EXPECT_EQ(*root.Find("none"), Value(Null{}));
    ASSERT_NE(graph.Resolve(*root.Find("later")), nullptr);
    EXPECT_EQ(graph.Resolve(*root.Find("later"))->text, "defined afterwards");
    const Object* inner = graph.Resolve(*root.Find("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->className(), "Other.Inner");
    EXPECT_EQ(inner->libraryName(), "Other");
    EXPECT_EQ(*inner->Find("x"), Value(false));
    const Object* again = graph.Resolve(*root.Find("again"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->className(), "Other.Inner");
    EXPECT_EQ(*again->Find("x"), Value(true));
    // An inline string is both the slot's value and an object under its own id, because later
    // references may name it.
    EXPECT_EQ(graph.Find(3)->text, "hi");
}

TEST(MsNrbfReader, Arrays) {
    Stream s;
    s.Header(1).U8(16).I32(1).I32(9);                   // ArraySingleObject of 9
    s.U8(15).I32(2).I32(3).U8(8).I32(1).I32(2).I32(3);  // [0] Int32[3]
    s.U8(17).I32(3).I32(5);                             // [1] String[5]
    // The five slots are filled by a string, one null, a run of two nulls with a one-byte count,
    // and a reference back to the string.
    s.U8(6).I32(4).Str("a").U8(10).U8(13).U8(2).U8(9).I32(4);
    s.U8(14).I32(3);                                                  // [2..4] three nulls
    s.U8(7).I32(5).U8(0).I32(1).I32(2).U8(0).U8(6).F64(0.5).F64(-1);  // [5] BinaryArray double[2]
    // Array kind 2 is rectangular: rank 2, lengths 2 and 2, then four Int16 values in a single
    // run.
    s.U8(7).I32(6).U8(2).I32(2).I32(2).I32(2).U8(0).U8(7).I16(1).I16(2).I16(3).I16(4);  // [6]
    // Array kind 3 is single-dimensional with a lower bound, here 10, written after the length and
    // before the element type.
    s.U8(7).I32(7).U8(3).I32(1).I32(1).I32(10).U8(1).U8(6).I32(8).Str("z");  // [7] offset
    s.U8(9).I32(1);                                                          // [8] the array itself
    s.End();

    const Graph graph = ReadOk(s.bytes);
    const Object& root = *graph.root();
    ASSERT_EQ(root.kind, ObjectKind::Array);
    ASSERT_EQ(root.values.size(), 9u);
    EXPECT_EQ(graph.Resolve(root.values[0])->values,
              (std::vector<Value>{int32_t{1}, int32_t{2}, int32_t{3}}));
    const Object& strings = *graph.Resolve(root.values[1]);
    // The reference stays a Reference in the slot and is not replaced by "a"; only Resolve follows
    // it.
    EXPECT_EQ(strings.values,
              (std::vector<Value>{std::string("a"), Null{}, Null{}, Null{}, Reference{4}}));
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(root.values[i], Value(Null{}));
    EXPECT_EQ(graph.Resolve(root.values[5])->values, (std::vector<Value>{0.5, -1.0}));
    const Object& grid = *graph.Resolve(root.values[6]);
    EXPECT_EQ(grid.lengths, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(grid.values.size(), 4u);
    const Object& offset = *graph.Resolve(root.values[7]);
    EXPECT_EQ(offset.lowerBounds, (std::vector<int32_t>{10}));
    EXPECT_EQ(offset.values, (std::vector<Value>{std::string("z")}));
    EXPECT_EQ(graph.Resolve(root.values[8]), &root);
}

TEST(MsNrbfReader, CyclesAndDeepNestingNeedNoRecursion) {
    Stream cycle;
    // Neither class lists member types, so their slots hold whole records. Node's "next" contains
    // all of Node2, whose own slots point back to 1 and to itself.
    cycle.Header().U8(2).I32(1).Str("Node").I32(2).Str("next").Str("self");
    cycle.U8(2).I32(2).Str("Node2").I32(2).Str("next").Str("self").U8(9).I32(1).U8(9).I32(2);
    // Node2 is complete here, so this reference fills the slot still open in the outer object,
    // Node's "self".
    cycle.U8(9).I32(1).End();
    const Graph graph = ReadOk(cycle.bytes);
    const Object* other = graph.Resolve(*graph.root()->Find("next"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(graph.Resolve(*other->Find("next")), graph.root());
    EXPECT_EQ(graph.Resolve(*graph.root()->Find("self")), graph.root());

    // Two hundred thousand arrays, each the only element of the one before.
    constexpr int kDepth = 200000;
    Stream deep;
    deep.Header();
    // All arrays but the last claim one element, so the next array record becomes that element;
    // the last has length 0 and closes the whole chain. A reader that called itself for each level
    // could exhaust the stack.
    for (int i = 1; i <= kDepth; ++i) deep.U8(16).I32(i).I32(i == kDepth ? 0 : 1);
    deep.End();
    const Graph nested = ReadOk(deep.bytes);
    EXPECT_EQ(nested.objects().size(), static_cast<size_t>(kDepth));
}

// One bad stream, with a name for failure messages and the start of the error it must produce.
struct Malformed {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;  // the error starts with this ("offset N: ...")
};

std::vector<Malformed> MalformedStreams() {
    // The deduced return type is Stream, so the lambda copies the builder out. Returning the
    // reference that Header gives would leave it pointing at a destroyed temporary.
    const auto h = [] { return Stream().Header(); };
    // Offsets name either the field at fault or the start of the record. A string record for "s"
    // takes 1 + 4 + 1 + 1 bytes, so what follows it is at 17 + 7 = 24; an object array record
    // takes 9 bytes, putting its first element at 26. Most cases have a single fault, since the
    // reader reports one error and an earlier fault would hide the intended one.
    return {
        {"empty", {}, "offset 0: stream ends inside the header"},
        {"no header", Stream().U8(12).I32(2).Str("x").bytes, "offset 0: stream starts with"},
        {"version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes,
         "offset 9: format version 2.0"},
        {"bad record type", h().U8(99).bytes, "offset 17: unknown record type (99)"},
        {"method call", h().U8(21).bytes, "offset 17: MethodCall (21) cannot stand outside"},
        {"reference at top", h().U8(9).I32(1).bytes, "offset 17: MemberReference"},
        {"no MessageEnd", h().U8(6).I32(1).Str("s").bytes, "offset 24: stream ends inside"},
        {"trailing bytes", h().U8(6).I32(1).Str("s").End().U8(0).bytes,
         "offset 25: 1 bytes follow MessageEnd"},
        {"length over 5 bytes", h().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x81).bytes,
         "offset 22: length of a string value runs past 5 bytes"},
        {"length over int32", h().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).bytes,
         "offset 22: length of a string value exceeds"},
        {"length past end", h().U8(6).I32(1).U8(100).U8('a').bytes,
         "offset 22: length 100 of a string value runs past the end"},
        {"negative count", h().U8(4).I32(1).Str("C").I32(-1).bytes,
         "offset 24: member count -1 is negative"},
        {"count past end", h().U8(4).I32(1).Str("C").I32(1000000000).bytes,
         "offset 24: member count 1000000000 exceeds"},
        {"bad binary type", h().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).bytes,
         "offset 30: bad member binary type 9"},
        {"bad primitive type", h().U8(4).I32(1).Str("C").I32(1).Str("m").U8(0).U8(4).bytes,
         "offset 31: member primitive type 4"},
        {"string as primitive", h().U8(4).I32(1).Str("C").I32(1).Str("m").U8(0).U8(18).bytes,
         "offset 31: member primitive type 18 (String) is not a primitive value type"},
        {"bad boolean", h().PrimitiveClass(1, "C", {"m"}, {1}).U8(2).End().bytes,
         "offset 32: Boolean byte 2"},
        {"bad char", h().PrimitiveClass(1, "C", {"m"}, {3}).U8(0xC0).U8(0x80).End().bytes,
         "offset 32: Char is not valid UTF-8"},
        {"object id 0", h().U8(6).I32(0).Str("s").End().bytes, "offset 17: object id 0"},
        {"duplicate id", h().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End().bytes,
         "offset 24: object id 1 is defined twice"},
        {"duplicate library", h().Library(2, "a").Library(2, "b").End().bytes,
         "offset 24: library id 2 is declared twice"},
        {"unknown library", h().U8(3).I32(1).Str("C").I32(0).I32(7).End().bytes,
         "offset 28: class 'C' names library id 7"},
        {"missing reference", h().U8(16).I32(1).I32(1).U8(9).I32(5).End().bytes,
         "offset 26: reference to object id 5, which the stream never defines"},
        {"missing root", Stream().Header(3).U8(6).I32(1).Str("s").End().bytes,
         "offset 1: root object id 3 is never defined"},
        {"unknown metadata", h().U8(1).I32(2).I32(9).End().bytes,
         "offset 17: ClassWithId refers to metadata id 9"},
        {"null run in class", h().U8(2).I32(1).Str("C").I32(1).Str("m").U8(13).U8(1).End().bytes,
         "offset 30: ObjectNullMultiple256 (13) outside an array"},
        {"null run overruns", h().U8(16).I32(1).I32(2).U8(13).U8(3).End().bytes,
         "offset 26: run of 3 nulls does not fit the 2 elements left"},
        {"empty null run", h().U8(16).I32(1).I32(2).U8(14).I32(0).End().bytes,
         "offset 26: run of 0 nulls"},
        {"negative array length", h().U8(16).I32(1).I32(-5).bytes,
         "offset 22: array length -5 is negative"},
        {"primitive array past end", h().U8(15).I32(1).I32(1000).U8(8).End().bytes,
         "offset 17: array of 1000 Int32 values cannot fit"},
        {"null array of 2^31-1", h().U8(16).I32(1).I32(INT32_MAX).U8(14).I32(INT32_MAX).End().bytes,
         "offset 17: array claims more than"},
        {"rectangular product",
         h().U8(7).I32(1).U8(2).I32(2).I32(INT32_MAX).I32(INT32_MAX).U8(0).U8(8).bytes,
         "offset 17: array claims more than"},
        {"bad array kind", h().U8(7).I32(1).U8(6).bytes, "offset 22: bad array kind 6"},
        {"single with rank 2", h().U8(7).I32(1).U8(0).I32(2).bytes,
         "offset 23: array rank 2 does not suit its kind"},
        {"end inside object", h().U8(16).I32(1).I32(1).End().bytes,
         "offset 26: MessageEnd before object 1 has all its values"},
        {"header in slot", h().U8(16).I32(1).I32(1).U8(0).bytes,
         "offset 26: SerializationHeaderRecord (0) cannot be a member value"},
    };
}

TEST(MsNrbfReader, RejectsMalformedStreamsNamingTheOffset) {
    for (const Malformed& c : MalformedStreams()) {
        const Result<Graph> graph = Read(c.bytes);
        ASSERT_FALSE(graph) << c.name;
        // rfind with position 0 can match only at the very start, so the offset must be the first
        // thing in the message.
        EXPECT_EQ(graph.error().rfind(c.expected, 0), 0u) << c.name << ": " << graph.error();
    }
    // Runs of nulls claim many values for few bytes; the limit counts across the stream.
    Stream twoArrays;
    // Each array claims two values. The first stays within the limit of 3; the second, starting at
    // 17 + 9 + 2 = 28, brings the total to 4 and is refused there.
    twoArrays.Header().U8(16).I32(1).I32(2).U8(13).U8(2).U8(16).I32(2).I32(2).U8(13).U8(2);
    const Result<Graph> overLimit = Read(twoArrays.End().bytes, ReadLimits{3});
    ASSERT_FALSE(overLimit);
    EXPECT_EQ(overLimit.error(), "offset 28: stream claims more than 3 values");
}

// Every prefix of a valid stream is cut short somewhere, and random damage makes anything at
// all; none may crash or read out of bounds (run under the sanitizers to see the latter).
TEST(MsNrbfReader, SurvivesTruncationAndDamage) {
    Stream s;
    // Declares a class of four members typed as primitive, string, string array and class, so that
    // cuts and damage reach many kinds of field.
    s.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(4).Str("a").Str("b").Str("c").Str("d");
    // The extra type data comes after all four type bytes: Int32 for "a", and a class name with
    // its library id for "d". The last number is the library of "C" itself.
    s.U8(0).U8(1).U8(6).U8(4).U8(8).Str("X").I32(2).I32(2);
    s.I32(7).U8(6).I32(3).Str("txt").U8(16).I32(4).I32(3).U8(13).U8(2).U8(9).I32(1);
    // The fourth slot holds an object that reuses the layout of object 1: the Int32 value 1, then
    // a null for each of the other three members.
    s.U8(1).I32(5).I32(1).I32(1).U8(10).U8(10).U8(10).End();
    // Confirms that the undamaged stream is valid; otherwise the loop below would pass whatever
    // the cuts did.
    ReadOk(s.bytes);

    // Stops one short of the full length, so the longest prefix lacks only the MessageEnd byte and
    // must still be refused.
    for (size_t length = 0; length < s.bytes.size(); ++length) {
        const std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.begin() + length);
        const Result<Graph> graph = Read(cut);
        ASSERT_FALSE(graph) << "length " << length;
        EXPECT_EQ(graph.error().rfind("offset ", 0), 0u) << graph.error();
    }
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // variant comes up again on the next run.
    std::mt19937 random(1234);
    for (int variant = 0; variant < 20000; ++variant) {
        std::vector<uint8_t> damaged = s.bytes;
        // One to four bytes are overwritten. A position may repeat or receive the value it already
        // had, and some changes leave a valid stream, so both outcomes are accepted below.
        const int hits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < hits; ++i) {
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        }
        const Result<Graph> graph = Read(damaged);
        if (graph) {
            EXPECT_NE(graph->root(), nullptr);
        } else {
            EXPECT_EQ(graph.error().rfind("offset ", 0), 0u) << graph.error();
        }
    }
}

TEST(MsNrbfWriter, WritesOneClassThatReadsBack) {
    // A NaN with extra bits set shows whether the float is carried bit for bit or is altered by a
    // conversion on the way.
    const float nanWithPayload = std::bit_cast<float>(0x7FC12345u);
    ClassRecord record{"Demo.Thing",
                       "Demo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                       {{"i", int32_t{-7}},
                        {"f", nanWithPayload},
                        {"b", true},
                        {"c", Char{0x1F600}},
                        {"u", uint64_t{1} << 63},
                        {"d", Decimal{"3.25"}}}};
    Result<std::vector<uint8_t>> bytes = Write(record);
    ASSERT_TRUE(bytes) << bytes.error();
    const Graph graph = ReadOk(*bytes);
    const Object& root = *graph.root();
    EXPECT_EQ(root.className(), record.className);
    EXPECT_EQ(root.libraryName(), record.libraryName);
    ASSERT_EQ(root.memberCount(), record.members.size());
    for (size_t i = 0; i < 6; ++i) {
        // A NaN is unequal even to itself, so this member is left out here and its bits are
        // compared after the loop.
        if (i == 1) continue;
        EXPECT_EQ(root.values[i], record.members[i].value) << root.memberName(i);
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(std::get<float>(root.values[1])), 0x7FC12345u);

    record.libraryName.clear();
    bytes = Write(record);
    ASSERT_TRUE(bytes) << bytes.error();
    // Byte 17 is the first after the header. Type 4 is a class record with member types and no
    // library id; with a library, the library's own record has to be declared before the class can
    // name it.
    EXPECT_EQ((*bytes)[17], 4);  // a system class: no library record
    EXPECT_EQ(ReadOk(*bytes).root()->libraryName(), "");

    // The writer handles primitive members only, so a string must make the whole write fail with
    // an error that names the member.
    record.members.push_back({"s", std::string("text")});
    bytes = Write(record);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().find("member 's'"), std::string::npos) << bytes.error();
}

// Lengths are written seven bits a byte, low bits first, the top bit saying another follows;
// each boundary is where a wrong comparison would show.
TEST(MsNrbfWriter, LengthPrefixesAtEachByteBoundary) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // Seven bits reach 127 and fourteen reach 16383, so 128 and 16384 are the first lengths to
    // need a second and a third byte. 129 shows the low bits surviving next to the continuation
    // bit.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {129, {0x81, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        // The empty library name matters: no library record is written, so the class record starts
        // at 17 and its name length at 22.
        const ClassRecord record{std::string(c.length, 'n'), "", {{"v", int32_t{5}}}};
        const Result<std::vector<uint8_t>> bytes = Write(record);
        ASSERT_TRUE(bytes) << bytes.error();
        // Header (17 bytes), record type, object id, then the class name's length.
        const std::vector<uint8_t> prefix(bytes->begin() + 22,
                                          bytes->begin() + 22 + static_cast<long>(c.prefix.size()));
        EXPECT_EQ(prefix, c.prefix) << c.length;
        // After the name come the member count (4), the name "v" with its length (2), the binary
        // type (1), the primitive type (1), the Int32 value (4) and MessageEnd (1). For length 0
        // the total is 22 + 1 + 0 + 13 = 36.
        EXPECT_EQ(bytes->size(), 22 + c.prefix.size() + c.length + 4 + 2 + 1 + 1 + 4 + 1)
            << c.length;
        // Reading back shows that the reader takes the same prefixes; a length decoded wrongly
        // would also shift the member that follows the name.
        const Graph graph = ReadOk(*bytes);
        ASSERT_NE(graph.root(), nullptr) << c.length;
        EXPECT_EQ(graph.root()->className(), record.className) << c.length;
        EXPECT_EQ(*graph.root()->Find("v"), Value(int32_t{5})) << c.length;
    }
}

}  // namespace
}  // namespace platform::nrbf

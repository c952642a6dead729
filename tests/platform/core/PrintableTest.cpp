/*
 * Checks the helpers that turn text and JSON into short one-line excerpts for messages, and the
 * check that limits how deep JSON text may nest. Excerpts are compared whole, cut marks and
 * escapes included, while the nesting check must also name the place where the limit is passed.
 */
#include "platform/core/JsonLimits.h"
#include "platform/core/Printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Printable, EscapesWhatCouldBreakALineAndCutsBeforeEscaping) {
    struct Case {
        std::string text;
        // Counts bytes of the text before escaping: two euro signs are 6 bytes, so 4 cuts them,
        // and three newlines kept by 3 print as six characters.
        size_t max;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Play", 48, "Play"},
        {"a\nb\rc\td", 48, "a\\nb\\rc\\td"},
        {"\x1b[2J\x07\x7f", 48, "\\x1b[2J\\x07\\x7f"},
        {std::string("nul\0byte", 8), 48, "nul\\x00byte"},
        {"caf\xc3\xa9 \xe2\x82\xac", 48, "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 kept
        {"\xc2\x9b"
         "31m",
         48, "\\u009b31m"},  // C1 control (CSI)
        {"bad \xff\xc3 bytes", 48, "bad \\xff\\xc3 bytes"},
        {"\xed\xa0\x80", 48, "\\xed\\xa0\\x80"},  // a surrogate is no character
        // Bidirectional controls would reorder the line around them; the marks beside them stay.
        {"gate\xe2\x80\xae\xd8\x9c\xe2\x81\xa9.json", 48, "gate\\u202e\\u061c\\u2069.json"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x81\xa6 \xe2\x80\x8d", 48,
         "\\u200e\\u200f\\u202a\\u2066 \xe2\x80\x8d"},
        {std::string(100, 'x'), 10, "xxxxxxxxxx..."},
        {"\xe2\x82\xac\xe2\x82\xac", 4, "\xe2\x82\xac..."},  // cut at a character boundary
        {std::string(1000000, '\n'), 3, "\\n\\n\\n..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text, c.max), c.expected) << c.text.size();
}

TEST(JsonLimits, ExcerptsStopWhereTheyAreCut) {
    nlohmann::json deep = nlohmann::json::array();
    // Each pass wraps the value in one more array; moving it avoids copying the whole nest every
    // time.
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(JsonExcerpt(deep, 8), "[[[[[[[[...");
    EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"a\nb": [1, "x\u001b"]})")),
              R"({"a\nb":[1,"x\x1b"]})");
    // The opening quote counts towards the 6, which leaves five letters.
    EXPECT_EQ(JsonExcerpt(std::string(500, 'y'), 6), "\"yyyyy...");
    // Brackets inside the string don't count, so the depth is 2.
    EXPECT_TRUE(CheckJsonNesting("[[\"[[[[\"]]", 2));
    const Status deepText = CheckJsonNesting("{\n  \"a\": [[\"]\"]]}", 2);
    ASSERT_FALSE(deepText);
    // The brace is level 1, and the brackets at columns 8 and 9 are levels 2 and 3.
    EXPECT_EQ(deepText.error(), "line 2, column 9: nested deeper than 2");
}

}  // namespace
}  // namespace platform

// What an error names besides its message: the name that was probably meant, and the line and
// column of the value it is about.

#include "platform/core/JsonPlace.h"
#include "platform/core/Suggest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace platform;

TEST(Suggest, NamesTheNearestKnownNameOnlyWhenItIsNear) {
    const std::vector<std::string> fields = {"amount", "signum", "playerLayer", "text"};
    struct Case {
        const char* word;
        const char* meant;  // "" when nothing is near enough
    };
    const Case cases[] = {
        {"amuont", "amount"},   // two letters swapped
        {"ammount", "amount"},  // one too many
        {"Signum", "signum"},   // case aside
        {"playerLayr", "playerLayer"},
        {"colour", ""},  // nothing like it
        {"x", ""},
        {"amount", ""},  // already right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(NearestName(c.word, fields), c.meant);
    }
    EXPECT_EQ(DidYouMean("amuont", fields), " (did you mean 'amount'?)");
    EXPECT_EQ(DidYouMean("colour", fields), "");
}

TEST(JsonPlace, FindsTheLineAndColumnOfAValueOrItsKey) {
    const std::string text =
        "{\"root\": {\"name\": \"L\",\n"
        "  \"children\": [\n"
        "    {\"name\": \"A\"},\n"
        "    {\"name\": \"B\", \"fields\": {\"amuont\": [1, {\"x\": 2}]}}]}}";
    const nlohmann::json doc = nlohmann::json::parse(text);
    struct Case {
        std::vector<std::string> path;
        int line, column;
    };
    const Case cases[] = {
        {{"root", "children", "1", "fields", "amuont"}, 4, 30},  // a member: its key
        {{"root", "children", "0"}, 3, 5},                       // an element: its value
        {{"root", "children", "1", "fields", "amuont", "1", "x"}, 4, 45},
        {{"root", "children", "2"}, 0, 0},  // not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TextPlace place = FindJsonPlace(text, c.path);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(place.column, c.column);
    }
    // From a value of the parsed document back to its path.
    const nlohmann::json* value = &doc["root"]["children"][1]["fields"]["amuont"];
    EXPECT_EQ(JsonPathTo(doc, value),
              (std::vector<std::string>{"root", "children", "1", "fields", "amuont"}));
    const nlohmann::json other = 1;
    EXPECT_FALSE(JsonPathTo(doc, &other));
}

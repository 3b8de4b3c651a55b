#include "platform/core/json_value.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tolvaro {
namespace {

std::string listOf(const std::string& item, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text + "]";
}

std::string errorOf(const std::string& text, const JsonLimits& limits) {
    try {
        parseJsonWithin(text, limits);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(JsonWithinLimits, LongListsOfObjectsParseInOnePass) {
    // A list of a million objects: a parse that looks back over the list at the end of each
    // object would not finish.
    const std::string text = listOf(R"({"a": [1, {"b": 2}]})", 1000000);
    const JsonLimits limits{64, 1024, 10000000};
    const auto ordered = parseJsonWithin(text, limits);
    ASSERT_EQ(ordered.size(), 1000000u);
    EXPECT_EQ(ordered.back()["a"][1]["b"], 2);
    const auto sorted = parseUnorderedJsonWithin(text, limits);
    EXPECT_EQ(sorted, nlohmann::json::parse(text));
}

TEST(JsonWithinLimits, EachLimitIsNamedWhenPassed) {
    const JsonLimits limits{4, 3, 10};
    const struct {
        std::string text;
        const char* error;  // Empty when the text is within the limits.
    } cases[] = {
        {"[[[[1]]]]", ""},
        {"[[[[[1]]]]]", "nested more than 4 levels deep"},
        {R"({"a": 1, "b": 2, "c": {"d": 3}})", ""},
        {R"({"a": 1, "b": 2, "c": 3, "d": 4})", "an object has more than 3 keys"},
        // Lists and objects count as values too: empty ones are no lighter to hold.
        {listOf("{}", 9), ""},
        {listOf("{}", 10), "more than 10 values"},
        {listOf("[]", 10), "more than 10 values"},
        {R"({"a": 1} x)", "not valid JSON"},
        {"\"\xff\"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = errorOf(c.text, limits);
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        }
    }
    // A repeated key keeps its last value, as the library's own parse does.
    EXPECT_EQ(parseJsonWithin(R"({"a": 1, "a": 2})", limits)["a"], 2);
}

}  // namespace
}  // namespace tolvaro

// The nesting cap holds while parsing: a body of deep brackets is stopped at
// the cap, never built.
#include <gtest/gtest.h>

#include "engine/net/CappedJson.h"

namespace capped_json_test {

// Brackets are balanced, so depth alone can make the text fail: Nested(2) is "[[]]".
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// When both flags are false the text is rejected for its syntax. The unterminated deep texts
// expect tooDeep instead, so the cap must be reported before the missing ends are.
struct Case {
    const char* name;
    std::string text;
    bool parses;
    bool tooDeep;
};

const Case kCases[] = {
    {"empty object", "{}", true, false},
    {"flat record", R"({"Time":3,"URL":"x"})", true, false},
    {"at the cap", Nested(16), true, false},
    {"one past the cap", Nested(17), false, true},
    {"deep and unterminated", std::string(200000, '['), false, true},
    {"deep objects", Repeat(R"({"a":)", 5000), false, true},
    {"garbage", "<html>oops</html>", false, false},
    {"trailing garbage", "{} x", false, false},
    {"empty", "", false, false},
    {"array", "[1,2]", true, false},
};

class CappedJsonCases : public ::testing::TestWithParam<Case> {};

// The cap is inclusive: with 16 passed here, Nested(16) parses and Nested(17) does not.
TEST_P(CappedJsonCases, StopsAtTheCap) {
    const Case& c = GetParam();
    const engine::CappedJson r = engine::ParseJsonCapped(c.text, 16);
    EXPECT_EQ(r.value.has_value(), c.parses) << c.name << ": " << r.error;
    EXPECT_EQ(r.tooDeep, c.tooDeep) << c.name;
    if (!c.parses) {
        // Short texts are skipped because the empty one would give an empty prefix, which find
        // reports at position 0. Three characters are enough to notice a quoted start, such as
        // "<ht".
        EXPECT_FALSE(r.error.empty());
        // The error never quotes the text.
        if (c.text.size() > 2) {
            EXPECT_EQ(r.error.find(c.text.substr(0, 3)), std::string::npos) << r.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CappedJsonCases, ::testing::ValuesIn(kCases));

}  // namespace capped_json_test

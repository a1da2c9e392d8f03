/*
 * Checks how JSON values become C++ integers, floats and enums. The Try functions return null on
 * success or a short reason on refusal, and then leave the target unchanged; the throwing forms
 * must agree with them on the same input. Most cases sit right at a type's limits, where a
 * careless conversion would overflow or wrap. The last test carries the same rules over to the
 * field readers for enums and ints.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/EnumNames.h"
#include "platform/core/JsonNumber.h"

namespace {

struct IntCase {
    const char* json;
    const char* why;  // nullptr: reads as `value`
    // Wider than int, so the limits can be written and compared without overflow.
    long long value;
};
// GoogleTest finds this by argument type and prints the JSON text for a failing case instead of
// raw bytes, so it has to stay in the namespace of IntCase.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.json;
}

class JsonToInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(JsonToInt32Test, ReadsWholeNumbersInRangeAndNamesEverythingElse) {
    const IntCase& c = GetParam();
    nlohmann::json j = nlohmann::json::parse(c.json);
    // No case expects 12345, so finding it afterwards proves that a refusal wrote nothing.
    int out = 12345;
    const char* why = engine::TryJsonToInt(j, out);
    if (!c.why) {
        ASSERT_EQ(why, nullptr) << why;
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(engine::JsonToInt<int>(j), c.value);
    } else {
        ASSERT_NE(why, nullptr);
        EXPECT_STREQ(why, c.why);
        EXPECT_EQ(out, 12345) << "a refused value leaves the target alone";
        EXPECT_ANY_THROW(engine::JsonToInt<int>(j));
    }
}

// The cases pair each int limit with its neighbour one past it, both as integers and as decimals.
// A decimal passes if it is whole, like 3.0; a number inside a string does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonToInt32Test,
    ::testing::Values(IntCase{"7", nullptr, 7}, IntCase{"-7", nullptr, -7},
                      IntCase{"2147483647", nullptr, 2147483647},
                      IntCase{"-2147483648", nullptr, -2147483647LL - 1},
                      IntCase{"3.0", nullptr, 3}, IntCase{"-2147483648.0", nullptr, -2147483648LL},
                      IntCase{"2147483648", "out of range", 0},
                      IntCase{"-2147483649", "out of range", 0},
                      IntCase{"18446744073709551615", "out of range", 0},
                      IntCase{"-1e10", "out of range", 0}, IntCase{"1e10", "out of range", 0},
                      IntCase{"3e38", "out of range", 0},
                      IntCase{"2147483648.0", "out of range", 0},

                      IntCase{"2.5", "not a whole number", 0}, IntCase{"\"5\"", "not a number", 0},
                      IntCase{"[5]", "not a number", 0}, IntCase{"null", "not a number", 0},
                      IntCase{"true", "not a number", 0}));

TEST(JsonToIntTest, EachTargetTypeHasItsOwnRange) {
    using nlohmann::json;
    uint8_t u8 = 0;
    EXPECT_EQ(engine::TryJsonToInt(json(255), u8), nullptr);
    EXPECT_STREQ(engine::TryJsonToInt(json(256), u8), "out of range");
    EXPECT_STREQ(engine::TryJsonToInt(json(-1), u8), "out of range");
    // This is the double -1.0, so it tests the decimal path, while the line above tests the
    // integer one.
    EXPECT_STREQ(engine::TryJsonToInt(json(-0.0 - 1), u8), "out of range");
    int64_t i64 = 0;
    // The largest int64_t is about 9.22e18, so 9.2e18 fits and 9.3e18 does not.
    EXPECT_EQ(engine::TryJsonToInt(json(9.2e18), i64), nullptr);
    EXPECT_STREQ(engine::TryJsonToInt(json(9.3e18), i64), "out of range");
    uint64_t u64 = 0;
    EXPECT_EQ(engine::TryJsonToInt(json::parse("18446744073709551615"), u64), nullptr);
    EXPECT_EQ(u64, UINT64_MAX);
    // The largest uint64_t is about 1.84e19.
    EXPECT_STREQ(engine::TryJsonToInt(json(1.9e19), u64), "out of range");
}

TEST(JsonToIntTest, TheThrownErrorNamesTheValueAndTheRange) {
    // Caught by hand because the message itself is checked; an exception of another type is not
    // caught here and fails the test.
    try {
        engine::JsonToInt<int>(nlohmann::json(-1e10));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("-2147483648 to 2147483647"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
    }
}

TEST(JsonToFloatTest, ReadsNumbersInTheFloatsRangeAndRefusesTheRest) {
    struct Case {
        const char* json;
        const char* why;  // nullptr: reads as `value`
        float value;
    };
    const Case cases[] = {
        {"1.5", nullptr, 1.5f},
        {"-3", nullptr, -3.f},
        {"18446744073709551615", nullptr, 1.8446744e19f},
        {"3.4028234e38", nullptr, 3.4028234e38f},
        {"3.5e38", "out of range", 0},
        {"-1e300", "out of range", 0},
        {"\"1\"", "not a number", 0},
        {"true", "not a number", 0},
        {"null", "not a number", 0},
    };
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(c.json);
        // No case reads as 7, so it shows whether a refused value touched the target.
        float out = 7;
        const char* why = engine::TryJsonToFloat(j, out);
        if (!c.why) {
            ASSERT_EQ(why, nullptr) << c.json;
            EXPECT_EQ(out, c.value) << c.json;
            EXPECT_EQ(engine::JsonToFloat(j), c.value) << c.json;
        } else {
            ASSERT_NE(why, nullptr) << c.json;
            EXPECT_STREQ(why, c.why) << c.json;
            EXPECT_EQ(out, 7) << c.json;
            EXPECT_ANY_THROW(engine::JsonToFloat(j)) << c.json;
        }
    }
    // The target's type sets the range: 1e300 fits a double, though its negative was refused for a
    // float above.
    double d = 0;
    EXPECT_EQ(engine::TryJsonToFloat(nlohmann::json(1e300), d), nullptr) << "a double holds it";
    EXPECT_EQ(engine::JsonFloatOr(nlohmann::json::object(), "x", 2.f), 2.f);
    // The fallback covers a missing key only; asking a plain number for a key is an error.
    EXPECT_ANY_THROW(engine::JsonFloatOr(nlohmann::json(5), "x", 2.f));
}

// The gap between 1 and 4 lets the test offer 2, a number in between that is no member.
enum class Shade { Dark = 1, Light = 4 };
ENGINE_ENUM_NAMES(Shade, {{Shade::Dark, "Dark"}, {Shade::Light, "Light"}})
enum class Plain { A, B };

TEST(JsonEnumFieldTest, NamedEnumsTakeOnlyTheirMembersNumbersAsWell) {
    engine::ReadContext ctx;
    Shade s = Shade::Dark;
    engine::FieldTraits<Shade>::Read(s, nlohmann::json(4), ctx);
    EXPECT_EQ(s, Shade::Light);
    engine::FieldTraits<Shade>::Read(s, nlohmann::json("Dark"), ctx);
    EXPECT_EQ(s, Shade::Dark);
    // In turn: no such member, two far outside the range, not whole, and an unknown name. The
    // check after the loop shows that none of them changed the value.
    for (const char* bad : {"2", "3e38", "-1e10", "1.5", "\"Grey\""})
        EXPECT_ANY_THROW(engine::FieldTraits<Shade>::Read(s, nlohmann::json::parse(bad), ctx))
            << bad;
    EXPECT_EQ(s, Shade::Dark);

    Plain p = Plain::A;
    // Plain has no name table, yet a whole decimal still reads as its number: 1.0 becomes B.
    engine::FieldTraits<Plain>::Read(p, nlohmann::json(1.0), ctx);
    EXPECT_EQ(p, Plain::B);
    EXPECT_ANY_THROW(engine::FieldTraits<Plain>::Read(p, nlohmann::json(3e38), ctx));
    int n = 0;
    EXPECT_ANY_THROW(engine::FieldTraits<int>::Read(n, nlohmann::json(1e10), ctx));
    EXPECT_EQ(n, 0);
}

}  // namespace

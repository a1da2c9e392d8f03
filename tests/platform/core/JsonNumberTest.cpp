#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/EnumNames.h"
#include "platform/core/JsonNumber.h"

namespace {

struct IntCase {
    const char* json;
    const char* why;  // nullptr: reads as `value`
    long long value;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.json;
}

class JsonToInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(JsonToInt32Test, ReadsWholeNumbersInRangeAndNamesEverythingElse) {
    const IntCase& c = GetParam();
    nlohmann::json j = nlohmann::json::parse(c.json);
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
    EXPECT_STREQ(engine::TryJsonToInt(json(-0.0 - 1), u8), "out of range");
    int64_t i64 = 0;
    EXPECT_EQ(engine::TryJsonToInt(json(9.2e18), i64), nullptr);
    EXPECT_STREQ(engine::TryJsonToInt(json(9.3e18), i64), "out of range");
    uint64_t u64 = 0;
    EXPECT_EQ(engine::TryJsonToInt(json::parse("18446744073709551615"), u64), nullptr);
    EXPECT_EQ(u64, UINT64_MAX);
    EXPECT_STREQ(engine::TryJsonToInt(json(1.9e19), u64), "out of range");
}

TEST(JsonToIntTest, TheThrownErrorNamesTheValueAndTheRange) {
    try {
        engine::JsonToInt<int>(nlohmann::json(-1e10));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("-2147483648 to 2147483647"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
    }
}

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
    for (const char* bad : {"2", "3e38", "-1e10", "1.5", "\"Grey\""})
        EXPECT_ANY_THROW(engine::FieldTraits<Shade>::Read(s, nlohmann::json::parse(bad), ctx))
            << bad;
    EXPECT_EQ(s, Shade::Dark);

    Plain p = Plain::A;
    engine::FieldTraits<Plain>::Read(p, nlohmann::json(1.0), ctx);
    EXPECT_EQ(p, Plain::B);
    EXPECT_ANY_THROW(engine::FieldTraits<Plain>::Read(p, nlohmann::json(3e38), ctx));
    int n = 0;
    EXPECT_ANY_THROW(engine::FieldTraits<int>::Read(n, nlohmann::json(1e10), ctx));
    EXPECT_EQ(n, 0);
}

}  // namespace

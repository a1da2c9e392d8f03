// The service's settings come from its environment; an unusable value stops it, naming the
// variable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/Config.h"

namespace arena {
namespace {

// Environment variables belong to the whole process, so the fixture clears them before and after
// each test to keep one test's settings out of the next.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) unsetenv(name);
        setenv("VOSK_ARENA_DATABASE", "host=/nowhere dbname=arena", 1);
    }
    void TearDown() override {
        for (const char* name : kNames) unsetenv(name);
    }
    // A variable that a test sets must be listed here, or its value outlives the test.
    static constexpr const char* kNames[] = {"VOSK_ARENA_DATABASE",         "VOSK_ARENA_ADDRESS",
                                             "VOSK_ARENA_FIGHTS_PER_DAY",   "VOSK_ARENA_COOL_TIME",
                                             "VOSK_ARENA_FIGHT_TIME_LIMIT", "VOSK_ARENA_BUFF_HP"};
};

// With just the database set, the first read shows the defaults; the second shows the overrides.
// Zero fights per day is a usable value, unlike a zero fight time limit.
TEST_F(ConfigTest, DefaultsAndValuesFromTheEnvironment) {
    std::string error;
    auto c = ConfigFromEnvironment(error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->host, "127.0.0.1");
    EXPECT_EQ(c->port, 8741);
    EXPECT_EQ(c->fightsPerDay, 5);
    EXPECT_EQ(c->coolTime, 600);
    EXPECT_EQ(c->fightTimeLimit, 60);
    setenv("VOSK_ARENA_ADDRESS", "0.0.0.0:9000", 1);
    setenv("VOSK_ARENA_FIGHTS_PER_DAY", "0", 1);
    setenv("VOSK_ARENA_BUFF_HP", "2.5", 1);
    c = ConfigFromEnvironment(error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->host, "0.0.0.0");
    EXPECT_EQ(c->port, 9000);
    EXPECT_EQ(c->fightsPerDay, 0);
    EXPECT_FLOAT_EQ(c->limits.buffHp, 2.5f);
}

TEST_F(ConfigTest, UnusableValuesAreNamed) {
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"VOSK_ARENA_ADDRESS", "localhost"},   {"VOSK_ARENA_ADDRESS", "h:99999"},
                 {"VOSK_ARENA_ADDRESS", "h:80x"},       {"VOSK_ARENA_FIGHTS_PER_DAY", "-1"},
                 {"VOSK_ARENA_COOL_TIME", "ten"},       {"VOSK_ARENA_FIGHT_TIME_LIMIT", "0"},
                 {"VOSK_ARENA_FIGHT_TIME_LIMIT", "60s"}};
    // SetUp is called again for each case so that the previous bad value is gone; otherwise the
    // error could name that variable instead of this one. The port 99999 fails for exceeding
    // 65535, and "80x" and "60s" for their trailing letters.
    for (const Case& c : cases) {
        SetUp();
        setenv(c.name, c.value, 1);
        std::string error;
        EXPECT_FALSE(ConfigFromEnvironment(error)) << c.name << "=" << c.value;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    // The last case's "60s" is still set here, so the missing database must be named even beside
    // another unusable value.
    unsetenv("VOSK_ARENA_DATABASE");
    std::string error;
    EXPECT_FALSE(ConfigFromEnvironment(error));
    EXPECT_NE(error.find("VOSK_ARENA_DATABASE"), std::string::npos);
}

}  // namespace
}  // namespace arena

// The support mail: every special character escaped, spaces as %20, the body's fields in order,
// an empty error log leaving only its label, the link handed to the desktop, the text to copy
// when no mail program takes it, and the converters nothing calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/TextManager.h"
#include "game/EconomyFixture.h"
#include "game/ErrorLog.h"
#include "game/GameManager.h"
#include "game/SupportMail.h"
#include "platform/device/Application.h"

namespace vosk {
namespace {

using test::EconomyTest;

// The table sets the exact output form: letters, digits and the marks - . _ * pass through, and
// each other byte becomes a percent sign with two uppercase hex digits. Text beyond ASCII is
// escaped byte by byte from its UTF-8 form, so one Korean syllable gives three groups.
TEST(SupportMailEscapeTest, EverySpecialCharacterIsPercentEncoded) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"-._*", "-._*"},
        {" ", "%20"},
        {"+", "%2B"},
        {"a b+c", "a%20b%2Bc"},
        {"&", "%26"},
        {"=", "%3D"},
        {"?", "%3F"},
        {"#", "%23"},
        {"%", "%25"},
        {"/", "%2F"},
        {":", "%3A"},
        {"@", "%40"},
        {"\"'", "%22%27"},
        {"<>", "%3C%3E"},
        {"{}[]", "%7B%7D%5B%5D"},
        {"\\|^`~", "%5C%7C%5E%60%7E"},
        {"!$(),;", "%21%24%28%29%2C%3B"},
        {"\n\r\t", "%0A%0D%09"},
        {"é", "%C3%A9"},
        {"버그", "%EB%B2%84%EA%B7%B8"},
    };
    for (const Case& c : cases) EXPECT_EQ(SupportMail::EscapeURL(c.in), c.out) << c.in;
    // The explicit length of 3 is needed, because a string built from the literal alone would end
    // at the NUL.
    EXPECT_EQ(SupportMail::EscapeURL(std::string("a\0b", 3)), "a%00b") << "a NUL byte too";
}

class SupportMailTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        TextManager::Instance();  // the game's texts, for the message
        // Stands in for the desktop: it records the link and answers whether a mail program took
        // it. The answer is read at call time, so a test can clear mailProgram after the set-up.
        engine::Application::SetOpenURLResultForTests([this](const std::string& url) {
            opened.push_back(url);
            return mailProgram;
        });
    }
    void TearDown() override {
        // The handler captured this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Application::SetOpenURLHandlerForTests(nullptr);
        EconomyTest::TearDown();
    }
    SupportMail& mail() { return gm->supportMail(); }

    std::vector<std::string> opened;
    bool mailProgram = true;
};

TEST_F(SupportMailTest, TheMailCarriesTheFieldsInOrderWithSpacesAsPercent20) {
    ErrorLog::Append("boom at wave 3\n");
    mail().supportAddress = "help@vosk.example";
    gm->SendingBugReport();
    ASSERT_EQ(opened.size(), 1u);
    const std::string& url = opened[0];
    std::string head =
        "mailto:help@vosk.example?subject=" + SupportMail::EscapeURL(SupportMail::Subject()) +
        "&body=";
    // The link must begin with this head; the later check cuts the body off at its length.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url.substr(0, 120);
    // A real plus is escaped as %2B, so a plus found anywhere in the link could only be a badly
    // encoded space.
    EXPECT_EQ(url.find('+'), std::string::npos) << "no space may become a plus";
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.substr(head.size()), SupportMail::EscapeURL(mail().Body()));

    std::string body = mail().Body();
    // Each search text after the first begins with the blank line that separates the fields, so
    // finding it checks the separator as well as the label and value.
    size_t model = body.find("Device Model : " + engine::Application::deviceModel());
    size_t os = body.find("\n\nDevice OS : " + engine::Application::operatingSystem());
    size_t log = body.find("\n\nErrorLog : boom at wave 3\n");
    size_t record = body.find("\n\nPlayerData : {");
    // A failed search returns the largest possible value, which could satisfy the order checks
    // below, so each position is verified first.
    ASSERT_NE(model, std::string::npos);
    ASSERT_NE(os, std::string::npos);
    ASSERT_NE(log, std::string::npos);
    ASSERT_NE(record, std::string::npos);
    EXPECT_LT(model, os);
    EXPECT_LT(os, log);
    EXPECT_LT(log, record);
    // The closing rule is two line breaks and eight underscores, 10 characters, and nothing may
    // follow it.
    EXPECT_EQ(body.rfind("\n\n________"), body.size() - 10);
    EXPECT_EQ(popups->messages.size(), 0u) << "a mail program took it: nothing to show";
}

TEST_F(SupportMailTest, AnEmptyErrorLogLeavesOnlyItsLabel) {
    std::string body = mail().Body();
    // The label is followed directly by the next field's separator, so no placeholder stands in
    // for the missing log.
    EXPECT_NE(body.find("\n\nErrorLog : \n\nPlayerData : "), std::string::npos);
}

TEST_F(SupportMailTest, TheMailCarriesOnlyTheNewestPartOfALongErrorLog) {
    mail().mailErrorLogLimit = 64;
    ErrorLog::Append(std::string(500, 'o') + "\n");
    ErrorLog::Append("the newest line\n");
    std::string body = mail().Body();
    EXPECT_NE(body.find("the newest line"), std::string::npos);
    // A run of 100 cannot fit in a limit of 64, so finding one would mean that the old line was
    // not cut. A shorter run may remain before the newest line.
    EXPECT_EQ(body.find(std::string(100, 'o')), std::string::npos);
}

TEST_F(SupportMailTest, WithoutAMailProgramTheTextIsShownToCopy) {
    mailProgram = false;
    mail().supportAddress = "help@vosk.example";
    gm->SendingBugReport();
    // Stops here if no message was shown, since the next line reads the first one.
    ASSERT_EQ(popups->messages.size(), 1u);
    const std::string& said = popups->messages[0];
    EXPECT_NE(said.find("help@vosk.example"), std::string::npos) << said;
    // The message has to name the full path of the saved report, so the player can find the text
    // to copy.
    auto file =
        std::filesystem::path(engine::Application::persistentDataPath()) / SupportMail::kReportFile;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    // Binary mode keeps the line breaks as they were written, so the comparison with the body is
    // exact.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("To: help@vosk.example\nSubject: " + SupportMail::Subject(), 0), 0u);
    EXPECT_NE(text.str().find(mail().Body()), std::string::npos) << "the whole body, unescaped";
}

TEST(SupportMailConvertersTest, BytesIntsAndTextsConvertBothWays) {
    // Three groups with the lowest byte first: 1, then four 0xFF bytes for -1, then 78 56 34 12
    // for 0x12345678.
    std::vector<uint8_t> bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
    std::vector<int32_t> ints{1, -1, 0x12345678};
    EXPECT_EQ(SupportMail::ByteArrayToIntArray(bytes), ints) << "little-endian groups of four";
    EXPECT_EQ(SupportMail::IntArrayToByteArray(ints), bytes);
    EXPECT_EQ(SupportMail::ByteArrayToIntArray({1, 2, 3}), std::vector<int32_t>{})
        << "a short tail is dropped";
    // Bytes are joined as decimal numbers with no separator, while the reverse reads each digit as
    // one byte. The two are therefore not inverses: 1, 23, 255 becomes "123255", which would read
    // back as six bytes.
    EXPECT_EQ(SupportMail::ByteArrayToString({1, 23, 255}), "123255");
    EXPECT_EQ(SupportMail::StringToByteArray("1205"), (std::vector<uint8_t>{1, 2, 0, 5}));
    // Here a space separates the numbers, so negative and multi-digit values survive the round
    // trip.
    EXPECT_EQ(SupportMail::IntArrayToString({3, -4, 50}), "3 -4 50");
    EXPECT_EQ(SupportMail::StringToIntArray("3 -4 50"), (std::vector<int32_t>{3, -4, 50}));
}

}  // namespace
}  // namespace vosk

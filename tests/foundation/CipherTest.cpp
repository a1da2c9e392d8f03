/*
 * Checks the text encryption and Base64 helpers in Util against known answers, round trips and
 * damaged input. Encrypting pads the text to whole eight-byte blocks, enciphers it and encodes the
 * result as Base64; decrypting reverses this and can fail at each stage. The key is shared static
 * state, so the fixture sets it back after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Util.h"
#include "platform/core/Log.h"

using vosk::Util;

namespace {

struct CipherTest : ::testing::Test {
    void SetUp() override { engine::Debug::SetEchoToStderr(false); }
    void TearDown() override { Util::SetEncryptionKey(""); }
};

// Computed once with `openssl enc -des-ede3 -K <hex of the default key> -nosalt -base64 -A`.
struct KnownAnswer {
    const char* plain;
    const char* cipher;
};
// The last text is split in two because the escape \x9C would otherwise take the following letters
// b and e as further hex digits. The eight-byte text needs two blocks, since padding is added even
// to a full block.
const KnownAnswer kDefaultKey[] = {
    {"", "GMpUhG/RciE="},
    {"12345678", "nGUIlNvD1A4YylSEb9FyIQ=="},
    {"{\"coin\":1000}", "egZN2Gmft8CEpgBYghnPng=="},
    {"\xC3\x9C"
     "berlebende",
     "LUSOv+2YABx5QKsno5hnxA=="},
};

TEST_F(CipherTest, MatchesOpenSslForTheDefaultKey) {
    for (const auto& k : kDefaultKey) {
        EXPECT_EQ(Util::Encrypt(k.plain), k.cipher) << k.plain;
        EXPECT_EQ(Util::Decrypt(k.cipher), k.plain);
    }
}

TEST_F(CipherTest, RoundTripsAndPadsToWholeBlocks) {
    // Lengths lie around the block edge: 7 bytes pad to 8, 8 bytes to 16, and 1000 to 1008.
    const std::string texts[] = {"",
                                 "a",
                                 "1234567",
                                 "12345678",
                                 std::string(1000, 'z'),
                                 "{\"id\":null,\"name\":\"\xED\x95\x9C\"}"};
    for (const auto& t : texts) {
        std::string c = Util::Encrypt(t);
        EXPECT_EQ(Util::Decrypt(c), t);
        auto bytes = Util::Base64Decode(c);
        ASSERT_TRUE(bytes);
        // PKCS #7 always adds 1 to 8 bytes.
        EXPECT_EQ(bytes->size(), (t.size() / 8 + 1) * 8) << t.size();
    }
    // One block of 8 bytes takes 12 Base64 characters, including one padding sign.
    EXPECT_EQ(Util::Encrypt("").size(), 12u);
}

TEST_F(CipherTest, KeySettingChangesTheCipherAndRefusesBadKeys) {
    // Exactly 24 characters, the length of a three-part triple DES key.
    Util::SetEncryptionKey("0123456789abcdefghijklmn");
    EXPECT_EQ(Util::Encrypt("vosk"), "imy3ziYWCwk=");  // openssl with that key
    Util::SetEncryptionKey("too short");               // refused: the key stays
    EXPECT_EQ(Util::Encrypt("vosk"), "imy3ziYWCwk=");
    Util::SetEncryptionKey("");
    EXPECT_EQ(Util::Encrypt(""), "GMpUhG/RciE=");
}

TEST_F(CipherTest, DamagedTextIsAFailureNotAText) {
    const char* damaged[] = {
        "",                  // no block at all
        "GMpUhG/RciE",       // cut short
        "GMpUhG/RciE=\n",    // line break
        "GMpU hG/RciE=",     // blank inside
        "GMpUhG/R=iE=",      // padding inside
        "nGUIlNvD1A4=",      // one block that does not end in valid padding
        "AAAAAAAAAAAAAAAA",  // 12 bytes: not whole blocks
    };
    for (const char* d : damaged) EXPECT_FALSE(Util::TryDecrypt(d)) << d;
    // Decrypt turns a failure into an empty string, which is also the answer for an encrypted
    // empty text; only TryDecrypt tells the two apart.
    EXPECT_EQ(Util::Decrypt("!!!!"), "");
    Util::SetEncryptionKey("0123456789abcdefghijklmn");
    EXPECT_FALSE(Util::TryDecrypt("nGUIlNvD1A4YylSEb9FyIQ==")) << "another key's text";
}

TEST_F(CipherTest, Base64IsTheStandardAlphabetWithPadding) {
    // The bits of FB FF split into 62, 63 and 60, which gives the two symbols that differ in the
    // URL alphabet, then 8 and one padding sign.
    EXPECT_EQ(Util::Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Util::Base64Decode("+/8="), std::string("\xfb\xff"));
    EXPECT_EQ(Util::Base64Decode("TWFu"), std::string("Man"));
    EXPECT_EQ(Util::Base64Decode("TQ=="), std::string("M"));
    EXPECT_FALSE(Util::Base64Decode("-_8="));  // URL alphabet
    // One symbol carries six bits, too few for a byte.
    EXPECT_FALSE(Util::Base64Decode("T==="));
}

}  // namespace

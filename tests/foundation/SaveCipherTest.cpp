/*
 * Pins the save cipher to fixed answers made with openssl, so that stored records stay readable,
 * and then checks round trips, padding, key changes and damaged input. The key is state shared by
 * all calls, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/SaveCipher.h"
#include "platform/core/Log.h"

using vosk::SaveCipher;

namespace {

struct SaveCipherTest : ::testing::Test {
    void SetUp() override { engine::Debug::SetEchoToStderr(false); }
    void TearDown() override { SaveCipher::SetEncryptionKey(""); }
};

// Computed once with `openssl enc -des-ede3 -K <hex of the default key> -nosalt -base64 -A`.
struct KnownAnswer {
    // Comparing with answers from outside catches a mistake that Encrypt and Decrypt share, which
    // a round trip would hide.
    const char* plain;
    const char* cipher;
};
const KnownAnswer kDefaultKey[] = {
    {"", "GMpUhG/RciE="},
    {"12345678", "nGUIlNvD1A4YylSEb9FyIQ=="},
    {"{\"coin\":1000}", "egZN2Gmft8CEpgBYghnPng=="},
    {"\xC3\x9C"
     "berlebende",
     "LUSOv+2YABx5QKsno5hnxA=="},
};

TEST_F(SaveCipherTest, MatchesOpenSslForTheDefaultKey) {
    for (const auto& k : kDefaultKey) {
        EXPECT_EQ(SaveCipher::Encrypt(k.plain), k.cipher) << k.plain;
        EXPECT_EQ(SaveCipher::Decrypt(k.cipher), k.plain);
    }
}

TEST_F(SaveCipherTest, RoundTripsAndPadsToWholeBlocks) {
    const std::string texts[] = {"",
                                 "a",
                                 "1234567",
                                 "12345678",
                                 std::string(1000, 'z'),
                                 "{\"id\":null,\"name\":\"\xED\x95\x9C\"}"};
    for (const auto& t : texts) {
        // The lengths sit around the 8-byte block: 7 characters fill one block with 1 byte of
        // padding, while 8 need a second block, 16 bytes in all.
        std::string c = SaveCipher::Encrypt(t);
        EXPECT_EQ(SaveCipher::Decrypt(c), t);
        auto bytes = SaveCipher::Base64Decode(c);
        ASSERT_TRUE(bytes);
        // PKCS #7 always adds 1 to 8 bytes.
        EXPECT_EQ(bytes->size(), (t.size() / 8 + 1) * 8) << t.size();
    }
    // The empty text is still one block of padding, and 8 bytes take 12 characters in Base64.
    EXPECT_EQ(SaveCipher::Encrypt("").size(), 12u);
}

TEST_F(SaveCipherTest, KeySettingChangesTheCipherAndRefusesBadKeys) {
    // 24 characters, the key length of triple DES.
    SaveCipher::SetEncryptionKey("0123456789abcdefghijklmn");
    EXPECT_EQ(SaveCipher::Encrypt("vosk"), "imy3ziYWCwk=");  // openssl with that key
    SaveCipher::SetEncryptionKey("too short");               // refused: the key stays
    EXPECT_EQ(SaveCipher::Encrypt("vosk"), "imy3ziYWCwk=");
    SaveCipher::SetEncryptionKey("");
    // The default key is in use again, as this is its known answer from the table.
    EXPECT_EQ(SaveCipher::Encrypt(""), "GMpUhG/RciE=");
}

TEST_F(SaveCipherTest, DamagedTextIsAFailureNotAText) {
    const char* damaged[] = {
        "",                  // no block at all
        "GMpUhG/RciE",       // cut short
        "GMpUhG/RciE=\n",    // line break
        "GMpU hG/RciE=",     // blank inside
        "GMpUhG/R=iE=",      // padding inside
        "nGUIlNvD1A4=",      // one block that does not end in valid padding
        "AAAAAAAAAAAAAAAA",  // 12 bytes: not whole blocks
    };
    for (const char* d : damaged) EXPECT_FALSE(SaveCipher::TryDecrypt(d)) << d;
    // Decrypt turns a failure into an empty text, the same result as for an enciphered empty one;
    // only TryDecrypt tells them apart.
    EXPECT_EQ(SaveCipher::Decrypt("!!!!"), "");
    SaveCipher::SetEncryptionKey("0123456789abcdefghijklmn");
    // The text itself is whole. It holds nothing but cipher blocks, so a wrong key can show only
    // in what they decipher to.
    EXPECT_FALSE(SaveCipher::TryDecrypt("nGUIlNvD1A4YylSEb9FyIQ==")) << "another key's text";
}

TEST_F(SaveCipherTest, Base64IsTheStandardAlphabetWithPadding) {
    // The bits 111110 111111 1111 give 62, 63 and, filled up with two zeros, 60: the two last
    // signs of the alphabet and an 8.
    EXPECT_EQ(SaveCipher::Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(SaveCipher::Base64Decode("+/8="), std::string("\xfb\xff"));
    EXPECT_EQ(SaveCipher::Base64Decode("TWFu"), std::string("Man"));
    EXPECT_EQ(SaveCipher::Base64Decode("TQ=="), std::string("M"));
    EXPECT_FALSE(SaveCipher::Base64Decode("-_8="));  // URL alphabet
    // One character carries 6 bits, too few for a byte.
    EXPECT_FALSE(SaveCipher::Base64Decode("T==="));
}

}  // namespace

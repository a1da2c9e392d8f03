// The speech bubble: typing in real time a character at a time (no wait after a blank, whole
// characters of any script), completing the speech on a first Complete, closing on a second or
// after the shown time, and the touch area per message.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Text.h"
#include "ui/ChatObject.h"
#include "ui/MarkerFixture.h"

namespace vosk {
namespace {

class ChatObjectTest : public test::MarkerFixture {
protected:
    void SetUp() override {
        MarkerFixture::SetUp();
        chat = MakeMarker<ChatObject>("chat");
        chat->messageLabel =
            engine::GameObject::Create("Label", &chat->transform())->AddComponent<engine::Text>();
        chat->eventCollider = chat->gameObject()->AddComponent<engine::BoxCollider2D>();
        chat->gameObject()->SetActive(false);
    }
    std::string Label() const { return chat->messageLabel->text(); }
    /// Steps frames until the bubble stops typing; the real seconds it took.
    float TypeOut() {
        float t = 0;
        while (chat->IsTyping() && t < 10) {
            Run(kDt);
            t += kDt;
        }
        return t;
    }
    ChatObject* chat = nullptr;
    int called = 0;
};

TEST_F(ChatObjectTest, TypesEachCharacterButABlankWithAWait) {
    engine::Time::SetTimeScale(0);  // typing waits in real time
    chat->SetMessage(
        "Hello you!", 3, [this] { ++called; }, true);
    EXPECT_TRUE(chat->gameObject()->activeSelf());
    EXPECT_TRUE(chat->eventCollider->enabled());
    EXPECT_EQ(Label(), "H");
    float took = TypeOut();
    // Ten characters, one a blank: nine waits of 0.06125 s, each rounded up to a frame.
    EXPECT_GE(took, 9 * ChatObject::speechSpeed);
    EXPECT_LE(took, 9 * (ChatObject::speechSpeed + kDt) + kDt);
    EXPECT_EQ(Label(), "Hello you!");
    EXPECT_EQ(called, 0);
}

TEST_F(ChatObjectTest, AFirstCompleteShowsAllASecondCloses) {
    chat->SetMessage(
        "A longer line of words", 3, [this] { ++called; }, false);
    EXPECT_FALSE(chat->eventCollider->enabled());
    Run(0.1f);
    ASSERT_TRUE(chat->IsTyping());
    chat->Complete();
    EXPECT_FALSE(chat->IsTyping());
    EXPECT_EQ(Label(), "A longer line of words");
    EXPECT_TRUE(chat->gameObject()->activeSelf());
    chat->Complete();
    EXPECT_FALSE(chat->gameObject()->activeSelf());
    EXPECT_EQ(called, 1);
}

TEST_F(ChatObjectTest, TheWholeTextStaysForItsTimeThenTheBubbleCloses) {
    chat->SetMessage("Hi", [this] { ++called; });
    TypeOut();
    Run(2.8f);
    EXPECT_TRUE(chat->gameObject()->activeSelf());
    Run(0.4f);
    EXPECT_FALSE(chat->gameObject()->activeSelf()) << "the default three seconds";
    EXPECT_EQ(called, 1);
}

TEST_F(ChatObjectTest, CharactersOfAnyScriptAreTypedWhole) {
    const std::string text = "\xEC\x95\x88\xEB\x85\x95 ok";  // two Hangul syllables, blank, "ok"
    chat->SetMessage(text);
    EXPECT_EQ(Label(), "\xEC\x95\x88") << "one whole syllable, not a byte";
    Run(ChatObject::speechSpeed + kDt);
    EXPECT_EQ(Label(), "\xEC\x95\x88\xEB\x85\x95");
    TypeOut();
    EXPECT_EQ(Label(), text);
}

}  // namespace
}  // namespace vosk

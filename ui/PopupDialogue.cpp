/*
 * Plays either a list of dialogue rows or one single message on the same label. Each SetData picks
 * the mode through isText and resets its state, then a typing coroutine reveals the line while
 * Next, wired to the tap, either cuts the typing short or moves on. The two sides meet in the
 * flags isTextComplete and isTextSkip, which the coroutine polls on each tick. In dialogue mode
 * every row also updates both portraits by comparing them with the characters of the row before,
 * and running past the last row closes the popup.
 */
#include "ui/PopupDialogue.h"

#include "foundation/TextManager.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

namespace {
// Start of each UTF-8 character of `s`, and the end: typing must never split a character.
std::vector<size_t> CharacterStarts(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are skipped. For "aé b" (5 bytes, é takes two)
    // the result is 0, 1, 3, 4, 5: four characters plus the end.
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}
}  // namespace

void PopupDialogue::Awake() {
    if (engine::Button* tap = nextButton.get()) tap->onClick.AddListener([this] { Next(); });
}

void PopupDialogue::SetData(const std::string& message) {
    SetData(message, nullptr);
}

void PopupDialogue::SetData(const std::string& message, std::function<void()> action) {
    // Makes Next close the popup once this one line is complete. The message is shown as given,
    // whereas dialogue rows go through TextManager.
    isText = true;
    completeAction = std::move(action);
    StartTyping(message);
}

void PopupDialogue::SetData(const std::vector<Data>& rows) {
    isText = false;
    datas = rows;
    currentIdx = 0;
    // No previous character, so the first row gives each portrait its sprite and fade-in even when
    // the reused popup last showed the same one.
    preLeft = preRight = -1;
    // Cleared first: with no rows the popup closes at once, and an earlier opening's action
    // must not run then.
    completeAction = nullptr;
    SetDialogue();
}

void PopupDialogue::SetDialogue() {
    if (currentIdx < 0 || currentIdx >= static_cast<int>(datas.size())) {
        Close();
        return;
    }
    const Data& row = datas[static_cast<size_t>(currentIdx)];
    bool leftSpeaks = row.focus == Focus::LEFT || row.focus == Focus::ALL;
    bool rightSpeaks = row.focus == Focus::RIGHT || row.focus == Focus::ALL;
    // With focus ALL both sides ask for the same front position; the right one is placed second.
    SetPortrait(characterImageLeft.get(), row.leftCharacter, preLeft, leftSpeaks, leftSpeaks);
    SetPortrait(characterImageRight.get(), row.rightCharacter, preRight, rightSpeaks, rightSpeaks);
    if (engine::Text* label = nameText.get())
        label->SetText(TextManager::Instance()->Get(row.name));
    // A hidden side stores its negative number here, so the same character coming back later
    // counts as new and is faded in again.
    preLeft = row.leftCharacter;
    preRight = row.rightCharacter;
    StartTyping(TextManager::Instance()->Get(row.message));
}

void PopupDialogue::SetPortrait(engine::Image* image, int character, int previous, bool speaking,
                                bool front) {
    if (!image) return;
    // A negative number means nobody stands on this side.
    if (character < 0) {
        HidePortrait(image);
        return;
    }
    if (character >= static_cast<int>(characterSprites.size()))
        return;  // not configured: as it was
    if (character == previous) {
        Emphasise(image, speaking);
    } else {
        if (speaking) image->transform().SetSiblingIndex(focusChildIdx);
        image->SetSprite(characterSprites[static_cast<size_t>(character)]);
        image->SetNativeSize();
        ShowPortrait(image, speaking);
    }
    image->transform().SetSiblingIndex(front ? focusChildIdx : focusChildIdx - 1);
}

// Portrait tweens ignore the time scale each on its own; the facility's default stays as it is.
void PopupDialogue::ShowPortrait(engine::Image* image, bool speaking) {
    engine::Tweens::Kill(image);  // a fade-out still running would hide the new picture
    image->gameObject()->SetActive(true);
    // The tint goes on at once with alpha 0, as the fade below brings back only the alpha.
    engine::Color tint = speaking ? focusColor : unfocusColor;
    tint.a = 0;
    image->SetColor(tint);
    engine::Tweens::Fade(image, 1.f, focusDuration).SetUpdate(true);
}

void PopupDialogue::HidePortrait(engine::Image* image) {
    engine::Tweens::Kill(image);
    engine::Ref<engine::GameObject> go = image->gameObject();
    // The object is switched off only after the fade, through a Ref, since it may be destroyed
    // before then.
    engine::Tweens::Fade(image, 0.f, focusDuration).SetUpdate(true).OnComplete([go] {
        if (engine::GameObject* g = go.get()) g->SetActive(false);
    });
}

void PopupDialogue::Emphasise(engine::Image* image, bool speaking) {
    engine::Tweens::Kill(image);
    engine::Tweens::Color(image, speaking ? focusColor : unfocusColor, focusDuration)
        .SetUpdate(true);
}

void PopupDialogue::StartTyping(const std::string& message) {
    StopCoroutine(typing_);  // one line at a time on the one label
    engine::Text* label = messageText.get();
    if (!label) {
        // Without a label nothing will ever finish typing; marking the line complete lets the next
        // tap move on.
        isTextComplete = true;
        return;
    }
    typing_ = StartCoroutine(TextSetting(label, message));
}

engine::Routine PopupDialogue::TextSetting(engine::Text* text, std::string message) {
    // The label is held as a Ref and looked up again after each wait, because it can be destroyed
    // in between.
    engine::Ref<engine::Text> label = text;
    isTextComplete = false;
    isTextSkip = false;
    const std::vector<size_t> starts = CharacterStarts(message);
    const size_t count = starts.size() - 1;
    size_t length = 0;
    for (;;) {
        engine::Text* t = label.get();
        if (!t) co_return;
        // An empty message has count 0 and completes here at once, without a wait.
        if (length >= count || isTextComplete || isTextSkip) {
            t->SetText(message);
            isTextComplete = true;
            co_return;
        }
        // For "aé b" the ticks show "", "a" and "aé"; the blank is then stepped over and the full
        // text follows, after three waits of 0.05 s.
        t->SetText(message.substr(0, starts[length]));
        if (message[starts[length]] == ' ') ++length;  // a blank shows with the character after it
        co_await engine::WaitForSecondsRealtime(textSettingTime);
        ++length;
    }
}

void PopupDialogue::Next() {
    if (isClosing()) return;  // taps during the closing animation move nothing on
    if (!isTextComplete) {
        // Only sets the flag; the coroutine shows the full line when its current wait ends.
        isTextSkip = true;
        return;
    }
    if (isText) {
        Close();
        return;
    }
    ++currentIdx;
    SetDialogue();
}

void PopupDialogue::Close() {
    // Keeps the tutorial step and the action from running again when Close is called during the
    // closing animation.
    if (isClosing()) return;
    Popup::Close();
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial)
        TutorialManager::Instance()->Next();
    if (completeAction) {
        // A copy: the action may open this template again and set a new one.
        std::function<void()> action = completeAction;
        action();
    }
}

ENGINE_COMPONENT_BASE(
    PopupDialogue, "PopupDialogue", "Popup", ENGINE_FIELD(PopupDialogue, nameText),
    ENGINE_FIELD(PopupDialogue, messageText), ENGINE_FIELD(PopupDialogue, characterImageLeft),
    ENGINE_FIELD(PopupDialogue, characterImageRight), ENGINE_FIELD(PopupDialogue, characterSprites),
    ENGINE_FIELD(PopupDialogue, focusColor), ENGINE_FIELD(PopupDialogue, unfocusColor),
    ENGINE_FIELD(PopupDialogue, focusChildIdx), ENGINE_FIELD(PopupDialogue, focusDuration),
    ENGINE_FIELD(PopupDialogue, nextButton));

}  // namespace vosk

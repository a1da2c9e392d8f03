/// The popup that speaks to the player. Dialogue mode plays dialogue rows with up to two
/// portraits that fade and change emphasis as the speaker changes; single-text mode types one
/// message (the notice of "dialogue_bottom"). Lines are typed character by character on real
/// time and portrait tweens ignore the time scale, so both work while the game is paused.
/// Closing it advances a running tutorial and runs the completion action.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/DialogueData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class PopupDialogue : public Popup {
public:
    using Focus = DialogueFocus;
    /// One row of "dialogue" (game/DialogueData.h).
    using Data = DialogueData;

    engine::Ref<engine::Text> nameText, messageText;
    /// Either may be unset; an unset portrait is skipped.
    engine::Ref<engine::Image> characterImageLeft, characterImageRight;
    std::vector<engine::SpritePtr> characterSprites;
    engine::Color focusColor = engine::Color::white();
    engine::Color unfocusColor{0.5f, 0.5f, 0.5f, 1};
    /// Child position that brings a portrait to the front; one less puts it behind.
    int focusChildIdx = 0;
    float focusDuration = 0.5f;
    /// The tap area wired to Next.
    engine::Ref<engine::Button> nextButton;

    /// Real seconds per typed character.
    static constexpr float textSettingTime = 0.05f;
    std::vector<Data> datas;
    int currentIdx = 0;
    bool isText = false;
    std::function<void()> completeAction;
    int preLeft = -1, preRight = -1;
    bool isTextComplete = false;
    bool isTextSkip = false;

    void Awake() override;

    /// Single-text mode: types `message` (a display text); no completion action.
    void SetData(const std::string& message);
    /// The same; `action` runs when the popup closes.
    void SetData(const std::string& message, std::function<void()> action);
    /// Dialogue mode from the first row; no rows close the popup at once.
    void SetData(const std::vector<Data>& rows);
    /// The tap: shows the rest of the line, else moves on (or closes).
    void Next();
    void Close() override;

    /// Types `message` into `text`, one character per tick of `textSettingTime` real seconds; a
    /// blank comes with the character after it. Others may start it on their own text.
    engine::Routine TextSetting(engine::Text* text, std::string message);

private:
    void SetDialogue();
    void SetPortrait(engine::Image* image, int character, int previous, bool speaking, bool front);
    void ShowPortrait(engine::Image* image, bool speaking);
    void HidePortrait(engine::Image* image);
    void Emphasise(engine::Image* image, bool speaking);
    void StartTyping(const std::string& message);
    engine::Coroutine typing_;
};

}  // namespace vosk

/// The interface layer's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

struct DialogueData;
class GameUIManager;
class Loading;
class Popup;
class PopupCutScene;
class PopupDialogue;
class PopupManager;
class PopupMessage;
struct RewardItem;
struct ShopItem;
class TitleButton;

enum class DialogueFocus;

}  // namespace vosk

/// The foundation's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

class BlingGreyscale;
class BlingSprite;
class BounceTransform;
class ButtonsSound;
class CheckScrollDragging;
class DataHandler;
struct DateTime;
class FormatArg;
class GameUI;
class InvertedMaskImage;
class MovingUIObject;
class ObjectListTweener;
class ObjectTweener;
class ScreenTint;
class ShakeObject;
class ShownScene;
class SoundManager;
class Sprite2DAnimation;
class SpriteDepth;
class SpriteDepthOrder;
class SpriteOutline;
class SpriteRendererShadow;
class SpriteRendererSyncer;
struct TextData;
class TextGrayscale;
class TextManager;
class TextSetter;
class TimeCountButton;
class UI2DSpriteAnimation;

enum class Locale;
enum class SceneId;

template <class T>
class CustomList;
template <class T>
class ListItem;
template <class T>
class ObjectPooler;
template <class T>
class Singleton;

}  // namespace vosk

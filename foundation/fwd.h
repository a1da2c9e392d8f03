/// The foundation's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

class DataHandler;
struct DateTime;
class FormatArg;
class SaveManager;
class ShownScene;
class SoundManager;
struct TextData;
class TextGrayscale;
class TextManager;
class TextSetter;
struct Util;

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

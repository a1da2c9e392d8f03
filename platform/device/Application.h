/// Device and application facts, and the few things the game asks of the desktop: open a link,
/// quit, hear every log line. Main thread only; OpenURL never goes through a shell.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.h"  // LogListener

namespace engine::Application {

/// Folder for saves and preferences: $VOSK_DATA_DIR, else $XDG_DATA_HOME/vosk, else
/// $HOME/.local/share/vosk. The environment is read on every call; the folder is created if
/// missing (a failure is logged and the path still returned).
std::string persistentDataPath();

std::string version();
/// Product name from DMI, else the machine type; never empty.
std::string deviceModel();
/// Kernel name and release, e.g. "Linux 6.1.0".
std::string operatingSystem();

/// The user's language as an English name: "English", "Korean", "Japanese", "Chinese",
/// "ChineseSimplified", "ChineseTraditional", "Thai", else "Unknown".
std::string systemLanguage();
/// The locale it comes from without encoding or modifier ("ko_KR", "zh_TW"); empty for C/POSIX
/// or when nothing is set. Taken from $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG, first set wins.
std::string systemLanguageCode();

/// Opens an http://, https:// or mailto: link with xdg-open, without waiting for it. Any other
/// text is refused with a logged error. Returns whether the opener was started.
bool OpenURL(const std::string& url);

/// What became of a link handed to the desktop: the opener still runs, it ended well, or it
/// could not start or ended with a failure (no program for the link).
enum class OpenOutcome { Pending = 0, Opened = 1, Failed = 2 };
using OpenState = std::shared_ptr<const std::atomic<OpenOutcome>>;
/// As OpenURL, and tells how the opener ended; set from a helper thread, so read it on the
/// main thread by polling (a routine waiting for it to leave Pending).
OpenState OpenURLWatched(const std::string& url);

/// Asks the registered handler (the runtime's) to end the game; without one, only logs.
void Quit();
void SetQuitHandler(std::function<void()> handler);

/// Frames a second the window holds to when the display does not pace it (no vsync, or the
/// window minimised), instead of running flat out; 60 unless set. 0 or less: no cap.
int targetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// The log-message notice: every log line, see engine::Debug.
int AddLogMessageListener(LogListener listener);
void RemoveLogMessageListener(int id);

/// Tests: OpenURL hands accepted links to `handler` instead of starting xdg-open; an empty
/// handler restores the real opener.
void SetOpenURLHandlerForTests(std::function<void(const std::string&)> handler);
/// The same, where the handler answers whether a program took the link.
void SetOpenURLResultForTests(std::function<bool(const std::string&)> handler);

}  // namespace engine::Application

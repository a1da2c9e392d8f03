/// Scripted play: runs a list of steps against the running game, as a tester would: taps and
/// drags at logical points, waits, pictures and readings of the screen. Used by `vosk --script`.
///
/// One step per line; blank lines and lines starting with '#' are skipped. Coordinates are
/// logical units of the 640 x 1136-based screen with the origin at the top left, y down (as in
/// a screenshot); `dump` writes rectangles in the same units.
///   tap X Y | tap-object PATH | drag X1 Y1 X2 Y2 SECONDS | key back
///   wait SECONDS | wait-real SECONDS | wait-active SECONDS PATH
///   screenshot FILE.png | dump FILE.json
///   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT
///   expect-scene NAME [SECONDS]
///   run NAME [ARGS]   a command the game offers to scripts (SetCommands); unknown: the step fails
///
/// Time: frames are stepped on a virtual clock of `frameDelta` each. `wait` runs frames until
/// SECONDS of game time have passed (scaled by the time scale). `wait-real` runs SECONDS worth of
/// frames whatever the time scale, and lets the same wall-clock time pass meanwhile (at most
/// `realWaitCap`), so that work on other threads (a network reply) can arrive. `expect-scene`
/// checks before each frame and runs at most SECONDS worth of frames (`sceneWait` by default) for
/// the scene to become NAME; it does not wait on the wall clock. Every SECONDS is at most
/// kMaxScriptSeconds (a day). `wait-active` runs frames as `wait` does until the object at PATH
/// is active, for at most SECONDS of game time, and fails when it does not come: a script waits
/// for a battle's end without stepping the idle frames after it.
///
/// A script without any step is refused, as is a line the parser cannot read; parse errors show
/// control characters escaped.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct ScriptStep {
    enum class Kind {
        Tap,
        TapObject,
        Drag,
        Key,
        Wait,
        WaitReal,
        WaitActive,
        Screenshot,
        ExpectActive,
        ExpectInactive,
        ExpectText,
        ExpectScene,
        Dump,
        Run
    };
    Kind kind = Kind::Tap;
    int line = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float seconds = 0;
    std::string path;  // object path, file, scene name, key name or command name
    std::string text;  // expected text or the command's arguments
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    /// "line N: reason" for every line that could not be read.
    std::vector<std::string> errors;
};

/// The longest time one step may name: a day.
constexpr float kMaxScriptSeconds = 24 * 3600;

ParsedScript ParseScript(const std::string& source);

/// A command of `run NAME ARGS`: gets the rest of the line; false with `why` when it failed.
using ScriptCommand = std::function<bool(const std::string& args, std::string& why)>;
using ScriptCommands = std::map<std::string, ScriptCommand>;

class ScriptPlayer {
public:
    /// `frameDelta` is the fixed frame step of the virtual clock.
    explicit ScriptPlayer(Runtime& runtime, float frameDelta = 1.f / 60.f);

    /// Runs the steps in order and stops at the first failing one. True when all passed.
    bool Run(const std::vector<ScriptStep>& steps);
    /// "line N: reason" of the failing step, empty when all passed.
    const std::string& failure() const { return failure_; }

    /// Draws the current frame (set by the window backend for off-screen runs).
    void SetRenderHook(std::function<void()> render) { render_ = std::move(render); }
    /// The commands `run` may name.
    void SetCommands(ScriptCommands commands) { commands_ = std::move(commands); }
    /// How long expect-scene waits by default, in seconds of stepped frames.
    float sceneWait = 10.f;
    /// The most wall-clock time one wait-real lets pass, in seconds.
    float realWaitCap = 30.f;

private:
    bool Execute(const ScriptStep& s, std::string& why);
    /// Frames of `dt_` that make up `seconds` (rounded up, at most the int's top).
    int FrameCount(double seconds) const;
    Runtime& rt_;
    float dt_;
    std::string failure_;
    std::function<void()> render_;
    ScriptCommands commands_;
};

}  // namespace engine

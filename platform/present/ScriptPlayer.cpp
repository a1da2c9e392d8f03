/*
 * Reads a line-based test script into steps and plays them against a running game. ParseScript
 * checks the whole text up front and gathers every error; Run then executes steps in order and
 * stops at the first failure, keeping its line number and reason. Steps advance the game by
 * calling the runtime's Step with a fixed frame length, so waits are counted in frames of that
 * length. Time, scene and object checks are made between those frames, and the longer loops also
 * watch for a quit signal.
 */
#include "platform/present/ScriptPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Runtime.h"
#include "platform/present/ScreenQueries.h"
#include "platform/present/TestInput.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Screen.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {
using Kind = ScriptStep::Kind;

// The whole token must be a number: for "12px" only 2 of 4 characters are used, so it fails. stof
// throws on text without a number or out of range, and the catch turns that into false; infinity
// and NaN are refused as well.
bool ReadFloat(std::istringstream& in, float& v) {
    std::string tok;
    if (!(in >> tok)) return false;
    try {
        size_t used = 0;
        v = std::stof(tok, &used);
        return used == tok.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// A duration: 0 up to a day.
bool ReadSeconds(std::istringstream& in, float& v) {
    return ReadFloat(in, v) && v >= 0 && v <= kMaxScriptSeconds;
}

// Control characters as escapes, so a broken script cannot garble the terminal it reports to.
std::string Escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Read as unsigned, so bytes of 0x80 and up are not negative and pass through unchanged, which
    // keeps UTF-8 text readable. An escape byte 0x1b becomes the four characters \x1b.
    for (unsigned char c : s) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The remainder of the line without surrounding blanks or a carriage return. One pair of enclosing
// quotes is then removed, after the trimming, so quoted text can keep blanks at its ends.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    rest = rest.substr(b);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    return rest;
}

// Logical top-left (y down) to the engine's screen pixels (bottom-left, y up).
Vector2 ToScreen(float x, float y) {
    // With a logical height of 1920, a script's y of 100 becomes 1820 before the conversion to
    // pixels.
    Vector2 size = Screen::logicalSize();
    return Screen::LogicalToScreen({x, size.y - y});
}

}  // namespace

// Goes on after a bad line so that all errors are reported in one run. Valid steps are still in
// the result next to the errors, so a caller has to look at errors before playing it.
ParsedScript ParseScript(const std::string& source) {
    ParsedScript out;
    std::istringstream lines(source);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        // The carriage return counts as blank, so empty lines in a file with Windows line endings
        // are skipped too.
        size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos || line[b] == '#') continue;
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        ScriptStep s;
        s.line = n;
        // Records the reason under the current line number. It does not touch ok; each branch
        // clears that itself to keep the step out.
        auto fail = [&](const std::string& why) {
            out.errors.push_back("line " + std::to_string(n) + ": " + Escaped(why));
        };
        bool ok = true;
        if (verb == "tap") {
            s.kind = Kind::Tap;
            ok = ReadFloat(in, s.x1) && ReadFloat(in, s.y1);
            if (!ok) fail("tap needs X Y");
        } else if (verb == "tap-object") {
            s.kind = Kind::TapObject;
            s.path = Rest(in);
            if (s.path.empty()) ok = false, fail("tap-object needs a PATH");
        } else if (verb == "drag") {
            s.kind = Kind::Drag;
            ok = ReadFloat(in, s.x1) && ReadFloat(in, s.y1) && ReadFloat(in, s.x2) &&
                 ReadFloat(in, s.y2) && ReadSeconds(in, s.seconds);
            if (!ok) fail("drag needs X1 Y1 X2 Y2 SECONDS (0 to 86400)");
        } else if (verb == "key") {
            s.kind = Kind::Key;
            s.path = Rest(in);
            if (s.path != "back") ok = false, fail("unknown key '" + s.path + "' (known: back)");
        } else if (verb == "wait" || verb == "wait-real") {
            s.kind = verb == "wait" ? Kind::Wait : Kind::WaitReal;
            ok = ReadSeconds(in, s.seconds);
            if (!ok) fail(verb + " needs SECONDS (0 to 86400)");
        } else if (verb == "wait-active") {
            s.kind = Kind::WaitActive;
            ok = ReadSeconds(in, s.seconds);
            if (ok) s.path = Rest(in);
            if (!ok || s.path.empty())
                ok = false, fail("wait-active needs SECONDS (0 to 86400) and a PATH");
        } else if (verb == "screenshot" || verb == "dump") {
            s.kind = verb == "screenshot" ? Kind::Screenshot : Kind::Dump;
            s.path = Rest(in);
            if (s.path.empty()) ok = false, fail(verb + " needs a FILE");
        } else if (verb == "expect-active" || verb == "expect-inactive") {
            s.kind = verb == "expect-active" ? Kind::ExpectActive : Kind::ExpectInactive;
            s.path = Rest(in);
            if (s.path.empty()) ok = false, fail(verb + " needs a PATH");
        } else if (verb == "expect-text") {
            s.kind = Kind::ExpectText;
            // The path here is one word, since the rest of the line is the expected text. Steps
            // that take only a path read the whole rest, so theirs may contain blanks.
            if (!(in >> s.path))
                ok = false, fail("expect-text needs PATH TEXT");
            else
                s.text = Rest(in);
        } else if (verb == "expect-scene") {
            s.kind = Kind::ExpectScene;
            if (!(in >> s.path)) {
                ok = false, fail("expect-scene needs a NAME");
            } else {
                // Below zero marks that no time was given, and Execute then uses sceneWait. An
                // explicit 0 stays distinct from that.
                s.seconds = -1;
                std::string more = Rest(in);
                if (!more.empty()) {
                    std::istringstream m(more);
                    if (!ReadSeconds(m, s.seconds))
                        ok = false, fail("expect-scene: bad SECONDS (0 to 86400)");
                }
            }
        } else if (verb == "run") {
            s.kind = Kind::Run;
            if (!(in >> s.path))
                ok = false, fail("run needs a NAME");
            else
                s.text = Rest(in);
        } else {
            ok = false;
            fail("unknown step '" + verb + "'");
        }
        if (ok) {
            // Nothing may trail a complete numeric step.
            std::string extra;
            // Only these kinds end after their numbers; the others have already read the rest of
            // the line where they need it. A step with trailing text is reported and left out.
            bool numeric = s.kind == Kind::Tap || s.kind == Kind::Drag || s.kind == Kind::Wait ||
                           s.kind == Kind::WaitReal;
            if (numeric && (in >> extra))
                fail("unexpected '" + extra + "' after " + verb);
            else
                out.steps.push_back(s);
        }
    }
    // An empty file, or one of comments only, would pass without playing anything.
    if (out.steps.empty() && out.errors.empty()) out.errors.push_back("the script has no steps");
    return out;
}

ScriptPlayer::ScriptPlayer(Runtime& runtime, float frameDelta) : rt_(runtime), dt_(frameDelta) {}

int ScriptPlayer::FrameCount(double seconds) const {
    // The small slack keeps rounding from adding a frame: 0.3f / 0.1f comes out slightly above 3
    // and would otherwise round up to 4.
    double frames = std::ceil(seconds / dt_ - 1e-4);
    // Also true for NaN, which becomes 0 frames. Counts past the int range are held at its maximum
    // before the cast.
    if (!(frames > 0)) return 0;
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(frames);
}

namespace {
constexpr const char* kStopped = "the game was asked to quit before the step ended";

// Stopped from outside (a signal): a quit the game makes itself (the quit prompt's yes) ends
// the script as it always did.
bool Interrupted(const Runtime& rt) {
    return rt.quitRequested() && LastQuitSignal() != 0;
}
}  // namespace

// Plays the steps in order and leaves the reason for a stop in failure_, which is cleared at the
// start. An exception derived from std::exception counts as a failed step.
bool ScriptPlayer::Run(const std::vector<ScriptStep>& steps) {
    failure_.clear();
    for (const ScriptStep& s : steps) {
        std::string why;
        bool ok = false;
        try {
            ok = Execute(s, why);
        } catch (const std::exception& e) {
            why = std::string("the step threw: ") + e.what();
        }
        // Some steps have no interrupt check of their own, so a step that reports success is still
        // failed here when a signal arrived during it.
        if (ok && Interrupted(rt_)) ok = false, why = kStopped;
        if (!ok) {
            failure_ = "line " + std::to_string(s.line) + ": " + Escaped(why);
            return false;
        }
    }
    return true;
}

namespace {
// Pictures and dumps go where the script says; make the folder if needed.
void MakeParent(const std::string& file) {
    // An error in making the folder is ignored at this point; it shows when the file itself cannot
    // be written.
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}
}  // namespace

bool ScriptPlayer::Execute(const ScriptStep& s, std::string& why) {
    TestInput input(rt_, dt_);
    if (s.kind == Kind::Screenshot || s.kind == Kind::Dump) MakeParent(s.path);
    switch (s.kind) {
        case Kind::Tap:
            input.Tap(ToScreen(s.x1, s.y1));
            return true;
        case Kind::TapObject: {
            GameObject* go = FindObjectByPath(s.path);
            // An object missing from the scene and one without a place on screen get different
            // messages, so the script's author can tell a wrong path from a hidden target.
            if (!go) return why = "no active object at '" + s.path + "'", false;
            if (!input.TapObject(go)) return why = "'" + s.path + "' is not on screen", false;
            return true;
        }
        case Kind::Drag:
            input.Drag(ToScreen(s.x1, s.y1), ToScreen(s.x2, s.y2), s.seconds);
            return true;
        case Kind::Key:
            input.PressKey(KeyCode::Back);
            return true;
        case Kind::Wait:
        case Kind::WaitActive: {
            // Game time: at a time scale of 0 it never comes, so give up after a long real wait.
            // wait-active is done as soon as its object is there.
            const bool untilActive = s.kind == Kind::WaitActive;
            double until = Time::State().time + s.seconds;
            // Bounds the frames, since scaled game time may run slower than the frames do. A 2 s
            // wait allows 2 * 4 + 60 = 68 s worth of frames, which at 0.1 s a frame is 680.
            int cap = FrameCount(double(s.seconds) * 4 + 60);
            for (int i = 0;; ++i) {
                // Looked for before the time test, so an object that appears on the last frame
                // still counts, and a wait of 0 gets one look.
                if (untilActive && FindObjectByPath(s.path)) return true;
                // The tolerance stops a rounding error in the summed game time from costing one
                // more frame.
                if (Time::State().time + 1e-6 >= until) break;
                if (Interrupted(rt_)) return why = kStopped, false;
                if (i >= cap) return why = "game time did not advance (is the game paused?)", false;
                rt_.Step(dt_);
            }
            if (!untilActive) return true;
            std::ostringstream t;
            t << s.seconds;
            why = "no active object at '" + s.path + "' within " + t.str() + " s of game time";
            return false;
        }
        case Kind::WaitReal: {
            // The frames spread over the wall-clock time, so posted work sees the frames go by.
            int frames = FrameCount(s.seconds);
            // The cap shortens only the real time; the number of frames stays that of the full
            // wait. A 10 s step with a cap of 2 plays its 10 s of frames within about 2 s. A
            // negative cap counts as 0.
            double real = std::min<double>(s.seconds, std::max(0.f, realWaitCap));
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                if (Interrupted(rt_)) return why = kStopped, false;
                rt_.Step(dt_);
                // Each frame waits for its own point measured from the start, so time spent in a
                // slow Step is made up by later frames instead of adding up.
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(real * (i + 1) / frames)));
            }
            return true;
        }
        case Kind::Screenshot: {
            // The render callback, when one is set, runs before the capture.
            if (render_) render_();
            Texture2D shot = ScreenQueries::Capture();
            // Capture reports failure through an empty texture, so the width is what tells.
            if (shot.width() == 0) return why = "nothing to capture (no renderer)", false;
            if (!EncodePNG(shot, s.path)) return why = "cannot write '" + s.path + "'", false;
            return true;
        }
        case Kind::ExpectActive:
            if (!FindObjectByPath(s.path))
                return why = "no active object at '" + s.path + "'", false;
            return true;
        case Kind::ExpectInactive: {
            if (FindObjectByPath(s.path)) return why = "'" + s.path + "' is still active", false;
            // The object must be there, switched off (itself or a parent): a misspelt path
            // would otherwise pass.
            std::string_view want = s.path;
            while (!want.empty() && want.front() == '/') want.remove_prefix(1);
            bool exists = false;
            // The last argument widens the walk to objects that are switched off, which the path
            // lookup above does not find. Objects about to be destroyed do not count as present.
            ForEachSceneObject(
                [&](GameObject* go) {
                    if (!exists && !go->IsDestroyPending() && go->Path() == want) exists = true;
                },
                true);
            if (!exists) return why = "no object at '" + s.path + "', active or not", false;
            return true;
        }
        case Kind::ExpectText: {
            GameObject* go = FindObjectByPath(s.path);
            if (!go) return why = "no active object at '" + s.path + "'", false;
            std::vector<Text*> texts;
            go->GetComponentsInChildren<Text>(texts);
            std::string seen;
            for (Text* t : texts) {
                // The whole text must match, either as written with its markup or with the markup
                // stripped. One match among the texts found at or below the object is enough.
                if (t->text() == s.text || RichText::Strip(t->text()) == s.text) return true;
                // Collects what was shown instead, for the failure message.
                seen += (seen.empty() ? "" : ", ") + ("\"" + t->text() + "\"");
            }
            why = "'" + s.path + "' does not show \"" + s.text + "\"" +
                  (seen.empty() ? " (it has no text)" : " (it shows " + seen + ")");
            return false;
        }
        case Kind::ExpectScene: {
            float wait = s.seconds >= 0 ? s.seconds : sceneWait;
            int frames = FrameCount(wait);
            // One more check than steps: the scene is tested before the first frame and again
            // after the last. A wait of 0 therefore tests once and steps nothing.
            for (int i = 0; i <= frames; ++i) {
                if (SceneManager::GetActiveScene().name == s.path) return true;
                if (Interrupted(rt_)) return why = kStopped, false;
                if (i < frames) rt_.Step(dt_);
            }
            why = "scene '" + s.path + "' did not come within " + std::to_string(wait) +
                  " s (the scene is '" + SceneManager::GetActiveScene().name + "')";
            return false;
        }
        case Kind::Run: {
            // A name registered with an empty function is treated like an unknown one, since
            // calling it would throw.
            auto command = commands_.find(s.path);
            if (command == commands_.end() || !command->second)
                return why = "no command '" + s.path + "'", false;
            // The command may put its own reason in why; a general one is filled in only when it
            // leaves that empty.
            if (!command->second(s.text, why)) {
                if (why.empty()) why = "'" + s.path + "' failed";
                return false;
            }
            return true;
        }
        case Kind::Dump: {
            nlohmann::json objects = nlohmann::json::array();
            Vector2 lsize = Screen::logicalSize();
            ForEachSceneObject([&](GameObject* go) {
                nlohmann::json o = {{"name", go->name()}, {"path", go->Path()}};
                // Objects without a rectangle on screen are still listed, just without the rect
                // entry.
                if (auto r = ScreenQueries::RectOf(go)) {
                    // Both corners are converted, then y is turned over to match the script's
                    // top-left origin. The top edge becomes y: with a logical height of 1000 and
                    // b.y at 900, y is 100.
                    Vector2 a = Screen::ScreenToLogical({r->x, r->y});
                    Vector2 b = Screen::ScreenToLogical({r->xMax(), r->yMax()});
                    o["rect"] = {{"x", a.x},
                                 {"y", lsize.y - b.y},
                                 {"width", b.x - a.x},
                                 {"height", b.y - a.y}};
                }
                if (auto* t = go->GetComponent<Text>()) o["text"] = t->text();
                objects.push_back(o);
            });
            std::ofstream f(s.path);
            if (!f) return why = "cannot write '" + s.path + "'", false;
            f << nlohmann::json{{"scene", SceneManager::GetActiveScene().name},
                                {"objects", objects}}
                     .dump(2)
              << "\n";
            // The stream is tested again after writing, so a write error seen by then fails the
            // step with the same message as a failed open.
            return static_cast<bool>(f) || (why = "cannot write '" + s.path + "'", false);
        }
    }
    return why = "unknown step", false;
}

}  // namespace engine

/// `vosk --script FILE`: plays the game off-screen from a list of steps (see ScriptPlayer.h).
#pragma once
#include <string>

#include "platform/present/ScriptPlayer.h"

namespace engine {
class Runtime;
}

namespace engine::sdl {

/// Runs the steps of `file` on an off-screen target of `width` x `height` pixels with a fixed
/// frame step. Prints the failing step and the game's error lines; returns the exit code
/// (0 all passed, 1 a step failed, 2 the script or the target could not be set up: a file that
/// is missing, no regular file, unreadable, or holds a bad line or no step at all). `commands`
/// are what the script's `run` steps may name.
int RunScript(Runtime& runtime, const std::string& file, int width, int height,
              ScriptCommands commands = {});

}  // namespace engine::sdl

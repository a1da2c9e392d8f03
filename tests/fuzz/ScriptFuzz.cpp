// The play-script parser: any text parses into steps or line errors, never a crash, and an error
// never carries a control character to the terminal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSetup.h"
#include "platform/present/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParsedScript script = engine::ParseScript(text);
    if (script.steps.empty() && script.errors.empty())
        vosk::fuzz::Finding("a script without steps passed the parser");
    for (const std::string& e : script.errors)
        for (unsigned char c : e)
            if (c < 0x20 || c == 0x7f) vosk::fuzz::Finding("a control character in an error");
    for (const engine::ScriptStep& s : script.steps)
        if (!(s.seconds <= engine::kMaxScriptSeconds))
            vosk::fuzz::Finding("a step longer than the longest wait");
    return 0;
}

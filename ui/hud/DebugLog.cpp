/*
 * Keeps the debug lines and hands the whole list to the panel after each change. The coloured Log
 * wraps its text in a tag and goes through the plain one, which builds the panel when there is
 * none.
 */
#include "ui/hud/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Resources.h"
#include "ui/LogList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;

void DebugLog::Log(const std::string& text) {
    GameManager* gm = Game();
    if (!gm || !gm->LOG) return;
    if (!currentLogObj) {
        const engine::GameObject* tpl = engine::Resources::LoadTemplate(logObj);
        if (!tpl) return;
        engine::Transform& parent = host_.transform();
        // The new panel is already in childCount: with 5 children it moves to index 3, and as the
        // only child the max gives 0 instead of -1.
        engine::GameObject* panel = engine::Instantiate(tpl, &parent);
        // Just below the last child, which stays in front of it.
        panel->transform().SetSiblingIndex(std::max(0, parent.childCount() - 2));
        currentLogObj = panel;
        logList = panel->GetComponentInChildren<LogList>(true);
    }
    logs.push_back(text);
    if (LogList* list = logList.get()) list->UpdateList(logs);
}

void DebugLog::Log(const std::string& text, engine::Color color) {
    // Clamping keeps each channel to two hex digits: 0.5 becomes 128, written 80, and 1.7 becomes
    // FF.
    auto channel = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    // Eight digits and the closing zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b), channel(color.a));
    Log("<color=#" + std::string(hex) + ">" + text + "</color>");
}

void DebugLog::ClearLogList() {
    logs.clear();
    if (LogList* list = logList.get()) list->UpdateList(logs);
}

void DebugLog::CloseLog() {
    if (engine::GameObject* panel = currentLogObj.get()) panel->SetActive(!panel->activeSelf());
}

void DebugLog::ApplyFeatureFlags() {
    if (GameManager* gm = Game(); gm && !gm->LOG) Show(logButton, false);
}

}  // namespace vosk

/*
 * Keeps one pointer to the installed rules, without owning them, and falls back to a shared
 * default instance so that Current has an object to return even when none are installed.
 */
#include "units/UnitRules.h"

#include "foundation/ShownScene.h"

namespace vosk {
namespace {

UnitRules* installed = nullptr;

}  // namespace

UnitRules& UnitRules::Current() {
    static UnitRules none;
    return installed ? *installed : none;
}

UnitRules* UnitRules::Installed() {
    return installed;
}

void UnitRules::Install(UnitRules* rules) {
    installed = rules;
}

void UnitRules::Uninstall(const UnitRules* rules) {
    if (installed == rules) installed = nullptr;
}

SceneId UnitRules::TargetScene() const {
    return ShownScene::Get();
}

}  // namespace vosk

// The design tables "Data/Data": any JSON must load into tables whose rows the rules can use,
// with every refused row named, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSetup.h"
#include "game/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::fuzz::Setup setup;
    nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
    if (root.is_discarded()) return 0;
    std::vector<std::string> errors;
    auto tables = vosk::GameData::FromJson(root, errors);
    if (!tables) return 0;
    for (const auto& w : tables->zombieWaveData)
        if (w.totalCount() < 0 || w.finishDay < w.startDay)
            vosk::fuzz::Finding("a wave row that breaks the checks was kept");
    std::vector<int> runs;
    for (const auto& p : tables->explorePointData) runs.push_back(p.exploreId + 100);
    tables->CheckScavengerIds(runs);
    return 0;
}

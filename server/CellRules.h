/// Which deployments a player may store: cell keys on the 5 x 4 grid, at most five cells, known
/// survivor kinds, levels up to the cap and stats a survivor of that kind and level can have.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/net/ArenaWire.h"
#include "server/Config.h"

namespace arena {

/// A survivor kind's base stats and growth rates.
struct KindBase {
    int damage = 0, hp = 0, cri = 0;
    float damageRate = 0, hpRate = 0;
};

class CellRules {
public:
    static constexpr int kMaxCells = 5;

    /// Reads the kinds from the design table at `path` ("characterDatas": id, damage, hp, cri,
    /// damageLevelRate, hpLevelRate); none with `error` set when it cannot be used.
    static std::optional<CellRules> Load(const std::string& path, const CellLimits& limits,
                                         std::string& error);
    CellRules(std::map<int, KindBase> kinds, const CellLimits& limits);

    /// Empty when the cell may be stored under `mapKey`; otherwise why not.
    std::string Check(const engine::arena::Cell& cell, const std::string& mapKey) const;
    std::string CheckDeployment(const std::map<std::string, engine::arena::Cell>& cells) const;
    static bool IsGridKey(const std::string& key);

    struct Range {
        int low, high;
    };
    /// The range one stat can take at `level`: grown from `base`, plus every level bonus entry
    /// at the top item level, then scaled by `factor` and rounded down.
    static Range StatRange(int base, float rateLow, float rateHigh, int level, int itemLevel,
                           float factor);

private:
    std::map<int, KindBase> kinds_;
    CellLimits limits_;
};

}  // namespace arena

/// One side of the arena battle: the grid of that side's stored deployment.
///
/// STAND-IN: keeps the record it is given and does nothing else until the arena battle's sides
/// are built.
#pragma once
#include <optional>

#include "modes/PlayerArenaData.h"
#include "platform/core/Component.h"

namespace vosk {

class ArenaDeployManager : public engine::Component {
public:
    /// The side shows `record`'s deployment.
    void SetData(const PlayerArenaData& record) { data = record; }

    std::optional<PlayerArenaData> data;
};

}  // namespace vosk

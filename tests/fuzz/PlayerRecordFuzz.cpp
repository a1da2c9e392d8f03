// The stored player record: its decoder (the save's cipher text, and the JSON inside) and the
// adoption of whatever reads. A record that reads must store and read back the same; a damaged
// one may only be refused with an error, never crash or read half.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSetup.h"
#include "foundation/SaveCipher.h"
#include "game/GameData.h"
#include "game/GameFlags.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/ScreenLog.h"
#include "ui/GameUIManager.h"

namespace {

struct RecordSetup : vosk::fuzz::Setup {
    RecordSetup() {
        // Adoption reads the shipped design tables (free survivors, research).
        keeper.AdoptDesignData(vosk::GameData::Load());
        keeper.deckOrder = {"0_0", "1_0", "2_0"};
    }
    vosk::GameFlags flags;
    vosk::Promotions promotions;
    vosk::ScreenLog log{{}, flags};  // no display
    vosk::RecordKeeper keeper{flags, log, promotions};
};

void TryRecord(RecordSetup& s, const std::string& text) {
    std::optional<vosk::PlayerData> record;
    try {
        record = vosk::PlayerDataFromJson(text);
    } catch (const vosk::JsonRecordError&) {
        return;
    } catch (const nlohmann::json::exception&) {
        return;
    }
    if (!record) return;
    std::string stored = vosk::PlayerDataToJson(*record);
    std::optional<vosk::PlayerData> again;
    try {
        again = vosk::PlayerDataFromJson(stored);
    } catch (const std::exception&) {
        vosk::fuzz::Finding("a record that read does not read back after storing");
    }
    if (!again || vosk::PlayerDataToJson(*again) != stored)
        vosk::fuzz::Finding("a stored record reads back different");
    s.keeper.Adopt(std::make_shared<vosk::PlayerData>(std::move(*record)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RecordSetup setup;
    std::string text(reinterpret_cast<const char*>(data), size);
    TryRecord(setup, text);
    if (auto plain = vosk::SaveCipher::TryDecrypt(text)) TryRecord(setup, *plain);
    return 0;
}

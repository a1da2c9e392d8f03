// The text formatter and the text table: format texts come from translators, the table and the
// locale list from files; none of them may crash the game. The first byte picks the part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSetup.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::fuzz::Setup setup;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            // The number forms over the kinds of values the game formats.
            vosk::TextFormat::Format(text, 0, -1234567, INT64_MIN, 0.5, -2.25e300, 1e-300, "text",
                                     true);
            vosk::TextFormat::Format(text, 3.0f);
            break;
        }
        case 1: {
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded()) break;
            vosk::TextModelData model = vosk::TextModelData::FromJson(j);
            for (const auto& row : model.text)
                for (int l = -1; l <= 6; ++l) row.Cell(static_cast<vosk::Locale>(l));
            break;
        }
        default: {
            // The text manager's locale list as a scene sets it.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded()) break;
            std::vector<vosk::TextManager::SupportLocale> locales;
            engine::ReadContext ctx;
            try {
                engine::FieldTraits<decltype(locales)>::Read(locales, j, ctx);
            } catch (const std::exception&) {
            }
            break;
        }
    }
    return 0;
}

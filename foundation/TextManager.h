/// The text table in the player's locale. TextManager loads "Data/Text" at start, picks the
/// locale on the first run from the device language (kept in "LOCALE") and answers Get for
/// every caller; a locale change reloads the table, redraws the labels and tells the language
/// listeners (the popups and the HUD redraw themselves).
/// TextSetter (foundation/TextSetter.h) gives a fixed label its text; TextKey names the keys.
/// Main thread only: the table is static and shared.
#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/TextKey.h"
#include "platform/core/Event.h"

namespace vosk {

/// Stored as its number in "LOCALE".
enum class Locale { EN = 0, KOR = 1, JP = 2, CN_1 = 3, CN_2 = 4, TH = 5 };

/// One row of the table; a language cell may be absent or empty.
struct TextData {
    std::string key, en, kor, jp, cn_1, cn_2, th;
    /// The cell of `locale`; EN for any value that is not a locale.
    const std::string& Cell(Locale locale) const;
};

/// The whole table: {"text": [rows]}.
struct TextModelData {
    std::vector<TextData> text;
    /// Rows without a text "key" are skipped; cells that are not texts read as empty.
    static TextModelData FromJson(const nlohmann::json& j);
};

class TextManager : public Singleton<TextManager> {
public:
    struct SupportLocale {
        std::string systemLanguage;  // as engine::Application::systemLanguage() names it
        Locale locale = Locale::EN;
    };

    /// On: the locale is the configured `locale`; the preference store is neither read nor written.
    bool forceLocale = false;
    /// Device languages the game recognises, in priority order.
    std::vector<SupportLocale> supportLocales;
    Locale locale = Locale::EN;
    /// The loaded column of the current locale.
    inline static std::unordered_map<std::string, std::string> textData;

    void Awake() override;

    /// The key's text in the current locale; the key itself when missing or empty.
    static std::string Get(std::string_view key);
    /// Reloads the table for a new locale; does not store "LOCALE" (the options popup does).
    void ChangeLocale(Locale newLocale);
    /// Loads the current locale's column, redraws the active labels, then tells the language
    /// listeners.
    void LoadText();

    /// `listener` runs after every load of the table (at start and on each locale change), in
    /// the order added, until removed. Returns the id for RemoveLanguageChangedListener (never 0).
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);

    /// Locales whose column has a text for every row with an English text (EN always): the
    /// ones worth offering and choosing.
    static const std::vector<Locale>& AvailableLocales() { return availableLocales_; }
    static bool IsAvailable(Locale l);

    /// The font paths of the labels ("Font/CartoonShout"); no caller in the game.
    const std::string& fontEn();
    const std::string& fontUni();

private:
    std::string fontEnObj, fontUniObj;
    inline static std::vector<Locale> availableLocales_{Locale::EN};
    inline static engine::Event<> languageChanged_;
};

/// Template form of a support entry: {"systemLanguage": "Korean", "locale": 1}; a locale that is
/// none of Locale throws.
void from_json(const nlohmann::json& j, TextManager::SupportLocale& s);

}  // namespace vosk

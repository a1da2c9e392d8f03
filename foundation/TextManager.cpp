/*
 * Turns the JSON table into one key-to-text map for the current locale and serves lookups from it.
 * Awake first settles the locale, from the configured value, the stored number or the device
 * language, and then calls LoadText, which a later locale change goes through as well. LoadText
 * refills the static map and the list of complete locales before it redraws labels and calls
 * listeners, so both read the new texts. Until the first load, Get answers with the key itself.
 */
#include "foundation/TextManager.h"

#include <nlohmann/json.hpp>

#include "foundation/FoundationPrefsKey.h"
#include "foundation/TextSetter.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"

namespace vosk {

// Template form of a support entry: {"systemLanguage": "Korean", "locale": 1}.
void from_json(const nlohmann::json& j, TextManager::SupportLocale& s) {
    s.systemLanguage = j.value("systemLanguage", std::string());
    s.locale = Locale::EN;
    if (auto it = j.find("locale"); it != j.end()) {
        int n = engine::JsonToInt<int>(*it);
        // Checked before the cast; the numbers 0 to 5 have no gaps, so two bounds are enough: 5
        // gives TH, 6 throws. An entry without "locale" keeps EN.
        if (n < static_cast<int>(Locale::EN) || n > static_cast<int>(Locale::TH))
            throw std::out_of_range("no locale is numbered " + std::to_string(n));
        s.locale = static_cast<Locale>(n);
    }
}

namespace {

constexpr char kTablePath[] = "Data/Text";
constexpr const char* kLocaleKey = FoundationPrefsKey::LOCALE;
constexpr char kFontPath[] = "Font/CartoonShout";
// Sets the order in which complete locales are listed. A new Locale has to be added here, in
// TextData::Cell and in the upper bound of from_json.
constexpr Locale kLocales[] = {Locale::EN,   Locale::KOR,  Locale::JP,
                               Locale::CN_1, Locale::CN_2, Locale::TH};

// A missing cell, a null and a number all give an empty text, so one bad cell does not lose the
// row.
std::string CellText(const nlohmann::json& row, const char* field) {
    auto it = row.find(field);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

TextModelData ReadTable() {
    const nlohmann::json* j = engine::Resources::LoadJson(kTablePath);
    if (!j) {
        engine::Debug::LogError(
            "The text table Data/Text is missing or not JSON; every text shows its key");
        return {};
    }
    return TextModelData::FromJson(*j);
}

std::vector<Locale> Available(const TextModelData& model) {
    std::vector<Locale> out{Locale::EN};
    for (Locale l : kLocales) {
        if (l == Locale::EN) continue;
        // An empty table leaves just EN. One row with the English text "Shop" and an empty kor
        // cell rules out KOR; a row without an English text rules out nothing.
        bool complete = !model.text.empty();
        for (const TextData& row : model.text)
            if (!row.en.empty() && row.Cell(l).empty()) {
                complete = false;
                break;
            }
        if (complete) out.push_back(l);
    }
    return out;
}

}  // namespace

const std::string& TextData::Cell(Locale locale) const {
    switch (locale) {
        case Locale::KOR:
            return kor;
        case Locale::JP:
            return jp;
        case Locale::CN_1:
            return cn_1;
        case Locale::CN_2:
            return cn_2;
        case Locale::TH:
            return th;
        default:
            return en;
    }
}

TextModelData TextModelData::FromJson(const nlohmann::json& j) {
    TextModelData model;
    auto rows = j.is_object() ? j.find("text") : j.end();
    if (!j.is_object() || rows == j.end() || !rows->is_array()) {
        engine::Debug::LogError("The text table has no \"text\" array");
        return model;
    }
    model.text.reserve(rows->size());
    for (const nlohmann::json& row : *rows) {
        // The order of the tests matters: operator[] on a const object is undefined for an absent
        // key, so contains comes first.
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            engine::Debug::LogWarning("A text table row without a text \"key\" is skipped");
            continue;
        }
        model.text.push_back(TextData{
            CellText(row, "key"), CellText(row, "en"), CellText(row, "kor"), CellText(row, "jp"),
            CellText(row, "cn_1"), CellText(row, "cn_2"), CellText(row, "th")});
    }
    return model;
}

bool TextManager::IsAvailable(Locale l) {
    for (Locale a : availableLocales_)
        if (a == l) return true;
    return false;
}

void TextManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
    if (!forceLocale) {
        if (engine::Prefs::HasKey(kLocaleKey)) {
            locale = static_cast<Locale>(engine::Prefs::GetInt(kLocaleKey));
        } else {
            // A device language whose column is still untranslated would show bare keys.
            availableLocales_ = Available(ReadTable());
            // The list is filled just above because IsAvailable reads it and LoadText has not run
            // yet. The first entry that matches the language and has a complete column wins;
            // without one, EN stays.
            locale = Locale::EN;
            const std::string language = engine::Application::systemLanguage();
            for (const SupportLocale& s : supportLocales)
                if (s.systemLanguage == language && IsAvailable(s.locale)) {
                    locale = s.locale;
                    break;
                }
            // Stored even when EN is the fallback, so later starts take this number and no longer
            // ask for the device language.
            engine::Prefs::SetInt(kLocaleKey, static_cast<int>(locale));
        }
        engine::Prefs::Save();
    }
    LoadText();
}

// Returns a copy, so the text stays valid after a reload clears the map.
std::string TextManager::Get(std::string_view key) {
    if (key.empty()) return {};
    auto it = textData.find(std::string(key));
    if (it == textData.end() || it->second.empty()) return std::string(key);
    return it->second;
}

void TextManager::ChangeLocale(Locale newLocale) {
    if (newLocale == locale) return;
    // Set before the load, because LoadText picks the column by this member.
    locale = newLocale;
    LoadText();
}

void TextManager::LoadText() {
    // If the table cannot be read, the map stays empty and lookups give keys; labels and listeners
    // are still updated.
    textData.clear();
    TextModelData model = ReadTable();
    availableLocales_ = Available(model);
    textData.reserve(model.text.size());
    for (const TextData& row : model.text)
        if (!textData.emplace(row.key, row.Cell(locale)).second)
            engine::Debug::LogWarning("The text table has the key \"" + row.key +
                                      "\" twice; the first row counts");

    // Inactive labels can be passed over, since their OnEnable fetches the text when they are next
    // shown.
    for (TextSetter* setter : engine::FindObjectsOfType<TextSetter>())
        if (setter->isActiveAndEnabled()) setter->UpdateText();
    languageChanged_.Invoke();
}

int TextManager::AddLanguageChangedListener(std::function<void()> listener) {
    return languageChanged_.AddListener(std::move(listener));
}

void TextManager::RemoveLanguageChangedListener(int id) {
    languageChanged_.RemoveListener(id);
}

const std::string& TextManager::fontEn() {
    if (fontEnObj.empty()) fontEnObj = kFontPath;
    return fontEnObj;
}

const std::string& TextManager::fontUni() {
    if (fontUniObj.empty()) fontUniObj = kFontPath;
    return fontUniObj;
}

ENGINE_COMPONENT(TextManager, "TextManager", ENGINE_FIELD(TextManager, forceLocale),
                 ENGINE_FIELD(TextManager, supportLocales), ENGINE_FIELD(TextManager, locale));

}  // namespace vosk

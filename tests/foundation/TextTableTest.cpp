// Every text key the code and the design data use has a row in resources/Data/Text.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/TextKey.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// An unreadable file gives an empty string, which the JSON parser then rejects by throwing, so a
// missing table fails the test instead of passing as an empty one.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keys the game code asks for: literals passed to TextManager::Get and TextKey constants.
std::set<std::string> CodeKeys(const fs::path& root) {
    // Only literal keys are found; one held in a variable goes unseen. The \s* lets the literal
    // stand on the line after the bracket.
    static const std::regex get(R"re(TextManager::(?:Instance\(\)->)?Get\(\s*"([^"]+)")re");
    // The constant's name itself is taken as the key, so TextKey::quit asks for a row "quit".
    static const std::regex constant(R"(TextKey::([a-z0-9_]+))");
    std::set<std::string> keys;
    for (const char* folder :
         {"foundation", "game", "ui", "units", "battle", "town", "modes", "services"}) {
        // A folder that does not exist is skipped, since the iterator would throw on it.
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string text = ReadFile(e.path());
            for (const std::regex* r : {&get, &constant})
                for (std::sregex_iterator it(text.begin(), text.end(), *r), end; it != end; ++it)
                    keys.insert((*it)[1]);
        }
    }
    return keys;
}

// Keys the design data name: unit, mechanic and skill names and descriptions, dialogue
// speakers and lines, explore point names. Skill names are enumeration names, looked up in
// lower case.
std::set<std::string> DataKeys(const nlohmann::json& data) {
    std::set<std::string> keys;
    auto add = [&](const char* table, std::initializer_list<const char*> fields,
                   bool lower = false) {
        // Indexing a const JSON object by a missing key is not allowed, so presence is tested
        // first, for the table here and for each field below. Fields that are empty or not strings
        // name no key.
        if (!data.contains(table)) return;
        for (const auto& row : data[table])
            for (const char* f : fields)
                if (row.contains(f) && row[f].is_string() && !row[f].get<std::string>().empty())
                    keys.insert(lower ? Lower(row[f].get<std::string>())
                                      : row[f].get<std::string>());
    };
    add("characterDatas", {"name", "desc"});
    add("zombieDatas", {"name", "desc"});
    add("obstacleDatas", {"name", "desc"});
    add("skillDatas", {"desc"});
    // Separate from the descriptions because only the names are lowered.
    add("skillDatas", {"name"}, true);
    add("dialogue", {"name", "message"});
    add("explorePointData", {"name"});
    return keys;
}

TEST(TextTable, HasEveryKeyTheCodeAndDataUse) {
    const fs::path root = VOSK_SOURCE_DIR;
    auto table = nlohmann::json::parse(ReadFile(root / "resources/Data/Text.json"));
    std::set<std::string> have;
    for (const auto& row : table.at("text")) {
        std::string key = row.at("key").get<std::string>();
        // insert reports false for a key already present, which catches duplicates while the set
        // is being filled.
        EXPECT_TRUE(have.insert(key).second) << "duplicate key " << key;
        EXPECT_FALSE(row.value("en", std::string()).empty()) << "no English text for " << key;
    }

    std::set<std::string> wanted = CodeKeys(root);
    // Adds the declared constants too, so one that no code uses yet still needs a row.
    for (std::string_view k : TextKey::all) wanted.insert(std::string(k));
    std::set<std::string> data =
        DataKeys(nlohmann::json::parse(ReadFile(root / "resources/Data/Data.json")));
    // An empty set would satisfy the final loop without checking anything, so both sources are
    // first shown to have yielded keys.
    ASSERT_FALSE(data.empty());
    wanted.insert(data.begin(), data.end());
    ASSERT_TRUE(wanted.count("quit")) << "the scan found none of the code's keys";

    // EXPECT rather than ASSERT, so one run lists all the missing keys.
    for (const std::string& k : wanted) EXPECT_TRUE(have.count(k)) << "missing text key " << k;
}

}  // namespace
}  // namespace vosk

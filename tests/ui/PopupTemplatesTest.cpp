// Every popup the game opens by name has a template that makes a popup: the names written in
// the code where it opens them, and the buildings opened by their scene object's name. A name
// added to the code without its template fails here, not in front of a player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/Resources.h"
#include "town/Building.h"
#include "ui/PopupFixture.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The popup names in the game's code: the literal first argument of every call that opens a
/// popup by name (the popup manager's Open, the town buttons' OpenPopup, the shop's OpenAt).
std::set<std::string> NamesInCode() {
    static const std::regex opener(R"re((?:->Open|OpenPopup|OpenAt)\(\s*"([A-Za-z0-9_]+)")re");
    std::set<std::string> names;
    for (const char* folder :
         {"foundation", "units", "game", "ui", "battle", "town", "modes", "services", "app"}) {
        fs::path root = fs::path(VOSK_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), opener), end; m != end; ++m)
                names.insert((*m)[1].str());
        }
    }
    return names;
}

/// The town's buildings that open a popup named after their scene object (the others open the
/// shared building and production popups, named in the code).
std::set<std::string> BuildingPopupNames() {
    using BT = Building::Type;
    const std::set<int> ownPopup = {static_cast<int>(BT::HQ), static_cast<int>(BT::WAREHOUSE),
                                    static_cast<int>(BT::HOSPITAL), static_cast<int>(BT::FACTORY)};
    std::set<std::string> names;
    Json town =
        Json::parse(ReadFile(fs::path(engine::Resources::Root()) / "Prefabs/Town/town.json"));
    for (const Json& child : town.value("children", Json::array())) {
        if (!child.contains("overrides")) continue;
        const Json& self = child["overrides"].value("", Json::object());
        if (!self.contains("BuildingObject")) continue;
        if (ownPopup.count(self["BuildingObject"].value("buildingType", 0)))
            names.insert(child.value("name", ""));
    }
    return names;
}

using PopupTemplatesTest = RealPopups;

TEST_F(PopupTemplatesTest, EveryPopupTheGameOpensHasATemplateThatMakesAPopup) {
    std::set<std::string> names = NamesInCode();
    // The scan itself must see the openers, or it would pass on nothing.
    for (const char* known : {"shop", "pause", "option", "daily_check", "quest", "building"})
        ASSERT_TRUE(names.count(known)) << "the code scan missed \"" << known << "\"";
    std::set<std::string> buildings = BuildingPopupNames();
    EXPECT_EQ(buildings, (std::set<std::string>{"building_hq", "building_warehouse",
                                                "building_hospital", "building_factory"}));
    names.insert(buildings.begin(), buildings.end());

    std::vector<std::string> errors;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error || type == engine::LogType::Exception)
                errors.push_back(line);
        });
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + name));
        Popup* popup = manager->popupPooler.Get(name, &manager->transform());
        EXPECT_NE(popup, nullptr) << "the template makes no popup";
    }
    engine::Debug::RemoveLogListener(listener);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace vosk

/*
 * Saves, loads and deletes game files through DataHandler in the fixture's data folder and checks
 * both the files on disk and the log lines written. Each test runs with a log sink that collects
 * lines, so silence can be checked as well as text. Waves go to Replay under a number, and records
 * go to data under a name. Paths that climb out of the folder, and a folder that is also the
 * resource root, are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDataDir.h"
#include "foundation/DataHandler.h"
#include "foundation/DevLog.h"
#include "game/PlayerData.h"
#include "game/WaveData.h"
#include "platform/core/Resources.h"

using namespace vosk;
namespace fs = std::filesystem;

namespace {

struct DataHandlerTest : TestDataDir {
    void SetUp() override {
        TestDataDir::SetUp();
        // The sink captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        DevLog::SetLogSink([this](std::string_view t, bool) { lines.emplace_back(t); });
    }
    void TearDown() override {
        DevLog::SetLogSink({});
        TestDataDir::TearDown();
    }
    std::vector<std::string> lines;
};

TEST_F(DataHandlerTest, RecordedWavesAreNamedWithFourDigits) {
    WaveData w;
    w.waveData = {{1.5f, 201}, {3.f, 202}};
    DataHandler::saveData(w, 7);
    // Four digits is a minimum width: 7 is padded to 0007, while 12345 keeps all five digits.
    DataHandler::saveData(w, 12345);
    ASSERT_TRUE(fs::exists(dir_ / "Replay" / "Wave_0007.json"));
    ASSERT_TRUE(fs::exists(dir_ / "Replay" / "Wave_12345.json"));
    std::ifstream in(dir_ / "Replay" / "Wave_0007.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The match is exact, so field order, the absence of spaces and the 3.0 written for a whole
    // float are all part of the format.
    EXPECT_EQ(
        text,
        R"({"bonusCoin":0,"bonusExp":0,"waveData":[{"time":1.5,"enemyId":201},{"time":3.0,"enemyId":202}]})");
    // Saving a wave writes no log line, unlike saving a record, which writes one.
    EXPECT_TRUE(lines.empty());
}

TEST_F(DataHandlerTest, RecordsRoundTripAndMissingFilesAreSilent) {
    EXPECT_FALSE(DataHandler::loadData<PlayerData>("player1"));
    EXPECT_TRUE(lines.empty()) << "a missing file writes no log line";
    PlayerData d;
    d.coin = 55;
    DataHandler::saveData(d, "player1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Saved Data to: ", 0), 0u);
    EXPECT_EQ(lines[0].find('/'), std::string::npos) << "slashes are shown as backslashes";
    auto back = DataHandler::loadData<PlayerData>("player1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->coin, 55);
    EXPECT_TRUE(DataHandler::hasFile("data/player1.txt"));
    EXPECT_TRUE(DataHandler::deleteData("data/player1.txt"));
    // The first call removed the file, so a second delete finds nothing and reports false.
    EXPECT_FALSE(DataHandler::deleteData("data/player1.txt"));
}

TEST_F(DataHandlerTest, BrokenFilesAndPathsOutsideTheFolderAreRefused) {
    fs::create_directories(dir_ / "data");
    // The JSON stops after the colon, so the file exists but cannot be parsed; unlike a missing
    // file, this is logged.
    std::ofstream(dir_ / "data" / "bad.txt") << "{\"coin\":";
    lines.clear();
    EXPECT_FALSE(DataHandler::loadData<PlayerData>("bad"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Failed To Load Data from: ", 0), 0u);

    // The file really exists one level above the folder, so a false result comes from the path
    // being refused and not from a missing file.
    std::ofstream(dir_.parent_path() / "outside.txt") << "x";
    EXPECT_FALSE(DataHandler::hasFile("../outside.txt"));
    EXPECT_FALSE(DataHandler::deleteData("../outside.txt"));
    EXPECT_TRUE(fs::exists(dir_.parent_path() / "outside.txt"));
    fs::remove(dir_.parent_path() / "outside.txt");
    // Records are saved as data/<name>.txt, so this name would resolve to escape.txt directly in
    // the folder.
    DataHandler::saveData(PlayerData(), "../escape");
    EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
}

}  // namespace

namespace {

// A data folder pointed into the game's resources (a mistaken setting) never gets a recording
// written over or beside the shipped files.
TEST_F(DataHandlerTest, ARecordedWaveIsNeverWrittenIntoTheShippedResources) {
    // The root is shared by the whole process, so it is kept here and put back below.
    const std::string root = engine::Resources::Root();
    // Making the data folder itself the resource root puts Replay inside the resources.
    engine::Resources::SetRoot(dir_.string());
    WaveData w;
    w.waveData = {{0.f, 201}};
    DataHandler::saveData(w, 3);
    EXPECT_FALSE(fs::exists(dir_ / "Replay" / "Wave_0003.json"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("inside the game's resources"), std::string::npos);
    engine::Resources::SetRoot(root);
    DataHandler::saveData(w, 3);
    EXPECT_TRUE(fs::exists(dir_ / "Replay" / "Wave_0003.json")) << "an ordinary folder is written";
}

}  // namespace

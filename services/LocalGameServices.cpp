/*
 * Answers the game-services calls from files on disk. The profile and progress are loaded once by
 * the constructor, kept in memory and written back as whole files when a sign-in, sign-out or
 * better result changes them, while saved games are read from the save folder on every call. A
 * slot has to be opened first, because reading and committing both refuse one whose isOpen is
 * false. Completions run before the call returns, except that the sign-in prompt and the chooser
 * decide themselves when to answer.
 */
#include "services/LocalGameServices.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <system_error>

#include "foundation/GameSetting.h"
#include "platform/core/Log.h"

namespace vosk {

namespace fs = std::filesystem;

const char* ToString(SignInStatus s) {
    switch (s) {
        case SignInStatus::Success:
            return "Success";
        case SignInStatus::Canceled:
            return "Canceled";
        case SignInStatus::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enum, which then reads as a failure.
    return "Failed";
}

const char* ToString(SavedGameStatus s) {
    return s == SavedGameStatus::Success ? "Success" : "Failed";
}

const char* ToString(SelectUIStatus s) {
    switch (s) {
        case SelectUIStatus::SavedGameSelected:
            return "SavedGameSelected";
        case SelectUIStatus::UserClosedUI:
            return "UserClosedUI";
        case SelectUIStatus::Failed:
            return "Failed";
    }
    return "Failed";
}

namespace {

// Returns two digits per byte, so 16 bytes give 32 characters. The high half comes first: 0x3f
// gives digits[3] and digits[15], "3f".
std::string RandomHex(int bytes) {
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        unsigned v = rd() & 0xff;
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// An empty file gives an empty string; nothing is returned only when the file cannot be opened or
// the read breaks off.
std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

/// Writes through a temporary file and a rename, so a crash leaves the old file or the new.
bool WriteWhole(const fs::path& p, const void* data, size_t size) {
    std::error_code ec;
    // The error is not checked here: if the folder is still missing, opening the temporary file
    // fails and the function returns false.
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushed before the check, so a write that fails only when the buffer is emptied, as on a
        // full disk, is noticed before the old file is replaced. The block then closes the stream
        // ahead of the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool WriteText(const fs::path& p, const std::string& text) {
    return WriteWhole(p, text.data(), text.size());
}

// Parses with exceptions off, so a missing file, broken JSON and JSON that is not an object all
// come back as nothing, and callers carry on as if there were no file.
std::optional<nlohmann::json> ReadJson(const fs::path& p) {
    std::optional<std::string> text = ReadWhole(p);
    if (!text) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The game setting comes first, then the USER variable, then a fixed name, so the result is never
// empty. It is cut to 24 bytes.
std::string DefaultNickname() {
    std::string name = GameSettingText("VOSK_NICKNAME", "nickname");
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    if (name.empty()) name = "Survivor";
    return name.substr(0, 24);
}

}  // namespace

LocalGameServices::LocalGameServices(fs::path dataFolder, fs::path saveFolder)
    : dataFolder_(std::move(dataFolder)), saveFolder_(std::move(saveFolder)) {
    LoadProfile();
}

// Names become file names in the save folder, so separators and dots are refused: "Vosk_12"
// passes, "a/b" and "a.b" do not. The limit of 64 characters is inclusive.
bool LocalGameServices::IsValidSlotName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// ---- profile and sign-in ----------------------------------------------------------------------

void LocalGameServices::LoadProfile() {
    fs::path folder = dataFolder_ / "game_services";
    if (std::optional<nlohmann::json> j = ReadJson(folder / "profile.json")) {
        profileId_ = j->value("id", "");
        nickname_ = j->value("nickname", "");
        signedIn_ = j->value("signedIn", false);
    }
    // Only a newly made id forces a save, as it must be the same on the next run. A nickname
    // filled in for an existing id stays in memory until the next sign-in or sign-out saves the
    // profile.
    bool fresh = profileId_.empty();
    if (fresh) profileId_ = RandomHex(16);
    if (nickname_.empty()) nickname_ = DefaultNickname();
    if (fresh) SaveProfile();
    // Entries of the wrong type are skipped one by one, so a single bad value does not lose the
    // rest. Percents may be any number, but scores must be integers: a score stored as 12.5 is
    // ignored.
    if (std::optional<nlohmann::json> j = ReadJson(folder / "progress.json")) {
        if (j->contains("achievements") && (*j)["achievements"].is_object())
            for (auto& [id, v] : (*j)["achievements"].items())
                if (v.is_number()) percents_[id] = v.get<double>();
        if (j->contains("scores") && (*j)["scores"].is_object())
            for (auto& [id, v] : (*j)["scores"].items())
                if (v.is_number_integer()) scores_[id] = v.get<int64_t>();
    }
}

// A failed write is only logged; the state in memory stands for the rest of the run.
void LocalGameServices::SaveProfile() {
    nlohmann::json j = {{"id", profileId_}, {"nickname", nickname_}, {"signedIn", signedIn_}};
    if (!WriteText(dataFolder_ / "game_services" / "profile.json", j.dump(1)))
        engine::Debug::LogError("Game services: the profile could not be written");
}

void LocalGameServices::SaveProgress() {
    nlohmann::json j = {{"achievements", percents_}, {"scores", scores_}};
    if (!WriteText(dataFolder_ / "game_services" / "progress.json", j.dump(1)))
        engine::Debug::LogError("Game services: the progress could not be written");
}

// A kept sign-in succeeds without asking. Otherwise it fails at once when there is no prompt, or
// when the mode allows one question and this run has already asked it.
void LocalGameServices::Authenticate(SignInInteractivity mode,
                                     std::function<void(SignInStatus)> done) {
    if (signedIn_) {
        if (done) done(SignInStatus::Success);
        return;
    }
    if (!prompt_ || (mode == SignInInteractivity::CanPromptOnce && prompted_)) {
        if (done) done(SignInStatus::Failed);
        return;
    }
    // Set before asking and in both modes, so a forced question also uses up the single one of the
    // prompt-once mode, whatever the answer.
    prompted_ = true;
    // The answer may come later and uses this object, which must still exist then. The new state
    // is saved before `done` runs, so the callback already sees the player as signed in.
    prompt_(nickname_, [this, done](bool yes) {
        if (yes) {
            signedIn_ = true;
            SaveProfile();
        }
        if (done) done(yes ? SignInStatus::Success : SignInStatus::Canceled);
    });
}

// The code is the profile id, a dot and 32 fresh hex digits, so two calls give different codes for
// the same player.
std::string LocalGameServices::GetServerAuthCode() {
    return signedIn_ ? profileId_ + "." + RandomHex(16) : std::string();
}

// The signed-out state is saved, so the next run does not sign in by itself. `prompted_` is left
// alone: a prompt-once attempt later in this run still fails if a question was already shown.
void LocalGameServices::SignOut() {
    if (!signedIn_) return;
    signedIn_ = false;
    SaveProfile();
}

// ---- achievements and leaderboards ------------------------------------------------------------

void LocalGameServices::DefineAchievements(const std::vector<std::string>& ids) {
    achievementIds_ = ids;
}

// Follows the order of the defined ids and gives 0 to those without progress. Stored progress for
// an id that is not defined is kept but not listed.
std::vector<PlatformAchievement> LocalGameServices::Achievements() const {
    std::vector<PlatformAchievement> list;
    for (const std::string& id : achievementIds_) {
        auto it = percents_.find(id);
        double percent = it == percents_.end() ? 0 : it->second;
        list.push_back({id, percent >= 100, percent});
    }
    return list;
}

void LocalGameServices::LoadAchievements(
    std::function<void(std::vector<PlatformAchievement>)> done) {
    if (done) done(Achievements());
}

// Ids that are not defined are dropped, so DefineAchievements has to run before the first report.
// With 40 kept, a report of 30 changes nothing, and one of 130 is clamped to 100 and saved.
void LocalGameServices::ReportProgress(const std::string& id, double percent) {
    if (std::find(achievementIds_.begin(), achievementIds_.end(), id) == achievementIds_.end())
        return;
    percent = std::clamp(percent, 0.0, 100.0);
    double& kept = percents_[id];
    if (percent <= kept) return;  // progress never goes back
    kept = percent;
    SaveProgress();
}

// The first score on a board is kept even when it is zero or negative; after that only a strictly
// higher one is stored, so repeating the best score writes no file.
void LocalGameServices::ReportScore(int64_t score, const std::string& board) {
    if (board.empty()) return;
    auto it = scores_.find(board);
    if (it != scores_.end() && it->second >= score) return;
    scores_[board] = score;
    SaveProgress();
}

void LocalGameServices::ShowAchievementsUI() {
    if (showAchievements_) showAchievements_();
}

void LocalGameServices::ShowLeaderboardUI() {
    if (showLeaderboards_) showLeaderboards_();
}

// ---- saved games ------------------------------------------------------------------------------

std::vector<SavedGameSlot> LocalGameServices::ListSlots(bool& ok) const {
    // A save folder that does not exist yet is an empty list, not a failure; `ok` turns false only
    // when reading the folder breaks off.
    ok = true;
    std::vector<std::pair<fs::file_time_type, SavedGameSlot>> found;
    std::error_code ec;
    if (!fs::exists(saveFolder_, ec)) return {};
    for (fs::directory_iterator it(saveFolder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // The metadata file stands for the slot. Covers, saved bytes and leftover ".tmp" files
        // have other extensions and are passed over.
        if (p.extension() != ".json") continue;
        std::string name = p.stem().string();
        if (!IsValidSlotName(name)) continue;
        std::optional<nlohmann::json> meta = ReadJson(p);
        if (!meta) continue;
        SavedGameSlot slot;
        slot.filename = name;
        slot.playedTimeSeconds = meta->value("playedTime", int64_t{0});
        slot.description = meta->value("description", "");
        slot.hasCover = fs::exists(saveFolder_ / (name + ".png"));
        // A separate error code, because `ec` controls the loop: a file time that cannot be read
        // must not end the listing.
        std::error_code tec;
        found.push_back({fs::last_write_time(p, tec), slot});
    }
    if (ec) {
        engine::Debug::LogError("Game services: the save folder could not be read: " +
                                ec.message());
        ok = false;
        return {};
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SavedGameSlot> slots;
    for (auto& [t, s] : found) slots.push_back(std::move(s));
    return slots;
}

// An empty path means either a refused name or a slot without a cover.
fs::path LocalGameServices::CoverPath(const std::string& name) const {
    if (!IsValidSlotName(name)) return {};
    fs::path p = saveFolder_ / (name + ".png");
    std::error_code ec;
    return fs::exists(p, ec) ? p : fs::path();
}

void LocalGameServices::ShowSelectSavedGameUI(const std::string& title, int maxDisplay,
                                              bool allowCreate, bool allowDelete, SelectDone done) {
    if (!chooser_) {
        if (done) done(SelectUIStatus::UserClosedUI, std::nullopt);
        return;
    }
    chooser_({title, maxDisplay, allowCreate, allowDelete}, std::move(done));
}

// Writes nothing to disk. A name without files opens with zero played time and no description, and
// its files first appear with CommitUpdate; until then reading it fails.
void LocalGameServices::OpenWithAutomaticConflictResolution(const std::string& name,
                                                            SlotDone done) {
    SavedGameSlot slot;
    slot.filename = name;
    if (!IsValidSlotName(name)) {
        engine::Debug::LogError("Game services: refused the slot name \"" + name + "\"");
        if (done) done(SavedGameStatus::Failed, slot);
        return;
    }
    // One copy per slot on this machine: there is never a conflict to resolve.
    if (std::optional<nlohmann::json> meta = ReadJson(saveFolder_ / (name + ".json"))) {
        slot.playedTimeSeconds = meta->value("playedTime", int64_t{0});
        slot.description = meta->value("description", "");
    }
    slot.hasCover = !CoverPath(name).empty();
    slot.isOpen = true;
    if (done) done(SavedGameStatus::Success, slot);
}

// Slots from ListSlots are not open, so they must go through OpenWithAutomaticConflictResolution
// first. A ".sav" file of zero length still reads as a success with no bytes.
void LocalGameServices::ReadBinaryData(const SavedGameSlot& slot, ReadDone done) {
    std::optional<std::string> bytes;
    if (slot.isOpen && IsValidSlotName(slot.filename))
        bytes = ReadWhole(saveFolder_ / (slot.filename + ".sav"));
    if (!done) return;
    if (!bytes) {
        done(SavedGameStatus::Failed, {});
        return;
    }
    done(SavedGameStatus::Success, std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

void LocalGameServices::FetchAllSavedGames(ListDone done) {
    bool ok = true;
    std::vector<SavedGameSlot> slots = ListSlots(ok);
    if (done) done(ok ? SavedGameStatus::Success : SavedGameStatus::Failed, std::move(slots));
}

// Each step runs only if the ones before it succeeded. On failure the callback gets the slot as it
// was passed in, without the new played time, description or cover flag.
void LocalGameServices::CommitUpdate(const SavedGameSlot& slot, const SavedGameUpdate& update,
                                     const std::vector<uint8_t>& bytes, SlotDone done) {
    SavedGameSlot written = slot;
    bool ok = slot.isOpen && IsValidSlotName(slot.filename);
    fs::path base = saveFolder_ / slot.filename;
    // The suffix is added to a temporary copy, so `base` stays clean for the next file: "Vosk_3"
    // gives "Vosk_3.sav", then "Vosk_3.png" and "Vosk_3.json".
    if (ok) ok = WriteWhole(fs::path(base) += ".sav", bytes.data(), bytes.size());
    std::error_code ec;
    if (ok && update.coverPng)
        ok = WriteWhole(fs::path(base) += ".png", update.coverPng->data(), update.coverPng->size());
    else if (ok)
        fs::remove(fs::path(base) += ".png", ec);
    if (ok) {
        nlohmann::json meta = {{"playedTime", update.playedTimeSeconds},
                               {"description", update.description}};
        ok = WriteText(fs::path(base) += ".json", meta.dump(1));
    }
    if (ok) {
        written.playedTimeSeconds = update.playedTimeSeconds;
        written.description = update.description;
        written.hasCover = update.coverPng.has_value();
    } else {
        engine::Debug::LogError("Game services: the slot \"" + slot.filename +
                                "\" could not be written");
    }
    if (done) done(ok ? SavedGameStatus::Success : SavedGameStatus::Failed, written);
}

// True when at least one of the three files was removed, so deleting a slot that has no cover
// still counts, and a name with no files gives false.
bool LocalGameServices::DeleteSavedGame(const std::string& name) {
    if (!IsValidSlotName(name)) return false;
    std::error_code ec;
    bool any = false;
    // The metadata first: a slot without it is no longer listed even if the rest stays.
    for (const char* ext : {".json", ".sav", ".png"})
        any |= fs::remove(saveFolder_ / (name + ext), ec);
    return any;
}

}  // namespace vosk

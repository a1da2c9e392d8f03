/*
 * Writes, reads, checks and deletes plain files under the persistent data folder. The templates in
 * the header turn records into JSON text and back, and this code moves that text to and from disk.
 * Both save routes end in WriteAll, which creates missing folders and swaps the finished file in
 * by rename. Names and relative paths from callers go through SafeRelative before they are joined
 * to the data folder. File system calls take an error_code, so their failures become log lines or
 * plain return values.
 */
#include "foundation/DataHandler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/DevLog.h"
#include "platform/core/Resources.h"
#include "platform/device/Application.h"

namespace vosk {
namespace fs = std::filesystem;
namespace {

// Used for log lines only; the paths that open files keep their own separators.
std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

/// A relative path that stays inside the data folder (no "..", not absolute).
bool SafeRelative(const std::string& rel) {
    if (rel.empty()) return false;
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole components, so "a..b" passes while "a/../b" is refused even though it would
    // resolve inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

/// Whether `path` lies inside the game's shipped resources (a data folder pointed there).
bool InsideResources(const fs::path& path) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(engine::Resources::Root(), ec), ec);
    if (ec || root.empty()) return false;
    fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    // Compares component by component: the target is inside when the whole root is used up. With
    // root "/g/res", "/g/res/x" matches but "/g/res2/x" does not, which a plain text prefix test
    // would get wrong.
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return r == root.end();
}

/// Writes all bytes, replacing the file, through a temporary so a failure leaves the old one.
bool WriteAll(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The temporary sits beside the target, so the rename stays within one folder and needs no
    // copy between file systems.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows in the stream state tested next;
        // the old file is still untouched then.
        out.close();
        if (!out) {
            error = "could not write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // The message is taken first because the remove below overwrites `ec`.
        error = ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

fs::path DataFile(const std::string& name) {
    return fs::path(engine::Application::persistentDataPath()) / "data" / (name + ".txt");
}

}  // namespace

std::string DataHandler::WavePath(int wave) {
    char file[32];
    // Pads to at least four digits: 7 gives "Wave_0007.json", 12345 gives "Wave_12345.json". The
    // longest int still fits the buffer.
    std::snprintf(file, sizeof file, "Wave_%04d.json", wave);
    return (fs::path(engine::Application::persistentDataPath()) / "Replay" / file).string();
}

void DataHandler::saveWaveText(const std::string& json, int wave) {
    std::string path = WavePath(wave);
    if (InsideResources(path)) {
        // A recording never replaces what the game ships.
        DevLog::Log("Failed To PlayerInfo Data to: " + Backslashed(path));
        DevLog::Log("Error: the data folder lies inside the game's resources");
        return;
    }
    std::string error;
    if (!WriteAll(path, json, error))
        DevLog::Log("Failed To PlayerInfo Data to: " + Backslashed(path));
}

void DataHandler::saveText(const std::string& text, const std::string& name) {
    // SafeRelative alone would let "a/b" through; the extra test keeps saved names directly in the
    // "data" folder.
    if (!SafeRelative(name) || name.find('/') != std::string::npos) {
        DevLog::Log("Failed To PlayerInfo Data to: " + Backslashed(name));
        DevLog::Log("Error: not a plain file name");
        return;
    }
    std::string path = DataFile(name).string();
    std::string error;
    if (WriteAll(path, text, error)) {
        DevLog::Log("Saved Data to: " + Backslashed(path));
    } else {
        DevLog::Log("Failed To PlayerInfo Data to: " + Backslashed(path));
        DevLog::Log("Error: " + error);
    }
}

std::optional<std::string> DataHandler::loadText(const std::string& name) {
    // Applies the same name rule as saveText, but a refused name gives nothing and no log line.
    if (!SafeRelative(name) || name.find('/') != std::string::npos) return std::nullopt;
    fs::path path = DataFile(name);
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec) || !fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        LogLoadFailure(name);
        return std::nullopt;
    }
    return text.str();
}

void DataHandler::LogLoadFailure(const std::string& name) {
    DevLog::Log("Failed To Load Data from: " + Backslashed(DataFile(name).string()));
}

bool DataHandler::deleteData(const std::string& path) {
    if (!SafeRelative(path)) return false;
    fs::path full = fs::path(engine::Application::persistentDataPath()) / path;
    std::error_code ec;
    if (!fs::is_directory(full.parent_path(), ec) || !fs::is_regular_file(full, ec)) return false;
    // remove returns false without an error when the file vanished after the check above, hence
    // the fallback text.
    if (!fs::remove(full, ec) || ec) {
        DevLog::Log("Failed To Delete Data: " + (ec ? ec.message() : std::string("not removed")));
        return false;
    }
    return true;
}

bool DataHandler::hasFile(const std::string& path) {
    if (!SafeRelative(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(engine::Application::persistentDataPath()) / path, ec);
}

}  // namespace vosk

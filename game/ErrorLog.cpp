#include "game/ErrorLog.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/PrefsKey.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"

namespace vosk {
namespace fs = std::filesystem;

namespace {

fs::path LogFile() {
    return fs::path(engine::Application::persistentDataPath()) / "error_log.txt";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newest kLimit bytes at most, from a line start (the mail carries whole entries).
std::string Tail(std::string text) {
    if (text.size() <= ErrorLog::kLimit) return text;
    text.erase(0, text.size() - ErrorLog::kLimit);
    auto nl = text.find('\n');
    text.erase(0, nl == std::string::npos ? text.size() : nl);
    return text;
}

// Replaces the file in one go: a reader sees the old log or the new one.
bool WriteWhole(const fs::path& file, const std::string& text) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

// Once per data folder: a log an older build kept in the preference comes first.
void MoveOldPreference(const fs::path& file) {
    static fs::path checked;
    if (checked == file) return;
    checked = file;
    if (!engine::Prefs::HasKey(PrefsKey::ERROR_LOG)) return;
    std::error_code ec;
    std::string now = fs::exists(file, ec) ? ReadFile(file) : std::string();
    if (WriteWhole(file, Tail(engine::Prefs::GetString(PrefsKey::ERROR_LOG) + now)))
        engine::Prefs::DeleteKey(PrefsKey::ERROR_LOG);
}

}  // namespace

void ErrorLog::Append(std::string_view entry) {
    const fs::path file = LogFile();
    MoveOldPreference(file);
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
        if (!out.flush()) return;
    }
    std::error_code ec;
    if (fs::file_size(file, ec) > 2 * kLimit && !ec) WriteWhole(file, Tail(ReadFile(file)));
}

std::string ErrorLog::Read() {
    const fs::path file = LogFile();
    MoveOldPreference(file);
    std::error_code ec;
    return fs::exists(file, ec) ? Tail(ReadFile(file)) : std::string();
}

}  // namespace vosk

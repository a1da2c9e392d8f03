/*
 * Builds the player's support text from the device data, the tail of the error log and the JSON
 * record, and offers it to the desktop as a mailto link. SendingBugReport opens the link and reads
 * a shared outcome: an immediate failure goes straight to ShowTextToCopy, while a pending one is
 * left to a coroutine on the host, which reads the same outcome once it has settled. The fallback
 * builds the body again, so its log and record are those of that later moment. The converters at
 * the end share no state with the mail.
 */
#include "game/SupportMail.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "foundation/DevLog.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/ErrorLog.h"
#include "game/PlayerData.h"
#include "game/RecordKeeper.h"
#include "platform/core/Component.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

// The newest `limit` bytes of `log`, starting on a whole UTF-8 character.
std::string Newest(const std::string& log, size_t limit) {
    if (log.size() <= limit) return log;
    // With a 10000-byte log and a limit of 8192 the cut starts at 1808. If that is the second byte
    // of a three-byte character, the loop moves on to 1810, so the result can be slightly shorter
    // than the limit.
    size_t from = log.size() - limit;
    while (from < log.size() && (static_cast<unsigned char>(log[from]) & 0xC0) == 0x80) ++from;
    return log.substr(from);
}

}  // namespace

std::string SupportMail::EscapeURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: every input byte becomes three output characters.
    out.reserve(text.size() * 3);
    // The bytes must be unsigned: a negative char would shift to a negative index into the digit
    // table.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Each byte is escaped by itself, high half first: 0xEA gives 14 and 10, so "%EA". A
            // multi-byte character becomes several such groups.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string SupportMail::Subject() {
    return "버그 리포트 / 기타 문의사항";
}

std::string SupportMail::Body() const {
    // The limit counts bytes before escaping. In the link each can become three, so 8192 bytes of
    // log may take up to 24576.
    std::string log = Newest(ErrorLog::Read(), mailErrorLogLimit);
    const PlayerData* player = records_.playerData().get();
    std::string record = player ? PlayerDataToJson(*player) : std::string("{}");
    return "이 곳에 내용을 작성해주세요.\n\n\n\n________Device Model : " +
           engine::Application::deviceModel() +
           "\n\nDevice OS : " + engine::Application::operatingSystem() + "\n\nErrorLog : " + log +
           "\n\nPlayerData : " + record + "\n\n________";
}

std::string SupportMail::MailURL() const {
    // Both fields are escaped because a raw '&' or line break in the log or record would end the
    // body early or break the link.
    return "mailto:" + supportAddress + "?subject=" + EscapeURL(Subject()) +
           "&body=" + EscapeURL(Body());
}

void SupportMail::SendingBugReport() {
    DevLog::Log("SendingBugReport   \n" + ErrorLog::Read());
    engine::Application::OpenState state = engine::Application::OpenURLWatched(MailURL());
    if (state->load() == engine::Application::OpenOutcome::Failed) {
        ShowTextToCopy();
        return;
    }
    if (state->load() == engine::Application::OpenOutcome::Pending && host_ &&
        host_->isActiveAndEnabled())
        watch_ = host_->StartCoroutine(WaitForMailProgram(std::move(state)));
}

// The state is taken by value so that the coroutine keeps its own share of it across the wait,
// after the caller's variable is gone.
engine::Routine SupportMail::WaitForMailProgram(engine::Application::OpenState state) {
    // The opener ends once the mail program has the link, or at once when there is none.
    engine::WaitUntil answered(
        [state] { return state->load() != engine::Application::OpenOutcome::Pending; });
    co_await answered;
    if (state->load() == engine::Application::OpenOutcome::Failed) ShowTextToCopy();
}

void SupportMail::ShowTextToCopy() {
    namespace fs = std::filesystem;
    fs::path file = fs::path(engine::Application::persistentDataPath()) / kReportFile;
    std::string text = "To: " + supportAddress + "\nSubject: " + Subject() + "\n\n" + Body() + "\n";
    // Binary mode keeps the line ends as written, and truncation drops the previous report, so the
    // file holds one report.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffered text, so a write that fails only now is caught
    // along with a failed open.
    out.close();
    if (!out) DevLog::LogError("SendingBugReport: cannot write " + file.string());
    PopupManager::Instance()->Message(TextFormat::Format(
        TextManager::Get("support_mail_no_program"), supportAddress, Subject(), file.string()));
}

// --- Converters --------------------------------------------------------------------------------

std::vector<int32_t> SupportMail::ByteArrayToIntArray(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> ints;
    // One to three bytes left at the end are dropped: 6 bytes give one number.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        // Lowest byte first, whatever the machine's own order: 01 02 00 00 gives 1 + 2 * 256 =
        // 513. Widening before the shift keeps the top byte out of the sign bit of an int.
        uint32_t v = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                     uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24;
        ints.push_back(static_cast<int32_t>(v));
    }
    return ints;
}

std::vector<uint8_t> SupportMail::IntArrayToByteArray(const std::vector<int32_t>& ints) {
    std::vector<uint8_t> bytes;
    bytes.reserve(ints.size() * 4);
    for (int32_t i : ints) {
        auto v = static_cast<uint32_t>(i);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
    }
    return bytes;
}

std::string SupportMail::ByteArrayToString(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Decimal values run together without a separator, so {1, 23} and {12, 3} both give "123" and
    // the bytes can't be recovered in general.
    for (uint8_t b : bytes) out += std::to_string(b);
    return out;
}

// Takes one digit per byte, so "120" gives {1, 2, 0}. It reverses ByteArrayToString only for bytes
// from 0 to 9.
std::vector<uint8_t> SupportMail::StringToByteArray(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    // A character that is no digit reads as 0.
    for (char c : text) bytes.push_back(c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : 0);
    return bytes;
}

std::string SupportMail::IntArrayToString(const std::vector<int32_t>& ints) {
    std::string out;
    for (size_t i = 0; i < ints.size(); ++i) {
        if (i) out += ' ';
        out += std::to_string(ints[i]);
    }
    return out;
}

std::vector<int32_t> SupportMail::StringToIntArray(std::string_view text) {
    std::vector<int32_t> ints;
    size_t start = 0;
    // The test includes the end position so that a last empty part counts too: "5 " gives {5, 0}.
    // Empty text gives {0}, so an empty list does not survive the trip through IntArrayToString
    // and back.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        // from_chars leaves this 0 in place when it finds no number or one too large for 32 bits.
        // It stops at the first character that doesn't fit, so "12x" gives 12.
        int32_t v = 0;
        // A part that is no number reads as 0, so the count of parts is kept.
        std::from_chars(part.data(), part.data() + part.size(), v);
        ints.push_back(v);
        start = end + 1;
    }
    return ints;
}

}  // namespace vosk

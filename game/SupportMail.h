/// The support mail: the options' support button opens the desktop's mail program with a
/// prepared message to the support address (subject, room for the player's words, the device,
/// the system, the error log and the whole player record). Nothing is sent by the game. When
/// no mail program takes the link, the player is shown the address and where the report's text
/// was written, to paste it into a mail by hand. Also a few byte and text converters nothing
/// calls. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/device/Application.h"

namespace engine {
class Component;
}

namespace vosk {

class RecordKeeper;

class SupportMail {
public:
    SupportMail(RecordKeeper& records, engine::Component* host) : records_(records), host_(host) {}

    /// Opens the prepared mail; see the class note for a desktop without a mail program.
    void SendingBugReport();

    /// The mail's subject and body as the player reads them (not yet escaped).
    static std::string Subject();
    std::string Body() const;
    /// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
    std::string MailURL() const;

    /// UTF-8 bytes percent-encoded as form data: letters, digits and "-._*" stay, everything
    /// else becomes %XX (capitals); a space is "%20", never "+".
    static std::string EscapeURL(std::string_view text);

    static std::vector<int32_t> ByteArrayToIntArray(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> IntArrayToByteArray(const std::vector<int32_t>& ints);
    static std::string ByteArrayToString(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> StringToByteArray(std::string_view text);
    static std::string IntArrayToString(const std::vector<int32_t>& ints);
    static std::vector<int32_t> StringToIntArray(std::string_view text);

    /// The support address (setting).
    std::string supportAddress = "support@vosk.example";
    /// The mail carries only the newest part of the error log, so the link stays short enough
    /// for the desktop to pass on (an argument may not exceed 128 KB).
    size_t mailErrorLogLimit = 8 * 1024;
    /// Where the report goes when no mail program takes it: a file of the data folder.
    static constexpr const char* kReportFile = "support-mail.txt";

private:
    engine::Routine WaitForMailProgram(engine::Application::OpenState state);
    void ShowTextToCopy();

    RecordKeeper& records_;
    engine::Component* host_;
    engine::Coroutine watch_;
};

}  // namespace vosk

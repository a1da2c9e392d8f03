/// The error log the support mail carries: "error_log.txt" in the data folder, each entry
/// appended in one write (no sync: a killed game loses nothing written, only a power cut may).
/// Kept to its newest 32 KB from a line start by one rewrite once it has grown to twice that,
/// and read no longer than that. A log left in the preference "ERROR_LOG" by an older build is
/// moved into the file on first use. Main thread only.
///
/// A folder that cannot be written loses the entries quietly: the log cannot report itself.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vosk {

class ErrorLog {
public:
    static constexpr size_t kLimit = 32 * 1024;
    static void Append(std::string_view entry);
    /// The newest kLimit bytes at most, from a line start.
    static std::string Read();
};

}  // namespace vosk

/*
 * Turns a cell key into numbers, so "3_12" gives row 3 and column 12, while id keeps the whole
 * key.
 */
#include "game/DeployData.h"

#include <charconv>

namespace vosk {

DeployData::DeployData(std::string key) : id(std::move(key)) {
    auto sep = id.find('_');
    if (sep == std::string::npos || id.find('_', sep + 1) != std::string::npos) return;
    int r = 0, c = 0;
    auto a = std::from_chars(id.data(), id.data() + sep, r);
    auto b = std::from_chars(id.data() + sep + 1, id.data() + id.size(), c);
    if (a.ec != std::errc() || a.ptr != id.data() + sep || sep == 0) return;
    if (b.ec != std::errc() || b.ptr != id.data() + id.size() || sep + 1 == id.size()) return;
    // Assigned only once both parts have parsed, so "3_x" does not leave row at 3.
    row = r;
    column = c;
}

}  // namespace vosk

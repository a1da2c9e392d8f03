/// An enum member's name as text keys and sprite names use it.
#pragma once
#include <cctype>
#include <string>

#include "foundation/JsonRecord.h"

namespace vosk {

/// A member's name in lower case; "none" for a value that has no name.
template <class E>
std::string LowerEnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) {
            std::string s = name;
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
    return "none";
}

}  // namespace vosk

/// The units' classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

struct Character;

}  // namespace vosk

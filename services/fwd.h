/// The outside services' classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

class AdvertiseManager;
class CloudManager;
class FBANManager;
class GPManager;

}  // namespace vosk

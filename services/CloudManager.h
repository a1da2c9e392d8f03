/// The hosted realtime database and its sign-in, holding the arena records.
/// STAND-IN: holds no connection (until the hosted database client exists).
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

class CloudManager : public Singleton<CloudManager> {
public:
    void Awake() override;
};

}  // namespace vosk

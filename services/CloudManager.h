/// The hosted realtime database and its sign-in, holding the arena records.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the hosted database client exists: holds no connection.
class CloudManager : public Singleton<CloudManager> {
public:
    void Awake() override;
};

}  // namespace vosk

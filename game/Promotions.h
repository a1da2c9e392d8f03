/// STAND-IN: the coin-drop rate, the daily check-in and the sale packages change nothing until
/// their rules are built. Start-up, the town entry, the network clock and the record adoption
/// already call them where those rules will run.
#pragma once
#include <string>

namespace vosk {

class Promotions {
public:
    void UpdateCoinDropRate();
    void CheckDailyCheck();
    void PackageWaitOpen();
    void PackageForceOpen(const std::string& id, const std::string& time);
};

}  // namespace vosk

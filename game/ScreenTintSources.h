/// The sources the foundation's presentation components read the screen colour filter and the
/// explore darkness from. The game manager installs them while it lives.
#pragma once

namespace vosk {

/// The game manager's filter, and whether an explore manager runs.
void InstallScreenTintSources();
/// Back to no sources: no filter, no explore darkness.
void ClearScreenTintSources();

}  // namespace vosk

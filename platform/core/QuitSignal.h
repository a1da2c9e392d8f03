/// A quit asked from outside the game (SIGTERM, Ctrl-C): the signal handler only sets a flag,
/// and the runtime's next frame sends the quit notice on the main thread, as a closed window
/// does, so the game saves before it stops.
#pragma once

namespace engine {

/// Safe in a signal handler: sets a lock-free flag that the next Runtime::Step takes.
void RequestQuitFromSignal(int signal);
/// Takes the pending request: its signal, or 0 when none. Runtime::Step calls it.
int TakeQuitRequest();
/// The signal of the last request a runtime took, 0 when none did.
int LastQuitSignal();
/// Forgets the last signal and any request still pending (a new run starts).
void ForgetQuitSignal();

}  // namespace engine

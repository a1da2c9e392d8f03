/// The remote configuration service: string values by key, and a notice when new values arrive.
/// Values come from a JSON object file (path: $VOSK_REMOTE_CONFIG, else the resource
/// "Settings/RemoteConfig"); number and bool values read as their JSON text. Fetch() reads the
/// file and delivers the notice on the next frame of the current runtime, as a real service's
/// reply would arrive; the game's start-up fetches once. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::RemoteConfig {

/// The value of `key`, or `defaultValue` when the key is absent.
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool HasKey(std::string_view key);
/// Keys in file order.
int GetCount();
/// Key `i` (0-based); empty when out of range.
std::string GetKey(int i);

/// Subscribe to the notice of new values; returns an id for RemoveUpdatedListener. Listeners may
/// add or remove listeners while being notified.
int AddUpdatedListener(std::function<void()> listener);
void RemoveUpdatedListener(int id);

/// Reads the values now and notifies on the next frame (at once without a runtime). A missing
/// or malformed file keeps the previous values, logs an error and sends no notice. Returns
/// whether new values were read.
bool Fetch();

/// The file Fetch() reads.
std::string SourcePath();

/// Tests: replace the values from JSON text and notify at once (no file involved).
bool SetForTests(std::string_view jsonText);
/// Tests: forget values and listeners.
void ResetForTests();

}  // namespace engine::RemoteConfig

#pragma once
// The persistent data folder: SDL's preference path for the game ("~/.local/share/Quillo/QuilloGolf/" on
// Linux) unless the command line names another with --data-dir. Holds the save, preferences, caches and logs.
#include <string>

namespace Engine::DataFolder {

// Sets the folder (created if missing). Empty: the platform's preference path. A folder that was named but
// cannot be used (not creatable, not a folder, not writable) is refused: false, the reason in `error`, and
// the folder stays as it was; the game never falls back to another folder behind the player's back.
bool Init(const std::string& overridePath, std::string* error = nullptr);
// With a trailing "/". Before Init: the platform's preference path.
const std::string& Path();
std::string File(const std::string& name); // Path() + name

} // namespace Engine::DataFolder

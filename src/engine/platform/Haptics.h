#pragma once
// Short haptic impacts for taps, strikes and rewards. Where the machine has a rumble device (a phone, a game
// pad) SDL plays it; elsewhere an impact is only logged at debug level. Whether the player wants vibration is
// the game's setting: callers check it before asking.
#include "engine/core/Event.h"

namespace Engine::Haptics {

enum class Impact { Light, Medium, Heavy };

// Looks for a rumble device (initialises SDL's haptic subsystem). Without this call every impact is a no-op.
// Returns whether one was found.
bool Init();
void Shutdown();
bool Available();

void Play(Impact impact);

// Raised for every impact asked for, device or not (sound-and-feel tests listen here).
Event<Impact>& OnPlayed();

const char* Name(Impact impact); // "light", "medium", "heavy"

} // namespace Engine::Haptics

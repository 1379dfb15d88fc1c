#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine::Haptics {
namespace {

SDL_Haptic*& Device() {
  static SDL_Haptic* device = nullptr;
  return device;
}

struct Rumble {
  float strength;
  Uint32 ms;
};

// Short and distinct enough to tell apart in the hand; longer pulses feel like a notification, not a hit.
Rumble RumbleFor(Impact impact) {
  switch (impact) {
  case Impact::Light:
    return {0.3f, 20};
  case Impact::Medium:
    return {0.6f, 35};
  case Impact::Heavy:
    return {1.0f, 50};
  }
  return {0.5f, 30};
}

// A game pad the window has opened, with rumble motors; null when none is plugged in. Looked up at each impact,
// so a pad plugged in or pulled out mid-game is followed without any bookkeeping here.
SDL_GameController* RumblePad() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad && SDL_GameControllerHasRumble(pad) == SDL_TRUE) return pad;
  }
  return nullptr;
}

} // namespace

const char* Name(Impact impact) {
  switch (impact) {
  case Impact::Light:
    return "light";
  case Impact::Medium:
    return "medium";
  case Impact::Heavy:
    return "heavy";
  }
  return "unknown";
}

bool Init() {
  if (Device()) return true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Debug("haptics", "no haptic subsystem: {}", SDL_GetError());
    return false;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      Device() = h;
      Log::Info("haptics", "rumble device: {}", SDL_HapticName(i) ? SDL_HapticName(i) : "unnamed");
      return true;
    }
    SDL_HapticClose(h);
  }
  Log::Debug("haptics", "no rumble device; impacts are not felt");
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return false;
}

void Shutdown() {
  if (!Device()) return;
  SDL_HapticClose(Device());
  Device() = nullptr;
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Available() { return Device() != nullptr || RumblePad() != nullptr; }

void Play(Impact impact) {
  OnPlayed().Raise(impact);
  if (SDL_GameController* pad = RumblePad()) {
    // Both motors: the low one carries the weight of a heavy hit, the high one the snap of a light one.
    const Rumble r = RumbleFor(impact);
    const auto level = static_cast<Uint16>(r.strength * 0xFFFF);
    if (SDL_GameControllerRumble(pad, level, level, r.ms) == 0) return;
    Log::Debug("haptics", "{} impact not played on the pad: {}", Name(impact), SDL_GetError());
  }
  if (!Device()) {
    Log::Debug("haptics", "{} impact (no device)", Name(impact));
    return;
  }
  Rumble r = RumbleFor(impact);
  if (SDL_HapticRumblePlay(Device(), r.strength, r.ms) != 0)
    Log::Debug("haptics", "{} impact not played: {}", Name(impact), SDL_GetError());
}

Event<Impact>& OnPlayed() {
  static Event<Impact> event;
  return event;
}

} // namespace Engine::Haptics

/*
 * Each service keeps its replacement function in a static behind an accessor and calls it when one
 * is set. Otherwise it uses the default: minimising the SDL window, or logging the request and
 * answering false.
 */
#include "engine/platform/AppServices.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine::AppServices {
namespace {

std::function<bool()>& Sender() {
  static std::function<bool()> sender;
  return sender;
}

std::function<bool()>& Prompt() {
  static std::function<bool()> prompt;
  return prompt;
}

} // namespace

bool SendToBackground() {
  if (Sender()) return Sender()();
  // The game's one window, whatever system opened it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Info("app", "no window to send to the background");
    return false;
  }
  // This is null when no GL context is current on the calling thread. SDL numbers windows from 1,
  // so the fallback asks for the first one created.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) window = SDL_GetWindowFromID(1);
  if (!window) {
    Log::Info("app", "no window to send to the background");
    return false;
  }
  SDL_MinimizeWindow(window);
  return true;
}

void SetBackgroundSender(std::function<bool()> sender) { Sender() = std::move(sender); }

bool RequestRating() {
  if (Prompt()) return Prompt()();
  Log::Info("app", "rating prompt asked for: this platform has none");
  return false;
}

void SetRatingPrompt(std::function<bool()> prompt) { Prompt() = std::move(prompt); }

} // namespace Engine::AppServices

#pragma once
// Small platform services the application shell calls: sending the game to the background, and the hook the
// rating prompt goes through. Each is a function that a platform (or a test) can replace.
#include <functional>
#include <string>

namespace Engine::AppServices {

// Sends the game to the background (on a desktop: minimises its window). False when nothing could be done.
bool SendToBackground();
// Replaces the way it is done (tests, headless runs); nullptr restores the window's.
void SetBackgroundSender(std::function<bool()> sender);

// The store's rating prompt. Desktops have none: the default logs the request and answers false.
bool RequestRating();
void SetRatingPrompt(std::function<bool()> prompt);

} // namespace Engine::AppServices

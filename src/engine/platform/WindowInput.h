#pragma once
// Turns SDL's events into the game's input: the mouse is finger 0, touches get small finger ids from 1 up,
// Escape and the Android back key are "back", Space, Enter and a gamepad's A button are the primary tap, focus
// changes and going to
// the background are pause notifications, closing the window is quit. Positions are carried from window
// coordinates into screen pixels of the letterboxed game screen.
#include "engine/core/Math.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace Engine {

class Input;

struct WindowLayout {
  int windowWidth = 540, windowHeight = 960; // window size in points (mouse coordinates)
  int outputWidth = 540, outputHeight = 960; // drawable size in pixels
  SDL_Rect screen{0, 0, 540, 960};           // the game screen inside the output, in pixels

  // The largest rectangle of the given aspect centred in the output.
  static WindowLayout Letterbox(int windowW, int windowH, int outputW, int outputH, int aspectW, int aspectH);
  Vec2 FromWindowPoint(float x, float y) const;     // mouse position -> screen pixels
  Vec2 FromNormalisedTouch(float x, float y) const; // touch position (0..1 of the window) -> screen pixels
  // Whether a point in screen pixels lies on the game screen (not in the bars around it).
  bool OnScreen(Vec2 screenPoint) const;
};

class WindowInput final {
public:
  explicit WindowInput(Input& input) : m_input(input) {}
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  void SetLayout(const WindowLayout& layout) { m_layout = layout; }
  const WindowLayout& layout() const { return m_layout; }

  // Lets go of every gamepad (before the gamepad subsystem is shut down).
  void CloseControllers();

  // Returns true when the event changed the window's size (the caller lays the screen out again).
  bool Handle(const SDL_Event& event);

private:
  int FingerFor(SDL_FingerID id, bool create);

  Input& m_input;
  WindowLayout m_layout;
  bool m_mouseDown = false;
  std::map<SDL_FingerID, int> m_fingers;
  std::map<SDL_JoystickID, SDL_GameController*> m_controllers; // opened as they are plugged in
};

} // namespace Engine

#pragma once
// A piece of the engine that takes part in the frame (window and event pump, UI event system, renderer,
// audio). Systems run in the order they were added, at the frame points below.
namespace Engine {

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  virtual const char* name() const = 0;
  virtual void PollEvents() {}   // 1. platform events into Input
  virtual void DeliverInput() {} // 4. pointer delivery (UI first, then the touch surface)
  virtual void AfterUpdate() {}  // 5. after components' Update and routines
  virtual void Render() {}       // 7. draw
  virtual void EndOfFrame() {}   // 8. after deferred destroys
};

} // namespace Engine

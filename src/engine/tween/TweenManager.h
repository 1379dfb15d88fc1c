#pragma once
// Runs every live tween of one application. Placeholder until the tween facility lands.
namespace Engine::Tweening {

class TweenManager final {
public:
  TweenManager();
  ~TweenManager();
  // Game-clock tweens advance by dt, unscaled ones by unscaledDt.
  void Update(float dt, float unscaledDt);
};

} // namespace Engine::Tweening

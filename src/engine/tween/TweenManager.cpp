#include "engine/tween/TweenManager.h"

namespace Engine::Tweening {
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Update(float, float) {}
} // namespace Engine::Tweening

#pragma once
// How clip tracks reach the objects they animate. Transform values and active flags are built in; colours,
// fills and sprites go to whichever component on the target can take them: a UI graphic (Image, Text), a
// SpriteRenderer, or anything a game registers here with its own getter and setter.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
}

namespace Engine::Anim {

struct ColorAccess {
  std::function<Color()> get;
  std::function<void(const Color&)> set;
};
struct FloatAccess {
  std::function<float()> get;
  std::function<void(float)> set;
};
using SpriteSetter = std::function<void(const std::string& resourcePath)>;

namespace Bindings {
// Extra targets, asked after the built-in ones (the first that answers for an object wins).
void RegisterColorTarget(std::function<std::optional<ColorAccess>(GameObject&)> finder);
void RegisterSpriteTarget(std::function<std::optional<SpriteSetter>(GameObject&)> finder);

std::optional<ColorAccess> FindColor(GameObject& target);
std::optional<FloatAccess> FindFillAmount(GameObject& target);
std::optional<SpriteSetter> FindSprite(GameObject& target);
// Getter and setter for a numeric property (transform values, colour channels, fill); nullopt when the target
// has nothing that takes it.
std::optional<FloatAccess> FindFloat(GameObject& target, Property property);
} // namespace Bindings

} // namespace Engine::Anim

#include "engine/anim/AnimationBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Anim::Bindings {
namespace {

// A local static is built on first use, so a finder can be registered during another file's static
// initialisation without depending on the order.
std::vector<std::function<std::optional<ColorAccess>(GameObject&)>>& ColorFinders() {
  static std::vector<std::function<std::optional<ColorAccess>(GameObject&)>> f;
  return f;
}
std::vector<std::function<std::optional<SpriteSetter>(GameObject&)>>& SpriteFinders() {
  static std::vector<std::function<std::optional<SpriteSetter>(GameObject&)>> f;
  return f;
}

// The setters hold references that read as empty once the component is gone.
template <typename T> T* Live(const Ref<T>& r) {
  // A target can be gone in two ways: the Ref gives null, or the object is still in memory but
  // already marked destroyed. Both count as gone.
  T* t = r.Get();
  return t && !t->destroyed() ? t : nullptr;
}

float Channel(const Color& c, Property p) {
  switch (p) {
  case Property::ColorR:
    return c.r;
  case Property::ColorG:
    return c.g;
  case Property::ColorB:
    // Alpha is the default case, so any property that is not red, green or blue reads alpha.
    // Callers must pass colour properties only.
    return c.b;
  default:
    return c.a;
  }
}
void SetChannel(Color& c, Property p, float v) {
  switch (p) {
  case Property::ColorR:
    c.r = v;
    break;
  case Property::ColorG:
    c.g = v;
    break;
  case Property::ColorB:
    c.b = v;
    break;
  default:
    c.a = v;
    break;
  }
}

} // namespace

void RegisterColorTarget(std::function<std::optional<ColorAccess>(GameObject&)> finder) {
  ColorFinders().push_back(std::move(finder));
}
void RegisterSpriteTarget(std::function<std::optional<SpriteSetter>(GameObject&)> finder) {
  SpriteFinders().push_back(std::move(finder));
}

// A graphic wins over a sprite renderer when an object has both. The component is chosen once,
// here, so one added later is not picked up by closures already handed out.
std::optional<ColorAccess> FindColor(GameObject& target) {
  if (UI::Graphic* g = target.GetComponent<UI::Graphic>()) {
    Ref<UI::Graphic> r(g);
    return ColorAccess{[r] {
                         UI::Graphic* x = Live(r);
                         return x ? x->color() : Color::White();
                       },
                       [r](const Color& c) {
                         if (UI::Graphic* x = Live(r)) x->SetColor(c);
                       }};
  }
  if (Render::SpriteRenderer* s = target.GetComponent<Render::SpriteRenderer>()) {
    Ref<Render::SpriteRenderer> r(s);
    return ColorAccess{[r] {
                         auto* x = Live(r);
                         return x ? x->color : Color::White();
                       },
                       [r](const Color& c) {
                         if (auto* x = Live(r)) x->color = c;
                       }};
  }
  for (auto& f : ColorFinders())
    if (auto a = f(target)) return a;
  return std::nullopt;
}

std::optional<FloatAccess> FindFillAmount(GameObject& target) {
  UI::Image* image = target.GetComponent<UI::Image>();
  if (!image) return std::nullopt;
  Ref<UI::Image> r(image);
  return FloatAccess{[r] {
                       auto* x = Live(r);
                       return x ? x->fillAmount() : 0.0f;
                     },
                     [r](float v) {
                       if (auto* x = Live(r)) x->SetFillAmount(v);
                     }};
}

std::optional<SpriteSetter> FindSprite(GameObject& target) {
  if (UI::Image* image = target.GetComponent<UI::Image>()) {
    Ref<UI::Image> r(image);
    return SpriteSetter{[r](const std::string& path) {
      if (auto* x = Live(r)) x->SetSprite(path);
    }};
  }
  if (Render::SpriteRenderer* s = target.GetComponent<Render::SpriteRenderer>()) {
    Ref<Render::SpriteRenderer> r(s);
    // The frames met so far, as loaded: an animation shows the same few again and again, and a frame taken from
    // here is copied into the renderer's sprite (its memory reused) instead of being loaded and named anew.
    auto frames = std::make_shared<std::vector<std::pair<std::string, Render::Sprite>>>();
    return SpriteSetter{[r, frames](const std::string& path) {
      auto* x = Live(r);
      if (!x) return;
      // Keep the renderer's scale and pivot: frames of one animation share them.
      const float ppu = x->sprite.pixelsPerUnit;
      const Vec2 pivot = x->sprite.pivot;
      for (const auto& [from, frame] : *frames)
        if (from == path && frame.pixelsPerUnit == ppu && frame.pivot == pivot) {
          x->sprite = frame;
          return;
        }
      frames->emplace_back(path, Render::Sprite::Load(path, ppu, pivot));
      x->sprite = frames->back().second;
    }};
  }
  for (auto& f : SpriteFinders())
    if (auto a = f(target)) return a;
  return std::nullopt;
}

std::optional<FloatAccess> FindFloat(GameObject& target, Property p) {
  Ref<GameObject> r(&target);
  // kind is 0 for position, 1 for Euler angles and 2 for scale, and axis is 0 to 2 for x to z, so
  // RotationY is (1, 1). The closures capture by value because they outlive this call.
  auto transformAccess = [r](int kind, int axis) {
    return FloatAccess{
        [r, kind, axis] {
          GameObject* go = Live(r);
          if (!go) return 0.0f;
          const Transform& t = go->transform();
          const Vec3& v = kind == 0 ? t.localPosition() : kind == 1 ? t.localEulerAngles() : t.localScale();
          return v[axis];
        },
        [r, kind, axis](float value) {
          GameObject* go = Live(r);
          if (!go) return;
          Transform& t = go->transform();
          // Reads the whole vector, replaces one axis and writes it back, so separate x, y and z
          // tracks on one object add up instead of wiping each other out.
          Vec3 v = kind == 0 ? t.localPosition() : kind == 1 ? t.localEulerAngles() : t.localScale();
          v[axis] = value;
          if (kind == 0)
            t.SetLocalPosition(v);
          else if (kind == 1)
            t.SetLocalEulerAngles(v);
          else
            t.SetLocalScale(v);
        }};
  };
  switch (p) {
  case Property::PositionX:
    return transformAccess(0, 0);
  case Property::PositionY:
    return transformAccess(0, 1);
  case Property::PositionZ:
    return transformAccess(0, 2);
  case Property::RotationX:
    return transformAccess(1, 0);
  case Property::RotationY:
    return transformAccess(1, 1);
  case Property::RotationZ:
    return transformAccess(1, 2);
  case Property::ScaleX:
    return transformAccess(2, 0);
  case Property::ScaleY:
    return transformAccess(2, 1);
  case Property::ScaleZ:
    return transformAccess(2, 2);
  case Property::ColorR:
  case Property::ColorG:
  case Property::ColorB:
  case Property::ColorA: {
    std::optional<ColorAccess> c = FindColor(target);
    if (!c) return std::nullopt;
    // Each closure keeps its own copy of the colour access. The setter changes one channel of the
    // current colour: white with ColorA set to 0.5 becomes (1, 1, 1, 0.5), which lets four channel
    // tracks share one target.
    return FloatAccess{[c = *c, p] { return Channel(c.get(), p); },
                       [c = *c, p](float v) {
                         Color col = c.get();
                         SetChannel(col, p, v);
                         c.set(col);
                       }};
  }
  case Property::FillAmount:
    return FindFillAmount(target);
  case Property::Sprite:
  // Neither has a numeric value, so the answer is nullopt even when the object could take a
  // sprite.
  case Property::Active:
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace Engine::Anim::Bindings

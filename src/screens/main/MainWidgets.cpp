#include "screens/main/MainWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/OVCulture.h"
#include "ui/MathHelper.h"
#include "ui/PushButton.h"

#include <algorithm>

namespace Quillo::Screens::Widgets {

using Engine::GameObject;
using Engine::UI::RectTransform;

GameObject& Place(Engine::Transform& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                  Engine::Vec2 size) {
  return Kit::Place(parent.gameObject().scene(), name, parent, anchor, offset, size);
}

GameObject& Stretch(Engine::Transform& parent, const std::string& name) {
  return Kit::Stretch(parent.gameObject().scene(), name, parent);
}

Engine::UI::Text& Label(GameObject& object, const std::string& text, int size, Engine::Color color, bool outline) {
  auto& t = object.AddComponent<Engine::UI::Text>(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(Engine::UI::Alignment::MiddleCenter);
  t.SetColor(color);
  // Long translations (German, Japanese) shrink instead of spilling out of their box.
  t.SetBestFit(true, std::max(1, size / 2), size);
  t.raycastTarget = false;
  if (outline) t.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
  return t;
}

Engine::UI::Image& Picture(GameObject& object, const std::string& sprite) {
  auto& image = object.AddComponent<Engine::UI::Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.raycastTarget = false;
  return image;
}

Engine::UI::Image& Fill(GameObject& object, Engine::Color color) {
  auto& image = object.AddComponent<Engine::UI::Image>();
  image.SetColor(color);
  image.raycastTarget = false;
  return image;
}

Engine::UI::Image& Card(GameObject& object) {
  auto& image = object.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/panel");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({72, 72, 72, 72});
  image.raycastTarget = false;
  return image;
}

std::string ReplaceArgument(const std::string& text, const std::string& value) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", from)) {
    out.append(text, from, at - from);
    out += value;
    from = at + 3;
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string FormatTerm(const std::string& term, const std::string& value) {
  return ReplaceArgument(Engine::Localization::Shared().GetTerm(term), value);
}

std::string GroupedNumber(long long value) {
  return Helpers::MathHelper::FormatNumber(static_cast<double>(value), 0, Orvane::OVCulture::Current());
}

UI::PushButton& MakeButton(Engine::Transform& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                           Engine::Vec2 size, const std::string& text, int fontSize) {
  GameObject& go = Place(parent, name, anchor, offset, size);
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({56, 56, 56, 56});
  Engine::UI::Text* label = nullptr;
  if (!text.empty() || fontSize > 0) {
    GameObject& labelObject = Stretch(go.transform(), name + "Label");
    RectTransform::Of(labelObject).StretchToParent({24, 24, 12, 24});
    label = &Label(labelObject, text, fontSize, Cream, true);
  }
  auto& button = go.AddComponent<UI::PushButton>();
  button.SetParts(&image, label);
  button.bounceOnClick = true;
  return button;
}

} // namespace Quillo::Screens::Widgets

#include "screens/system/SystemWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PushButton.h"

#include <algorithm>

namespace Quillo::Screens::SystemUI {

using Engine::GameObject;
using Engine::UI::RectTransform;

Engine::UI::Text& Label(GameObject& go, const std::string& text, int size, Engine::Color color) {
  auto& t = go.AddComponent<Engine::UI::Text>(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(Engine::UI::Alignment::MiddleCenter);
  t.SetColor(color);
  t.SetWrap(true);
  // A long word (German, French) shrinks to stay whole in its box instead of breaking across two lines.
  t.SetBestFit(true, std::max(1, size / 2), size);
  t.raycastTarget = false;
  return t;
}

GameObject& Backdrop(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, float alpha) {
  GameObject& go = Stretch(scene, name, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({Ink.r, Ink.g, Ink.b, alpha});
  return go;
}

GameObject& Card(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 offset,
                 Engine::Vec2 size) {
  GameObject& card = Place(scene, name, parent, {0.5f, 0.5f}, offset, size);
  auto& image = card.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/panel");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({72, 72, 72, 72});
  return card;
}

UI::PushButton& Button(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Engine::Vec2 anchor,
                       Engine::Vec2 offset, const std::string& text, Engine::Vec2 size, int fontSize) {
  GameObject& go = Place(scene, name, parent, anchor, offset, size);
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({56, 56, 56, 56});
  GameObject& labelObject = Stretch(scene, name + "Label", go.transform());
  RectTransform::Of(labelObject).SetOffsetMin({12, 12});
  RectTransform::Of(labelObject).SetOffsetMax({-12, 0});
  auto& label = Label(labelObject, text, fontSize, Cream);
  label.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
  label.SetWrap(false); // one line on a button: a long word shrinks rather than breaks
  auto& button = go.AddComponent<UI::PushButton>();
  button.SetParts(&image, &label);
  button.bounceOnClick = true;
  return button;
}

UI::PushButton& CloseButton(Engine::Scene& scene, const std::string& name, Engine::Transform& card) {
  GameObject& go = Place(scene, name, card, {1, 1}, {-40, -40}, {112, 112});
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button_close");
  auto& button = go.AddComponent<UI::PushButton>();
  button.SetParts(&image, nullptr);
  return button;
}

} // namespace Quillo::Screens::SystemUI

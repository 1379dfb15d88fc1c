#include "screens/endgame/EndGameWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI::Widgets {

using Engine::UI::RectTransform;

Engine::UI::Image& Picture(Engine::GameObject& go, const std::string& sprite, float border) {
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite(sprite);
  image.raycastTarget = false;
  if (border > 0) {
    image.SetType(Engine::UI::Image::Type::Sliced);
    image.SetBorder({border, border, border, border});
  }
  return image;
}

Engine::UI::Text& Label(Engine::GameObject& go, const std::string& text, int size, Engine::Color color, bool outline) {
  auto& t = go.AddComponent<Engine::UI::Text>(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(Engine::UI::Alignment::MiddleCenter);
  t.SetColor(color);
  t.SetBestFit(true, size / 2, size);
  t.raycastTarget = false;
  if (outline) t.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {4, -4});
  return t;
}

Quillo::UI::PushButton& MakeButton(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                                   Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size, ButtonStyle style,
                                   int fontSize) {
  Engine::GameObject& go = Place(scene, name, parent, anchor, offset, size);
  const char* sprite = style == ButtonStyle::Green  ? "art/ui/endgame/button_green"
                       : style == ButtonStyle::Gold ? "art/ui/endgame/button_gold"
                                                    : "art/ui/button";
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite(sprite);
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({56, 56, 56, 56});
  Engine::GameObject& labelObject = Stretch(scene, name + "Label", go.transform());
  RectTransform::Of(labelObject).StretchToParent({24, 24, 8, 20});
  auto& label = Label(labelObject, "", fontSize, Cream, true);
  auto& button = go.AddComponent<Quillo::UI::PushButton>();
  button.SetParts(&image, &label);
  button.bounceOnClick = true;
  return button;
}

void Haptic(bool vibrationOn, bool medium) {
  if (vibrationOn) Engine::Haptics::Play(medium ? Engine::Haptics::Impact::Medium : Engine::Haptics::Impact::Light);
}

} // namespace Quillo::Scene::MainScene::UI::Widgets

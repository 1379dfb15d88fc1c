#include "screens/collection/CollectionWidgets.h"

#include "data/GameAssetsRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PushButton.h"

#include <set>

#include <algorithm>

namespace Quillo::Scene::MainScene::UI::CollectionWidgets {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;

Engine::UI::Text& Label(GameObject& go, const std::string& text, int size, Color color) {
  auto& t = go.AddComponent<Engine::UI::Text>(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(Alignment::MiddleCenter);
  t.SetColor(color);
  t.SetWrap(true);
  // A long word (German, French) shrinks to stay whole in its box instead of breaking across two lines.
  t.SetBestFit(true, std::max(1, size / 2), size);
  t.raycastTarget = false;
  return t;
}

Engine::UI::Image& Panel(GameObject& go) {
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/panel");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({72, 72, 72, 72});
  return image;
}

Quillo::UI::PushButton& Button(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, Vec2 anchor,
                               Vec2 offset, const std::string& text, Vec2 size) {
  GameObject& go = Place(scene, name, parent, anchor, offset, size);
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button");
  image.SetType(Engine::UI::Image::Type::Sliced);
  image.SetBorder({56, 56, 56, 56});
  GameObject& labelObject = Stretch(scene, name + "Label", go.transform());
  RectTransform::Of(labelObject).SetOffsetMin({16, 12});
  RectTransform::Of(labelObject).SetOffsetMax({-16, 0});
  auto& label = Label(labelObject, text, 52, Cream);
  label.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {3, -3});
  label.SetWrap(false); // one line on a button: a long word shrinks rather than breaks
  auto& button = go.AddComponent<Quillo::UI::PushButton>();
  button.SetParts(&image, &label);
  button.bounceOnClick = true;
  return button;
}

Quillo::UI::PushButton& CloseButton(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                                    Vec2 anchor, Vec2 offset) {
  GameObject& go = Place(scene, name, parent, anchor, offset, {128, 128});
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite("art/ui/button_close");
  auto& button = go.AddComponent<Quillo::UI::PushButton>();
  button.SetParts(&image, nullptr);
  return button;
}

void Picture::SetLocked(bool locked) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    layers[i]->SetColor(locked ? LockedMaterial : colors[i]);
}

bool Picture::locked() const { return !layers.empty() && layers.front()->color() == LockedMaterial; }

void Picture::Clear() {
  for (Engine::UI::Image* layer : layers)
    GameObject::Destroy(&layer->gameObject());
  layers.clear();
  colors.clear();
}

Picture MakePicture(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
  Picture p;
  p.root = &Stretch(scene, name, parent);
  return p;
}

namespace {

void Layer(Engine::Scene& scene, Picture& picture, const std::string& art, Color color) {
  GameObject& go = Stretch(scene, "Layer", picture.root->transform());
  auto& image = go.AddComponent<Engine::UI::Image>();
  image.SetSprite(art);
  image.SetPreserveAspect(true);
  image.SetColor(color);
  image.raycastTarget = false;
  picture.layers.push_back(&image);
  picture.colors.push_back(color);
}

} // namespace

void DrawGolferHead(Engine::Scene& scene, Picture& picture, const Quillo::GolferData& golfer) {
  static const std::set<std::string> hats{"cap", "visor", "beanie", "bucket", "headband", "crown", "helmet"};
  const Quillo::GolferLook& look = golfer.look;
  const bool helmet = look.hatStyle == "helmet";
  Layer(scene, picture, "art/golfer/face", look.skin);
  if (!helmet) Layer(scene, picture, "art/golfer/hair_short", look.hair);
  if (look.accessory == "glasses") Layer(scene, picture, "art/golfer/acc_glasses", Color::White());
  if (look.accessory == "moustache") Layer(scene, picture, "art/golfer/acc_moustache", look.hair);
  if (hats.count(look.hatStyle)) Layer(scene, picture, "art/golfer/hat_" + look.hatStyle, look.hat);
  if (look.accessory == "antenna") Layer(scene, picture, "art/golfer/acc_antenna", Color::White());
}

void DrawBall(Engine::Scene& scene, Picture& picture, const Quillo::BallData& ball) {
  Layer(scene, picture, "art/world/ball", ball.ballColor);
}

void DrawWorld(Engine::Scene& scene, Picture& picture, Color fairway, Color sand) {
  Layer(scene, picture, "art/ui/planet_card", fairway);
  Layer(scene, picture, "art/ui/planet_card_sand", sand);
}

std::string Term(const std::string& key) { return Engine::Localization::Shared().GetTerm(key); }

std::string Format(const std::string& format, const std::string& value) {
  std::string out = format;
  const std::size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}

} // namespace Quillo::Scene::MainScene::UI::CollectionWidgets

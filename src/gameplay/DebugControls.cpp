/*
 * Lays out a column of labelled buttons at the top left of a canvas made for them and stores their
 * addresses in the game manager. Build creates the canvas and calls DebugButton once per row; no
 * click handler is attached here.
 */
#include "gameplay/DebugControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"

namespace Quillo {
namespace {

Engine::UI::Button& DebugButton(Engine::Scene& scene, Engine::Transform& parent, const char* name, const char* label,
                                int row) {
  namespace UI = Engine::UI;
  Engine::GameObject& go = scene.CreateObject(name, &parent);
  auto& rt = UI::RectTransform::Of(go);
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta({260, 84});
  // Anchor and pivot are both the top left corner, so y runs negative going down. Rows are 100
  // apart and 84 high, which leaves a gap of 16: row 0 sits at -24, row 2 at -224.
  rt.SetAnchoredPosition({24, -24.0f - 100.0f * static_cast<float>(row)});
  auto& image = go.AddComponent<UI::Image>(Engine::Render::Sprite::Load("art/ui/button"));
  image.SetType(UI::Image::Type::Sliced);
  image.SetBorder({48, 48, 48, 48});
  image.SetColor(Engine::Color::FromHex("#9B6BB5")); // not the game's orange: plainly a developer's control
  auto& button = go.AddComponent<UI::Button>();
  Engine::GameObject& text = scene.CreateObject("Label", &go.transform());
  auto& trt = UI::RectTransform::Of(text);
  // Anchors on opposite corners with a zero size delta stretch the label over the whole button.
  trt.SetAnchors({0, 0}, {1, 1});
  trt.SetSizeDelta({0, 0});
  auto& t = text.AddComponent<UI::Text>(label);
  t.SetFontSize(34);
  t.SetColor(Engine::Color::FromHex("#FFF6E5"));
  t.SetAlignment(UI::Alignment::MiddleCenter);
  // The label covers the button, so it must not catch the pointer in its place.
  t.raycastTarget = false;
  return button;
}

} // namespace

void DebugControls::Build(Engine::Scene& scene, GameManager& gameManager) {
  Engine::GameObject& canvasObject = scene.CreateObject("DebugCanvas");
  auto& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
  canvas.sortingOrder = 1000;
  Engine::Transform& root = canvasObject.transform();
  gameManager.m_startAlbatrosButton = &DebugButton(scene, root, "StartAlbatros", "Perfect game", 0);
  gameManager.m_startOrbitShotButton = &DebugButton(scene, root, "StartOrbitShot", "Orbit shot", 1);
  gameManager.m_unlockAllButton = &DebugButton(scene, root, "UnlockAll", "Unlock golfers", 2);
}

} // namespace Quillo

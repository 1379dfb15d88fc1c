// The jackpot machine's objects: made once when the main scene's interface is built.
#include "screens/endgame/JackpotPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/MainSceneOps.h"
#include "screens/endgame/EndGameWidgets.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using namespace Widgets;
using Engine::UI::RectTransform;

void JackpotPanel::Build(Engine::Scene& scene, Screens::IMainScene& main) {
  m_main = &main;
  // Windows play a fresh series each run; a headless run repeats with its seed.
  const Engine::Application* running = Engine::Application::Current();
  std::uint64_t seed = running ? running->options().seed : 1;
  if (running && !running->headless()) seed ^= static_cast<std::uint64_t>(main.UtcTime()) << 20;
  m_ownRandom.Seed(seed * 0x9E3779B97F4A7C15ull + 0x4A11);

  Engine::GameObject& self = gameObject();
  self.AddComponent<Engine::UI::Image>().SetColor({Ink.r, Ink.g, Ink.b, 0.6f});

  // The machine and its rays shrink together when the screen is too short for them (a wide window).
  Engine::GameObject& fit = Place(scene, "JackpotFit", self.transform(), {0.5f, 0.5f}, {0, 0}, CardSize);
  m_fit = &fit.transform();
  Engine::GameObject& burst = Place(scene, "JackpotSunBurst", fit.transform(), {0.5f, 0.5f}, {0, 300}, {1100, 1100});
  Picture(burst, "art/ui/endgame/sunburst");
  m_sunBurst = &burst.transform();

  Engine::GameObject& card = Place(scene, "JackpotCard", fit.transform(), {0.5f, 0.5f}, {0, 0}, CardSize);
  Picture(card, "art/ui/panel", 72);
  m_panelContainer = &card.transform();
  Engine::Transform& c = card.transform();

  Engine::GameObject& title = Place(scene, "JackpotTitle", c, {0.5f, 1}, {0, -105}, {820, 140});
  Label(title, "", 104, Gold, true).Localized("jackpot_title");

  Engine::GameObject& body = Place(scene, "JackpotMachine", c, {0.5f, 1}, {-30, -525}, {760, 600});
  Picture(body, "art/ui/endgame/jackpot_machine");
  m_jackpotContainer = &body.transform();

  // The window the column scrolls behind: three rows, the middle one is the result.
  Engine::GameObject& window =
      Place(scene, "JackpotWindow", body.transform(), {0.5f, 0.5f}, {0, -10}, {RowWidth, RowHeight * 3});
  window.AddComponent<Engine::UI::RectMask>();
  Engine::GameObject& column = scene.CreateObject("JackpotColumn", &window.transform());
  RectTransform& columnRect = RectTransform::Of(column);
  columnRect.SetAnchors({0.5f, 1}, {0.5f, 1});
  columnRect.SetPivot({0.5f, 1});
  columnRect.SetSizeDelta({RowWidth, RowHeight * RowCount});
  columnRect.SetAnchoredPosition({0, 0});
  m_multiplierTextContainer = &column.transform();
  for (int i = 0; i < RowCount; ++i) {
    Engine::GameObject& row = scene.CreateObject("JackpotRow" + std::to_string(i), &column.transform());
    RectTransform& rt = RectTransform::Of(row);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({RowWidth, RowHeight});
    rt.SetAnchoredPosition({0, -RowHeight * static_cast<float>(i)});
    auto& back = row.AddComponent<Engine::UI::Image>();
    back.SetColor(i % 2 == 0 ? SkyBlue : Fairway);
    back.raycastTarget = false;
    Engine::GameObject& label = Stretch(scene, "JackpotRowText" + std::to_string(i), row.transform());
    m_rows.push_back(&Label(label, "x10", 110, Cream, true));
    m_rowObjects.push_back(&row);
  }
  Engine::GameObject& frame =
      Place(scene, "JackpotWindowFrame", body.transform(), {0.5f, 0.5f}, {0, -10}, {RowWidth + 36, RowHeight * 3 + 36});
  Picture(frame, "art/ui/endgame/jackpot_window");

  Engine::GameObject& flash = Stretch(scene, "JackpotFlash", window.transform());
  m_endJackpotImage = &Picture(flash, "art/fx/white");
  m_endJackpotImageBaseColor = m_endJackpotImage->color();
  flash.SetActive(false);

  // The chasing lights down both sides of the machine.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < LightsPerSide; ++i) {
      const float x = side == 0 ? -340.0f : 340.0f;
      const float y = 230.0f - 92.0f * static_cast<float>(i);
      Engine::GameObject& bulb = Place(scene, "JackpotLight" + std::to_string(side * LightsPerSide + i),
                                       body.transform(), {0.5f, 0.5f}, {x, y}, {46, 46});
      m_lights.push_back(&Picture(bulb, "art/ui/endgame/light"));
    }

  Engine::GameObject& stick = Place(scene, "JackpotLever", c, {0.5f, 1}, {395, -470}, {44, 250});
  RectTransform::Of(stick).SetPivot({0.5f, 0});
  Picture(stick, "art/ui/endgame/lever_stick");
  m_jackpotStick = &stick.transform();
  Engine::GameObject& knob = Place(scene, "JackpotLeverKnob", stick.transform(), {0.5f, 1}, {0, 0}, {92, 92});
  Picture(knob, "art/ui/endgame/lever_knob");

  Engine::GameObject& result = Place(scene, "JackpotResultText", c, {0.5f, 1}, {0, -525}, {600, 200});
  m_finalJackpotMultiplier = &Label(result, "x10", 170, Gold, true);
  result.SetActive(false);

  Engine::GameObject& coin = Place(scene, "JackpotCoinIcon", c, {0.5f, 1}, {-300, -905}, {100, 100});
  Picture(coin, "art/ui/endgame/coin");
  Engine::GameObject& gain = Place(scene, "JackpotGainText", c, {0.5f, 1}, {40, -905}, {560, 130});
  m_gainText = &Label(gain, "0", 110, Gold, true);
  m_gainText->SetWrap(false);

  m_jackpotButton =
      &MakeButton(scene, "JackpotSpinButton", c, {0.5f, 1}, {0, -1060}, {560, 164}, ButtonStyle::Gold, 84);
  m_jackpotButton->label()->Localized("jackpot_spin");
  m_collectButton =
      &MakeButton(scene, "JackpotCollectButton", c, {0.5f, 1}, {0, -1060}, {560, 164}, ButtonStyle::Orange, 72);
  m_collectButton->label()->Localized("jackpot_collect");
  m_collectButton->transform().SetLocalScale({0, 0, 1});
  m_collectButton->gameObject().SetActive(false);

  Engine::GameObject& oddsTitle = Place(scene, "JackpotOddsTitle", c, {0.5f, 1}, {0, -1200}, {860, 60});
  m_oddsTitle = &Label(oddsTitle, "", 44, Ink);
  // The odds sit in a grid of cells, one multiplier each, so no language's line breaks inside an entry.
  m_oddsGrid = &Place(scene, "JackpotOddsText", c, {0.5f, 1}, {0, -1290}, {OddsWidth, 110});

  Engine::GameObject& closeObject = Place(scene, "JackpotBackButton", c, {1, 1}, {-50, -50}, {112, 112});
  auto& closeImage = closeObject.AddComponent<Engine::UI::Image>();
  closeImage.SetSprite("art/ui/button_close");
  auto& close = closeObject.AddComponent<Quillo::UI::PushButton>();
  close.SetParts(&closeImage, nullptr);
  SetBackButton(&close);

  m_jackpotButton->onClick.Subscribe([this] { Spin(); });
  m_collectButton->onClick.Subscribe([this] { Collect(); });
  m_built = true;
}

} // namespace Quillo::Scene::MainScene::UI

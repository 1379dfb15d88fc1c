#pragma once
// The end-of-game screens built into the screens' test stand-in, over an empty root panel, with helpers to show
// a game's card and read its texts and buttons by object name.
#include "ScreensTestSupport.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/EndGameScreens.h"
#include "screens/endgame/JackpotPanel.h"
#include "ui/PushButton.h"

#include <string>

namespace EndGameTest {

using Quillo::GameManager;
using Quillo::Scene::MainScene::UI::EndGamePanel;
using Quillo::Scene::MainScene::UI::JackpotPanel;
using HoleScores = Quillo::GameManager::HoleScores;
using Surface = WorldElement::WorldElementType;

class RootPanel final : public Quillo::UI::AUIPanel {};

struct EndGameFixture : ScreensTest::ScreensFixture {
  EndGamePanel* endGame = nullptr;
  JackpotPanel* jackpot = nullptr;

  // Tuning changes that the card reads when it is built go in here, before SetUp builds it.
  virtual void Tune() {}

  void SetUp() override {
    ScreensFixture::SetUp();
    Engine::Localization::Shared().SetCurrentLanguage("English");
    Tune();
    Engine::GameObject& root = scene().CreateObject("Root", &canvas->transform());
    Engine::UI::RectTransform::Of(root).StretchToParent();
    panels.push_back(&root.AddComponent<RootPanel>());
    Quillo::Screens::ScreenBuild b = build();
    Quillo::Screens::BuildEndGameScreens(b);
    Register();
    endGame = ui->GetPanel<EndGamePanel>();
    jackpot = ui->GetPanel<JackpotPanel>();
    ASSERT_NE(endGame, nullptr);
    ASSERT_NE(jackpot, nullptr);
  }

  // Opens the card for a game as the main scene does, and lets it slide in.
  void ShowGame(int coins, HoleScores hole = HoleScores::None, Surface surface = Surface::Fair, int score = 10) {
    if (endGame->gameObject().activeSelf()) ui->ReOpenPreviousPanel();
    ui->OpenPanel(*endGame, true, false);
    endGame->SetScore(score, coins, 0, hole, surface);
    driver.Frames(1);
  }
  // Opens the machine over the card, as the main scene does when the card asks for it.
  void OpenJackpot(std::uint64_t coins) {
    ui->OpenPanel(*jackpot, true, true);
    jackpot->SetLastEarnedCoin(coins);
    driver.Frames(1);
  }

  Engine::GameObject* Object(const std::string& name) { return Search(canvas->transform(), name); }
  static Engine::GameObject* Search(Engine::Transform& at, const std::string& name) {
    if (at.gameObject().name() == name) return &at.gameObject();
    for (Engine::Transform* child : at.children())
      if (Engine::GameObject* found = Search(*child, name)) return found;
    return nullptr;
  }
  Engine::UI::Text* TextOf(const std::string& name) {
    Engine::GameObject* go = Object(name);
    return go ? go->GetComponent<Engine::UI::Text>() : nullptr;
  }
  Quillo::UI::PushButton* Button(const std::string& name) {
    Engine::GameObject* go = Object(name);
    return go ? go->GetComponent<Quillo::UI::PushButton>() : nullptr;
  }
  bool Shown(const std::string& name) {
    Engine::GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  bool Offered(const std::string& name) {
    Quillo::UI::PushButton* b = Button(name);
    return b && b->gameObject().activeInHierarchy() && b->isInteractable();
  }
  int CallsOf(const std::string& call) const {
    int n = 0;
    for (const auto& c : main->calls)
      n += c == call;
    return n;
  }
  int Payments() const {
    int n = 0;
    for (const auto& c : main->calls)
      n += c.rfind("AddCoins ", 0) == 0;
    return n;
  }
};

} // namespace EndGameTest

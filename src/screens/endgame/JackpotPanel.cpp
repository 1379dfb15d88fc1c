#include "screens/endgame/JackpotPanel.h"

#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/Comfort.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/endgame/EndGamePanel.h"
#include "screens/endgame/EndGameWidgets.h"
#include "ui/PushButton.h"

#include <cmath>

namespace Quillo::Scene::MainScene::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::Sequence;
using Engine::Tweening::Tween;
using Engine::UI::RectTransform;
using Feedback::UISounds;

void JackpotPanel::SetEndGamePanel(EndGamePanel* endGame) { m_endGame = endGame; }

void JackpotPanel::SetLastEarnedCoin(std::uint64_t value) {
  m_lastEarnedCoins = value;
  if (m_gainText) m_gainText->SetText(std::to_string(value));
}

int JackpotPanel::GetJackpotGain() {
  if (!m_main) return DefaultJackpotMultiplier;
  return DrawJackpotGain(m_main->datas(), m_main->config().game, *m_random);
}

void JackpotPanel::SetJackpotMultiplier(int value) {
  m_jackpotMultiplier = value;
  if (m_finalJackpotMultiplier) m_finalJackpotMultiplier->SetText("x" + std::to_string(value));
}

std::string JackpotPanel::gainText() const { return m_gainText ? m_gainText->text() : std::string(); }
std::string JackpotPanel::oddsText() const { return m_oddsLine; }
std::string JackpotPanel::oddsTitleText() const { return m_oddsTitle ? m_oddsTitle->text() : std::string(); }
std::vector<std::string> JackpotPanel::rowTexts() const {
  std::vector<std::string> texts;
  for (const auto& row : m_rows)
    texts.push_back(row ? row->text() : std::string());
  return texts;
}

// --- showing -------------------------------------------------------------------------------------------------

void JackpotPanel::OnEnable() {
  if (!m_built) return;
  ++m_showing;
  m_hasPlayedJackpot = false;
  m_hasCollected = false;
  m_spinning = false;
  m_firstSpin = m_main && m_main->datas().isFirstJackpot();
  m_sequence.Kill();
  if (Quillo::UI::PushButton* spin = m_jackpotButton.Get()) {
    spin->gameObject().SetActive(true);
    spin->transform().SetLocalScale({1, 1, 1});
    spin->SetInteractable(true);
  }
  if (Quillo::UI::PushButton* collect = m_collectButton.Get()) {
    collect->transform().SetLocalScale({0, 0, 1});
    collect->gameObject().SetActive(false);
  }
  // The column and its result are fixed now, before the spin.
  BuildColumn();
  m_lightSpeed = 1;
  m_lightsStopped = false;
  for (Engine::Transform* t : {m_panelContainer, m_sunBurst})
    if (t) {
      t->SetLocalScale({0, 0, 1});
      Tween::Scale(*t, 1, 0.4f).SetEase(Ease::OutBack);
    }
  TurnSunBurst(1500, 100);
  if (m_multiplierTextContainer) {
    m_multiplierTextContainer->gameObject().SetActive(true);
    RectTransform::Of(m_multiplierTextContainer->gameObject()).SetAnchoredPosition({0, 0});
  }
  if (m_finalJackpotMultiplier) m_finalJackpotMultiplier->gameObject().SetActive(false);
  ShowRowsInWindow();
  RefreshOdds();
}

void JackpotPanel::OnDisable() {
  m_sunBurstTurn.Kill();
  m_spinning = false;
}

void JackpotPanel::BuildColumn() {
  const GameSettings* settings = m_main ? &m_main->config().game : nullptr;
  const int previous = m_jackpotMultiplier;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    int value = 0;
    if (i == 1)
      value = previous;
    else if (i == ResultRow)
      value = GetJackpotGain();
    else
      value = settings ? settings->GetJackpotMultiplier(m_random->Range(0, JackpotDrawRange)) : previous;
    if (i == ResultRow) SetJackpotMultiplier(value);
    if (Engine::UI::Text* row = m_rows[static_cast<std::size_t>(i)].Get()) row->SetText("x" + std::to_string(value));
  }
  ShowRowsInWindow();
}

// Only the rows behind the window are drawn (and listed by the screen dump).
void JackpotPanel::ShowRowsInWindow() {
  if (!m_multiplierTextContainer) return;
  const float y = RectTransform::Of(m_multiplierTextContainer->gameObject()).anchoredPosition().y;
  for (std::size_t i = 0; i < m_rowObjects.size(); ++i) {
    const float top = RowHeight * static_cast<float>(i) - y; // from the window's top edge, downwards
    const bool inside = top < RowHeight * 3 && top + RowHeight > 0;
    if (Engine::GameObject* row = m_rowObjects[i].Get(); row && row->activeSelf() != inside) row->SetActive(inside);
  }
}

void JackpotPanel::RefreshOdds() {
  if (!m_main) return;
  Engine::Localization& terms = Engine::Localization::Shared();
  const std::vector<JackpotOdd> odds = JackpotOddsOf(m_main->config().game);
  const std::string entry = terms.GetTerm("jackpot_odds_entry");
  m_oddsLine = JackpotOddsLine(odds, entry, OddsSeparator);
  if (Engine::GameObject* grid = m_oddsGrid.Get()) {
    Engine::Scene& scene = grid->scene();
    const int count = static_cast<int>(odds.size());
    const int rows = (count + OddsPerRow - 1) / OddsPerRow;
    const float cellW = OddsWidth / OddsPerRow, cellH = rows > 2 ? 110.0f / static_cast<float>(rows) : 50.0f;
    while (static_cast<int>(m_oddsCells.size()) < count) {
      Engine::GameObject& cell = Widgets::Place(scene, "JackpotOdd" + std::to_string(m_oddsCells.size()),
                                                grid->transform(), {0.5f, 1}, {0, 0}, {cellW, cellH});
      Engine::UI::Text& text = Widgets::Label(cell, "", 44, Widgets::Ink);
      text.SetBold(false);
      text.SetWrap(false);
      m_oddsCells.push_back(&text);
    }
    for (int i = 0; i < static_cast<int>(m_oddsCells.size()); ++i) {
      Engine::UI::Text* text = m_oddsCells[static_cast<std::size_t>(i)].Get();
      if (!text) continue;
      text->gameObject().SetActive(i < count);
      if (i >= count) continue;
      const int row = i / OddsPerRow;
      const int inRow = std::min(OddsPerRow, count - row * OddsPerRow);
      const float x = (static_cast<float>(i % OddsPerRow) - static_cast<float>(inRow - 1) / 2) * cellW;
      RectTransform& rt = RectTransform::Of(text->gameObject());
      rt.SetSizeDelta({cellW, cellH});
      rt.SetAnchoredPosition({x, -cellH * (static_cast<float>(row) + 0.5f)});
      text->SetText(JackpotOddsLine({odds[static_cast<std::size_t>(i)]}, entry, ""));
    }
  }
  if (!m_oddsTitle) return;
  std::string title = terms.GetTerm(m_firstSpin ? "jackpot_first_spin" : "jackpot_odds");
  if (const auto at = title.find("{0}"); at != std::string::npos)
    title.replace(at, 3, std::to_string(FirstJackpotMultiplier));
  m_oddsTitle->SetText(title);
}

void JackpotPanel::TurnSunBurst(float degrees, float seconds) {
  m_sunBurstTurn.Kill();
  if (!m_sunBurst) return;
  m_sunBurstTurn = Tween::LocalRotate(*m_sunBurst, degrees, seconds)
                       .SetRelative()
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Incremental);
}

void JackpotPanel::Update() {
  m_lightClock += Engine::Application::Current() ? Engine::Application::Current()->time().deltaTime() : 0;
  const int step = static_cast<int>(m_lightClock * 6 * m_lightSpeed);
  for (std::size_t i = 0; i < m_lights.size(); ++i)
    if (Engine::UI::Image* light = m_lights[i].Get()) {
      const bool lit = m_lightsStopped || (step + static_cast<int>(i)) % 2 == 0;
      light->SetColor(lit ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.55f, 0.45f, 0.5f, 1});
    }
  if (m_spinning) ShowRowsInWindow();
  if (m_fit) {
    const Engine::UI::Rect area = RectTransform::Of(gameObject()).rect();
    float scale = 1;
    if (area.height > 0) scale = std::min(scale, area.height / (CardSize.y + 60));
    if (area.width > 0) scale = std::min(scale, area.width / (CardSize.x + 40));
    if (std::abs(m_fit->localScale().x - scale) > 1e-4f) m_fit->SetLocalScale({scale, scale, 1});
  }
}

// --- the spin --------------------------------------------------------------------------------------------------

void JackpotPanel::Spin() {
  if (m_spinning || m_hasPlayedJackpot || m_hasCollected || !m_main) return;
  m_spinning = true;
  Quillo::UI::PushButton* spin = m_jackpotButton.Get();
  if (spin) {
    spin->SetInteractable(false);
    Tween::Scale(spin->transform(), 0, 0.5f).SetEase(Ease::InQuad);
  }
  m_lightSpeed = 2;
  UISounds::PlayJackpotSound();

  const std::uint64_t showing = m_showing;
  m_sequence.Kill();
  m_sequence = Sequence::Create();
  if (m_jackpotStick) {
    m_jackpotStick->SetLocalScale({1, 1, 1});
    m_sequence.Insert(0,
                      Tween::ScaleY(*m_jackpotStick, -1, 0.5f).SetEase(Ease::InOutCubic).SetLoops(2, LoopType::Yoyo));
  }
  // The machine shakes unless the player asked for less motion; the taps of the haptics stay.
  const bool shake = !Feedback::Comfort::ReducedMotion();
  if (m_jackpotContainer) {
    for (int i = 0; i < 10; ++i) {
      const float at = 0.8f + 0.3f * static_cast<float>(i);
      if (shake)
        m_sequence.Insert(at, Tween::ShakeRotation(*m_jackpotContainer, 0.3f, 13, 10, 90, true).SetEase(Ease::InSine));
      m_sequence.InsertCallback(at + 0.3f,
                                [this] { Widgets::Haptic(m_main && m_main->datas().isVibrationActive(), false); });
    }
  }
  if (m_multiplierTextContainer) {
    Engine::GameObject& column = m_multiplierTextContainer->gameObject();
    m_columnMove = Tween::To(
                       this, [&column] { return RectTransform::Of(column).anchoredPosition().y; },
                       [&column](float y) {
                         RectTransform::Of(column).SetAnchoredPosition({0, y});
                       },
                       RowHeight * static_cast<float>(ResultRow - 1), jackpotAnimDuration)
                       .SetDelay(0.5f)
                       .SetEase(Ease::InBack, 0.5f);
  }
  TurnSunBurst(600, 2 * jackpotAnimDuration);
  m_sequence.InsertCallback(jackpotAnimDuration + 0.5f, [this, showing] {
    if (showing == m_showing) StopSpin();
  });
  m_sequence.SetTarget(this);

  // The result was fixed when the machine opened; from here it is the player's.
  m_main->datas().SetJackpotProgression(0);
  m_main->RequestSave();
  m_hasPlayedJackpot = true;
}

void JackpotPanel::StopSpin() {
  if (!m_spinning || m_hasCollected) return;
  m_spinning = false;
  m_columnMove.Complete();
  ShowRowsInWindow();
  if (Engine::UI::Image* flash = m_endJackpotImage.Get(); flash && !Feedback::Comfort::ReducedMotion()) {
    flash->gameObject().SetActive(true);
    flash->SetColor(m_endJackpotImageBaseColor);
    Engine::Ref<Engine::UI::Image> ref(flash);
    Tween::ToAlpha(
        flash, [ref] { return ref ? ref->color() : Engine::Color{}; },
        [ref](const Engine::Color& c) {
          if (ref) ref->SetColor(c);
        },
        0, 0.5f)
        .SetEase(Ease::OutCubic);
  }
  m_lightSpeed = 1;
  if (m_jackpotContainer) {
    Tween::KillByTarget(*m_jackpotContainer);
    m_jackpotContainer->SetLocalRotationZ(0);
  }
  if (m_sunBurst) m_sunBurst->SetLocalScale({1, 1, 1});
  TurnSunBurst(1500, 100);
  if (m_gainText) {
    const std::uint64_t k = static_cast<std::uint64_t>(std::max(1, m_jackpotMultiplier));
    m_gainText->SetText(std::to_string(m_lastEarnedCoins * k));
    Tween::PunchScale(m_gainText->transform(), {1, 1, 0}, 1, 3, 1);
  }
  if (Quillo::UI::PushButton* collect = m_collectButton.Get()) {
    collect->gameObject().SetActive(true);
    collect->SetInteractable(true);
    collect->transform().SetLocalScale({0, 0, 1});
    Tween::Scale(collect->transform(), 1, 1).SetEase(Ease::InQuad);
    Tween::PunchRotation(collect->transform(), {0, 0, 5}, 2, 3, 0.5f).SetDelay(1).SetLoops(-1);
  }
  UISounds::PlayCongratulationSound();
}

void JackpotPanel::Collect() {
  if (m_hasCollected || !m_hasPlayedJackpot || m_spinning) return;
  if (Quillo::UI::PushButton* collect = m_collectButton.Get()) {
    collect->SetInteractable(false);
    Tween::KillByTarget(collect->transform(), true);
    collect->gameObject().SetActive(false);
  }
  if (m_sunBurst) Tween::Scale(*m_sunBurst, 0, 0.2f).SetEase(Ease::InSine);
  const std::uint64_t showing = m_showing;
  if (m_panelContainer)
    Tween::Scale(*m_panelContainer, 0, 0.2f).SetEase(Ease::InSine).OnComplete([this, showing] {
      if (showing == m_showing) OnBackButtonPressed();
    });
  else
    OnBackButtonPressed();
}

// --- closing ---------------------------------------------------------------------------------------------------

bool JackpotPanel::OnBackAction() {
  CloseStep();
  return true;
}

void JackpotPanel::OnBackButtonPressed() {
  CloseStep();
  AUIPanel::OnBackButtonPressed();
}

void JackpotPanel::CloseStep() {
  if (m_hasCollected) return;
  m_hasCollected = true;
  m_spinning = false;
  m_sequence.Kill();
  m_columnMove.Kill();
  if (m_multiplierTextContainer) m_multiplierTextContainer->gameObject().SetActive(false);
  if (Engine::UI::Image* flash = m_endJackpotImage.Get()) {
    Tween::KillByTarget(flash);
    flash->SetColor(m_endJackpotImageBaseColor);
    flash->gameObject().SetActive(false);
  }
  if (m_finalJackpotMultiplier) {
    Tween::KillByTarget(m_finalJackpotMultiplier->transform());
    m_finalJackpotMultiplier->transform().SetLocalScale({1, 1, 1});
  }
  if (Quillo::UI::PushButton* spin = m_jackpotButton.Get()) {
    Tween::KillByTarget(spin->transform(), true);
    spin->transform().SetLocalScale({1, 1, 1});
  }
  if (m_jackpotContainer) {
    Tween::KillByTarget(*m_jackpotContainer);
    m_jackpotContainer->SetLocalRotationZ(0);
  }
  m_lightsStopped = true;
  if (Quillo::UI::PushButton* collect = m_collectButton.Get()) {
    Tween::KillByTarget(collect->transform());
    collect->transform().SetLocalScale({0, 0, 1});
    collect->transform().SetLocalRotationZ(0);
    collect->gameObject().SetActive(false);
  }
  m_sunBurstTurn.Kill();
  if (m_sunBurst) {
    Tween::KillByTarget(*m_sunBurst);
    m_sunBurst->SetLocalRotationZ(0);
    m_sunBurst->SetLocalScale({0, 0, 1});
  }
  if (m_panelContainer) m_panelContainer->SetLocalScale({0, 0, 1});
  if (EndGamePanel* endGame = m_endGame.Get()) endGame->OnCloseJackpotPopup(m_jackpotMultiplier, m_hasPlayedJackpot);
}

} // namespace Quillo::Scene::MainScene::UI

#include "screens/collection/ClubHousePanel.h"

#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "sdk/OVAnalytics.h"
#include "sdk/OVRemoteConfig.h"
#include "ui/MathHelper.h"
#include "ui/PushButton.h"

#include <algorithm>

namespace Quillo::Scene::MainScene::UI {

using Engine::Color;
using Engine::Tweening::Tween;
using Type = AShopCard::Type;
using State = AShopCard::State;

namespace {

constexpr const char* Tag = "clubhouse";
const Color MissionInk{0, 0, 0, 1};

void Show(Engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void Show(Quillo::UI::PushButton* button, bool on) {
  if (button) button->gameObject().SetActive(on);
}

// A remote switch; off while the remote configuration does not know it.
bool RemoteSwitch(const char* key) {
  const std::optional<Orvane::OVRemoteValue> value = Orvane::OVRemoteConfig::GetValueByKey(key);
  if (!value) return false;
  std::string error;
  return Orvane::ToBoolean(*value, error).value_or(false);
}

// Each card of a list takes its resting state again.
template <typename List> void RestAll(const List& cards) {
  for (AShopCard* card : cards)
    if (card) card->SetState(card->RestingState());
}

} // namespace

// --- building ------------------------------------------------------------------------------------------------

void ClubHousePanel::KeepSelectionInCatalogue() {
  GameDatas& datas = m_main->datas();
  const GameAssets& assets = m_main->assets();
  const int type = datas.selectedCharacterType();
  const int id = datas.selectedCharacterId();
  bool known = false;
  if (type == int(Type::Normal))
    known = id >= 0 && id < int(assets.golfers.size()) && assets.golfers[std::size_t(id)].enabled;
  else if (type == int(Type::Premium))
    known = id >= 0 && id < int(assets.premiumGolfers.size()) && assets.premiumGolfers[std::size_t(id)].enabled;
  else if (type == int(Type::Instagram))
    known = id == 0 && datas.isInstagramCharacterUnlocked();
  if (!known) {
    Engine::Log::Warn(Tag, "selected golfer {} of type {} is not in the catalogue; selecting the starting golfer", id,
                      type);
    datas.SetSelectedCharacterId(0);
    datas.SetSelectedCharacterType(int(Type::Normal));
    m_main->UpdateGolfer();
  }
  const int ball = datas.selectedBallId();
  if (ball < 0 || ball >= int(assets.balls.size())) {
    Engine::Log::Warn(Tag, "selected ball {} is not in the catalogue; selecting the plain ball", ball);
    datas.SetSelectedBallId(0);
    m_main->UpdateBall();
  }
  const int world = datas.selectedWorldId();
  const int worlds = int(assets.planets.size());
  if ((world < 0 || world >= worlds) && worlds > 0) {
    // The unknown world's record stays in the save; the player goes on in the first world they have.
    int choice = 0;
    for (int unlocked : datas.savedDatas().unlockedWorlds)
      if (unlocked >= 0 && unlocked < worlds) {
        choice = unlocked;
        break;
      }
    Engine::Log::Warn(Tag, "selected world {} is not in the catalogue; selecting world {}", world, choice);
    if (!datas.IsWorldUnlocked(choice)) datas.UnlockWorld(choice);
    datas.SetSelectedWorldId(choice);
  }
}

void ClubHousePanel::Init() {
  if (m_initialised) return;
  m_initialised = true;
  KeepSelectionInCatalogue();
  m_currentPanel = Tab::Characters;
  const GameAssets& assets = m_main->assets();
  Engine::Transform& characters = m_characterScrollRect->content()->transform();
  const auto select = [this](int id, Type type) { OnCharacterSelect(id, type, false); };
  for (std::size_t i = 0; i < assets.premiumGolfers.size(); ++i) {
    if (!assets.premiumGolfers[i].enabled) continue;
    auto& card = MakeCard<SkinShopCardCharacter>(characters, "PremiumGolferCard" + std::to_string(i));
    card.Configure(int(i), Type::Premium);
    card.onSelect.Subscribe(select);
    if (m_premiumCharacterCards.size() <= i) m_premiumCharacterCards.resize(i + 1, nullptr);
    m_premiumCharacterCards[i] = &card;
  }
  if (m_main->datas().isInstagramCharacterUnlocked()) {
    m_instagramCharacterCard = &MakeCard<SkinShopCardCharacter>(characters, "InstagramGolferCard");
    m_instagramCharacterCard->Configure(0, Type::Instagram);
    m_instagramCharacterCard->onSelect.Subscribe(select);
  }
  m_characterCards.assign(assets.golfers.size(), nullptr);
  for (std::size_t i = 0; i < assets.golfers.size(); ++i) {
    if (!assets.golfers[i].enabled) continue;
    auto& card = MakeCard<SkinShopCardCharacter>(characters, "GolferCard" + std::to_string(i));
    card.Configure(int(i), Type::Normal);
    card.onSelect.Subscribe(select);
    m_characterCards[i] = &card;
  }
  Engine::Transform& balls = m_ballScrollRect->content()->transform();
  for (std::size_t i = 0; i < assets.balls.size(); ++i) {
    auto& card = MakeCard<SkinShopCardBall>(balls, "BallCard" + std::to_string(i));
    card.Configure(int(i), Type::Normal);
    card.onSelect.Subscribe([this](int id, Type) { OnBallSelect(id); });
    m_ballCards.push_back(&card);
  }
  if (!m_ballCards.empty()) m_ballCards.front()->gameObject().SetActive(false); // the plain ball is never listed
  Engine::Transform& worlds = m_worldScrollRect->content()->transform();
  for (std::size_t i = 0; i < assets.planets.size(); ++i) {
    auto& card = MakeCard<SkinShopCardWorld>(worlds, "WorldCard" + std::to_string(i));
    card.Configure(int(i), Type::Normal);
    card.onSelect.Subscribe([this](int id, Type) { OnWorldSelect(id); });
    m_worldCards.push_back(&card);
  }
  // The announcement of worlds to come: a card that only says so.
  m_soonCard = &m_scene->CreateObject("SoonWorldCard", &worlds);
  Engine::UI::RectTransform::Of(*m_soonCard).SetSizeDelta({300, 300});
  CollectionWidgets::Panel(*m_soonCard).SetColor({0.78f, 0.74f, 0.80f, 1});
  CollectionWidgets::Label(CollectionWidgets::Stretch(*m_scene, "SoonWorldText", m_soonCard->transform()),
                           CollectionWidgets::Term("soon_worlds"), 40);
  m_ballPanel->SetActive(false);
  // The main scene may go before or after this panel when the scene ends, so the handler holds the panel
  // weakly and is never taken back from the main scene.
  if (!m_worldHandle) {
    Engine::Ref<ClubHousePanel> self(this);
    m_worldHandle = m_main->onWorldChanged.Subscribe([self](int) {
      if (ClubHousePanel* panel = self.Get()) panel->OnWorldUpdate();
    });
  }
  gameObject().SetActive(false);
}

// --- showing -------------------------------------------------------------------------------------------------

void ClubHousePanel::OnEnable() {
  if (!m_initialised) return; // the hidden build at scene start
  UpdateCoins();
  UpdateDiamonds();
  m_worldPanel->SetActive(false);
  m_worldPreview.Clear();
  const int world = m_main->datas().selectedWorldId();
  CollectionWidgets::DrawWorld(*m_scene, m_worldPreview, WorldFairwayColor(*m_main, world),
                               WorldSandColor(*m_main, world));
  Show(RondomCharButton, RemoteSwitch("ShowRondomChar"));
  if (auto* random = RondomCharButton ? RondomCharButton->GetComponent<Quillo::UI::PushButton>() : nullptr)
    random->SetInteractable(!m_videoPending);
  m_travelRequested = false;
  m_openTabInFrames = 1;
}

void ClubHousePanel::Update() {
  if (m_openTabInFrames < 0) return;
  if (m_openTabInFrames-- > 0) return;
  m_openTabInFrames = -1;
  OpenTab(Tab::Characters);
}

void ClubHousePanel::UpdateCoins() {
  m_coinCountText->SetText(Quillo::Helpers::MathHelper::ConvertToEgineeringNotation(m_main->datas().coins()));
}

void ClubHousePanel::UpdateDiamonds() {
  const int diamonds = m_main->datas().diamonds();
  m_diamondCountText->SetText(
      Quillo::Helpers::MathHelper::ConvertToEgineeringNotation(std::uint64_t(diamonds < 0 ? 0 : diamonds)));
}

// --- tabs ----------------------------------------------------------------------------------------------------

void ClubHousePanel::ShowTabContent(Tab tab) {
  Show(m_characterPanel, tab == Tab::Characters);
  Show(m_ballPanel, tab == Tab::Balls);
  Show(m_worldPanel, tab == Tab::Worlds);
  m_currentPanel = tab;
  Quillo::UI::PushButton* button = tab == Tab::Characters ? m_characterShopButton
                                   : tab == Tab::Balls    ? m_ballShopButton
                                                          : m_worldShopButton;
  auto& outline = Engine::UI::RectTransform::Of(*m_shopButtonsOutline);
  outline.SetAnchoredPosition(Engine::UI::RectTransform::Of(button->gameObject()).anchoredPosition());
}

// The line under a locked golfer: the distance that unlocks the next one, or what to do once none is left.
std::string ClubHousePanel::CharacterMission() {
  GameDatas& datas = m_main->datas();
  const auto& distances = m_main->config().game.characterUnlockDistance;
  const int goal = datas.GetWorldCurrentGoal(datas.selectedWorldId());
  const int n = int(distances.size());
  if (goal < n) {
    const std::string distance = std::to_string(int(distances[std::size_t(goal < 0 ? 0 : goal)]));
    return CollectionWidgets::Format(
        CollectionWidgets::Term(goal == n - 1 ? "mission_new_planet" : "mission_new_golfer"), distance);
  }
  if (m_main->IsLastPlanet() || datas.IsWorldUnlocked(datas.selectedWorldId() + 1))
    return CollectionWidgets::Term(
        "mission_world_tab"); // in English: "Open the World Tab to travel to an other planet !"
  return CollectionWidgets::Term("mission_orbit");
}

void ClubHousePanel::ShowMission(const std::string& text, Color color) {
  m_missionText->SetText(text);
  m_missionText->SetColor(color);
  m_missionText->gameObject().SetActive(true);
}

void ClubHousePanel::OpenTab(Tab tab) {
  ShowTabContent(tab);
  if (m_itemNameText) m_itemNameText->gameObject().SetActive(false);
  GameDatas& datas = m_main->datas();
  const int world = datas.selectedWorldId();
  Show(m_buyButton, false);
  Show(m_travelButton, false);
  if (tab == Tab::Characters) {
    m_worldPreview.Clear();
    CollectionWidgets::DrawWorld(*m_scene, m_worldPreview, WorldFairwayColor(*m_main, world),
                                 WorldSandColor(*m_main, world));
    Show(m_teeImage, false);
    m_missionText->gameObject().SetActive(false);
    int normalCards = 0;
    for (auto* card : m_characterCards)
      if (card) ++normalCards;
    const int unlocked = datas.unlockedCharacterCount();
    m_characterProgressionText->SetText(std::to_string(unlocked) + " / " + std::to_string(normalCards));
    m_characterProgressionFillBar->SetFillAmount(normalCards ? float(unlocked) / float(normalCards) : 0);
    OnCharacterSelect(datas.selectedCharacterId(), Type(datas.selectedCharacterType()), true);
  } else if (tab == Tab::Balls) {
    m_worldPreview.Clear();
    CollectionWidgets::DrawWorld(*m_scene, m_worldPreview, WorldFairwayColor(*m_main, world),
                                 WorldSandColor(*m_main, world));
    Show(m_teeImage, true);
    m_missionText->gameObject().SetActive(true);
    RestAll(m_ballCards);
    const int ball = datas.selectedBallId();
    if (ball == 0) {
      m_missionText->SetText("");
      m_preview.Clear();
      m_ballSelectedCard = 0;
      return;
    }
    m_ballSelectedCard = -1; // preview the selected ball afresh
    OnBallSelect(ball);
  } else {
    Show(m_teeImage, false);
    m_preview.Clear();
    ShowMission(CollectionWidgets::Term("mission_orbit_clubhouse"), MissionInk);
    m_missionText->gameObject().SetActive(false);
    const int worlds = int(m_worldCards.size());
    const int unlocked = datas.unlockedWorldCount();
    m_worldProgressionText->SetText(std::to_string(unlocked) + " / " + std::to_string(worlds));
    m_worldProgressionFillBar->SetFillAmount(worlds ? float(unlocked) / float(worlds) : 0);
    for (std::size_t i = 0; i < m_worldCards.size(); ++i)
      m_worldCards[i]->Configure(int(i), Type::Normal);
    m_worldSelectedCard = world;
    ShowPreview(2, world, Type::Normal);
    ShowItemName();
    if (AShopCard* card = WorldCard(world)) ScrollTo(m_worldScrollRect, card);
  }
}

// kind: 0 golfer, 1 ball, 2 world.
void ClubHousePanel::ShowPreview(int kind, int id, Type type) {
  const GameAssets& assets = m_main->assets();
  if (kind == 2) {
    m_worldPreview.Clear();
    CollectionWidgets::DrawWorld(*m_scene, m_worldPreview, WorldFairwayColor(*m_main, id), WorldSandColor(*m_main, id));
    m_worldPreview.SetLocked(!m_main->datas().IsWorldUnlocked(id));
    return;
  }
  m_preview.Clear();
  if (kind == 0) {
    const GolferData& golfer = type == Type::Instagram ? assets.instagramGolfer : assets.GetGolfer(int(type), id);
    CollectionWidgets::DrawGolferHead(*m_scene, m_preview, golfer);
  } else if (id >= 0 && id < int(assets.balls.size())) {
    CollectionWidgets::DrawBall(*m_scene, m_preview, assets.balls[std::size_t(id)]);
  }
}

// The grid glides so the card sits in the middle of the view, as far as the grid's ends allow.
void ClubHousePanel::ScrollTo(Engine::UI::ScrollRect* scroll, AShopCard* card) {
  if (!scroll || !card || !card->gameObject().activeInHierarchy() || !scroll->content()) return;
  Engine::UI::RectTransform& content = *scroll->content();
  const float target = ScrollTarget(*scroll, Engine::UI::RectTransform::Of(card->gameObject()));
  scroll->StopMovement();
  Tween::KillByTarget(&content);
  Tween::To(
      &content, [&content] { return content.anchoredPosition().y; },
      [&content](float y) {
        content.SetAnchoredPosition({content.anchoredPosition().x, y});
      },
      target, 0.5f)
      .SetUpdate(true);
}

float ScrollTarget(const Engine::UI::ScrollRect& scroll, const Engine::UI::RectTransform& card) {
  Engine::UI::RectTransform& content = *scroll.content();
  content.SyncChain();
  const Engine::UI::Canvas* canvas = content.canvas();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  // p: how far below the top of the grid the card's centre is, in canvas units.
  const float p = (content.WorldBounds().yMax() - card.WorldBounds().center().y) / scale;
  const float view = scroll.viewport().rect().height;
  const float room = std::max(0.0f, content.rect().height - view);
  return std::clamp(p - view / 2, 0.0f, room);
}

// --- golfers -------------------------------------------------------------------------------------------------

AShopCard* ClubHousePanel::CharacterCardOrNull(Type type, int id) const {
  if (type == Type::Instagram) return id == 0 ? m_instagramCharacterCard : nullptr;
  const auto& list = type == Type::Premium ? m_premiumCharacterCards : m_characterCards;
  if (id < 0 || id >= int(list.size())) return nullptr;
  return list[std::size_t(id)];
}

AShopCard* ClubHousePanel::CharacterCard(Type type, int id) const { return CharacterCardOrNull(type, id); }

void ClubHousePanel::OnCharacterSelect(int id, Type type, bool force) {
  if (!force && id == m_characterSelectedCardId && type == m_lastCharacterType) return;
  AShopCard* card = CharacterCardOrNull(type, id);
  if (!card) {
    Engine::Log::Warn(Tag, "no golfer card {} of type {}; nothing previewed", id, int(type));
    return;
  }
  if (AShopCard* previous = CharacterCardOrNull(m_lastCharacterType, m_characterSelectedCardId))
    previous->SetState(previous->RestingState());
  m_missionText->gameObject().SetActive(false);
  GameDatas& datas = m_main->datas();
  const bool unlocked = card->RestingState() != State::Locked;
  if (unlocked) {
    const bool changed = datas.selectedCharacterId() != id || datas.selectedCharacterType() != int(type);
    datas.SetSelectedCharacterId(id);
    datas.SetSelectedCharacterType(int(type));
    card->SetState(State::Selected);
    if (changed) {
      m_main->UpdateGolfer();
      m_main->RequestSave();
    }
  } else {
    card->SetState(State::LockedSelected);
    if (type == Type::Normal) ShowMission(CharacterMission(), MissionInk);
  }
  // Some other card may have been the selected one until now.
  if (unlocked) {
    for (AShopCard* other : m_characterCards)
      if (other && other != card && other->state() == State::Selected) other->SetState(other->RestingState());
    for (AShopCard* other : m_premiumCharacterCards)
      if (other && other != card && other->state() == State::Selected) other->SetState(other->RestingState());
    if (m_instagramCharacterCard && m_instagramCharacterCard != card &&
        m_instagramCharacterCard->state() == State::Selected)
      m_instagramCharacterCard->SetState(m_instagramCharacterCard->RestingState());
  }
  ShowPreview(0, id, type);
  m_preview.SetLocked(!unlocked);
  m_characterSelectedCardId = id;
  m_lastCharacterType = type;
  ShowItemName();
  ScrollTo(m_characterScrollRect, card);
}

void ClubHousePanel::OnCharacterUnlocked(int characterId) {
  if (characterId < 0 || characterId >= int(m_characterCards.size()) || !m_characterCards[std::size_t(characterId)])
    return;
  AShopCard* card = m_characterCards[std::size_t(characterId)];
  card->SetState(card->RestingState());
}

void ClubHousePanel::GetRandomeChar() {
  if (m_videoPending) return;
  auto* button = RondomCharButton ? RondomCharButton->GetComponent<Quillo::UI::PushButton>() : nullptr;
  const bool offered = m_main->ShowRewardedVideo([this, button](Quillo::Screens::RewardedVideoEvent event) {
    m_videoPending = false;
    if (button) button->SetInteractable(true);
    if (event != Quillo::Screens::RewardedVideoEvent::Rewarded) return; // an unfinished video grants nothing
    m_main->rewardedShown = true;
    const int id = m_main->datas().UnlockRandomCharacter();
    if (id < 0) return; // every golfer is unlocked already
    m_main->datas().SetDirty(true);
    m_main->RequestSave();
    Quillo::Feedback::UISounds::PlayUnlockSound();
    OnCharacterUnlocked(id);
    if (gameObject().activeInHierarchy() && m_currentPanel == Tab::Characters)
      OnCharacterSelect(id, Type::Normal, true);
  });
  if (offered) {
    m_videoPending = true;
    if (button) button->SetInteractable(false);
  }
}

// --- balls ---------------------------------------------------------------------------------------------------

AShopCard* ClubHousePanel::BallCard(int id) const {
  return id >= 0 && id < int(m_ballCards.size()) ? m_ballCards[std::size_t(id)] : nullptr;
}

void ClubHousePanel::OnBallSelect(int id) {
  if (id == m_ballSelectedCard) return;
  AShopCard* card = BallCard(id);
  if (!card) return;
  Show(m_buyButton, false);
  const int previousId = m_ballSelectedCard;
  m_ballSelectedCard = id;
  if (AShopCard* previous = BallCard(previousId)) previous->SetState(previous->RestingState());
  const auto& costs = m_main->config().game.ballCosts;
  const int price = id < int(costs.size()) ? costs[std::size_t(id)].gemPrice : 0;
  m_buyButton->SetText(std::to_string(price));
  card->SetState(State::Selected);
  GameDatas& datas = m_main->datas();
  const int before = datas.selectedBallId();
  if (datas.IsBallUnlocked(id)) {
    datas.SetSelectedBallId(id);
  } else if (datas.GetBallCount(id) <= 0) {
    Show(m_buyButton, true);
    card->SetState(State::LockedSelected);
  } else {
    // Launches left from gifts: it plays now and can still be bought for good.
    datas.SetSelectedBallId(id);
    Show(m_buyButton, true);
  }
  if (datas.selectedBallId() != before) {
    if (AShopCard* old = BallCard(before)) old->SetState(old->RestingState());
    m_main->UpdateBall();
    m_main->RequestSave();
  }
  ShowPreview(1, id, Type::Normal);
  m_preview.SetLocked(card->state() == State::LockedSelected);
  const auto& balls = m_main->assets().balls;
  ShowMission(CollectionWidgets::Term(balls[std::size_t(id)].ballTooltip), balls[std::size_t(id)].ballColor);
  ScrollTo(m_ballScrollRect, card);
}

void ClubHousePanel::BuyBall() {
  const int id = m_ballSelectedCard;
  AShopCard* card = BallCard(id);
  GameDatas& datas = m_main->datas();
  // A second tap on the same frame, or a ball that is the player's already: nothing to pay for.
  if (!card || datas.IsBallUnlocked(id)) return;
  const auto& costs = m_main->config().game.ballCosts;
  if (id >= int(costs.size())) {
    Engine::Log::Warn(Tag, "ball {} has no price; not sold", id);
    return;
  }
  const int price = costs[std::size_t(id)].gemPrice;
  if (datas.diamonds() < price) {
    m_main->OpenShop();
    return;
  }
  datas.SetDiamonds(datas.diamonds() - price);
  datas.UnlockBall(id);
  const int before = datas.selectedBallId();
  datas.SetSelectedBallId(id);
  datas.SaveDatas();
  if (before != id)
    if (AShopCard* old = BallCard(before)) old->SetState(old->RestingState());
  card->SetState(State::Selected);
  m_preview.SetLocked(false);
  Show(m_buyButton, false);
  m_main->UpdateBall();
  UpdateDiamonds();
  m_main->UpdateCurrencies();
  Quillo::Feedback::UISounds::PlayUnlockSound();
  static const char* const Colors[] = {"", "", "red", "purple", "blue", "orange"};
  const std::string suffix = id >= 0 && id < 6 ? Colors[id] : "";
  Orvane::OVAnalytics::NewDesignEvent("ball_purchase" + suffix, 0);
}

// --- worlds --------------------------------------------------------------------------------------------------

AShopCard* ClubHousePanel::WorldCard(int id) const {
  return id >= 0 && id < int(m_worldCards.size()) ? m_worldCards[std::size_t(id)] : nullptr;
}

void ClubHousePanel::OnWorldSelect(int id) {
  if (id == m_worldSelectedCard) return;
  AShopCard* card = WorldCard(id);
  if (!card) return;
  GameDatas& datas = m_main->datas();
  const bool unlocked = datas.IsWorldUnlocked(id);
  if (unlocked) {
    Show(m_travelButton, id != datas.selectedWorldId() && !m_travelRequested);
    m_missionText->gameObject().SetActive(false);
  } else {
    Show(m_travelButton, false);
    ShowMission(CollectionWidgets::Term("mission_orbit_clubhouse"), MissionInk);
  }
  if (AShopCard* previous = WorldCard(m_worldSelectedCard)) previous->SetState(previous->RestingState());
  card->SetState(unlocked ? State::Selected : State::LockedSelected);
  // The world the player is on keeps its tick while another is previewed.
  if (AShopCard* current = WorldCard(datas.selectedWorldId()); current && current != card)
    current->SetState(current->RestingState());
  m_worldSelectedCard = id;
  ShowPreview(2, id, Type::Normal);
  ShowItemName();
  ScrollTo(m_worldScrollRect, card);
}

void ClubHousePanel::Travel() {
  GameDatas& datas = m_main->datas();
  const int id = m_worldSelectedCard;
  if (m_travelRequested || !datas.IsWorldUnlocked(id) || id == datas.selectedWorldId()) return;
  if (id < 0 || id >= int(m_worldCards.size())) return;
  // One journey at a time: the button stays off until the scene manager reports the new world.
  m_travelRequested = true;
  m_travelButton->SetInteractable(false);
  Show(m_travelButton, false);
  m_main->OnWorldChange(id);
}

void ClubHousePanel::OnWorldUpdate() {
  m_travelRequested = false;
  m_travelButton->SetInteractable(true);
  Show(m_travelButton, false);
  const int selected = m_main->datas().selectedWorldId();
  UpdateCoins();
  // The world left behind loses its tick and gold, the new one takes them, whatever was being previewed.
  for (std::size_t i = 0; i < m_worldCards.size(); ++i)
    m_worldCards[i]->Configure(int(i), Type::Normal);
  m_worldSelectedCard = selected;
  ShowPreview(2, selected, Type::Normal);
  if (m_currentPanel == Tab::Worlds) ShowItemName();
}

// --- what the screen shows -----------------------------------------------------------------------------------

int ClubHousePanel::cardCount() const {
  int n = m_instagramCharacterCard ? 1 : 0;
  for (auto* c : m_characterCards)
    n += c ? 1 : 0;
  for (auto* c : m_premiumCharacterCards)
    n += c ? 1 : 0;
  return n + int(m_ballCards.size()) + int(m_worldCards.size());
}
std::string ClubHousePanel::missionText() const { return m_missionText->text(); }
bool ClubHousePanel::missionShown() const { return m_missionText->gameObject().activeSelf(); }
bool ClubHousePanel::buyShown() const { return m_buyButton->gameObject().activeSelf(); }
std::string ClubHousePanel::buyText() const { return m_buyButton->text(); }
bool ClubHousePanel::travelShown() const { return m_travelButton->gameObject().activeSelf(); }
bool ClubHousePanel::randomCharShown() const { return RondomCharButton && RondomCharButton->activeSelf(); }
std::string ClubHousePanel::characterCounter() const { return m_characterProgressionText->text(); }
float ClubHousePanel::characterFill() const { return m_characterProgressionFillBar->fillAmount(); }
std::string ClubHousePanel::worldCounter() const { return m_worldProgressionText->text(); }
float ClubHousePanel::worldFill() const { return m_worldProgressionFillBar->fillAmount(); }
std::string ClubHousePanel::coinText() const { return m_coinCountText->text(); }
std::string ClubHousePanel::diamondText() const { return m_diamondCountText->text(); }

} // namespace Quillo::Scene::MainScene::UI

/*
 * Connects buttons to the panels and popups that own them and turns showing, hiding and closing
 * into events. The button setters share one pattern: unsubscribe from the old button, store the
 * new one, subscribe to it. OnDestroy passes null through the same setters, because the click
 * callbacks capture a raw this and must not outlive the object. Closing runs OnClose first and
 * deactivates the object second, and a confirmation popup puts its decline at the front of that
 * chain.
 */
#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Text.h"
#include "ui/PushButton.h"
#include "ui/UIManager.h"

namespace Quillo::UI {

// --- panel -------------------------------------------------------------------------------------------------

AUIPanel::~AUIPanel() = default;

PushButton* AUIPanel::backButton() const { return m_backButton.Get(); }

void AUIPanel::SetBackButton(PushButton* button) {
  // The stored handle belongs to the old button's event, so it has to be used before the next
  // lines overwrite it. Setting the same button twice also passes here, which keeps one click from
  // running the action twice.
  if (PushButton* old = m_backButton.Get()) old->onClick.Unsubscribe(m_backHandle);
  m_backButton = button;
  m_backHandle = button ? button->onClick.Subscribe([this] { OnBackButtonPressed(); }) : 0;
}

void AUIPanel::OnBackButtonPressed() {
  if (m_uiManager) m_uiManager->Back();
}

void AUIPanel::OnDestroy() { SetBackButton(nullptr); }

// --- popups ------------------------------------------------------------------------------------------------

Engine::Event<AUIPopup*>& AUIPopup::onPopupOpened() {
  // Built on first use, so code in other files can subscribe without depending on the order in
  // which globals are initialised.
  static Engine::Event<AUIPopup*> event;
  return event;
}

void AUIPopup::Close() {
  // Subscribers reached through OnClose run while the popup is still active; it is hidden only
  // when they have returned.
  OnClose();
  gameObject().SetActive(false);
}

void AUIPopup::OnEnable() { onPopupOpened().Raise(this); }
void AUIPopup::OnDisable() { onPopupClosed.Raise(this); }

AClosablePopup::~AClosablePopup() = default;

PushButton* AClosablePopup::closeButton() const { return m_closeButton.Get(); }

void AClosablePopup::SetCloseButton(PushButton* button) {
  if (PushButton* old = m_closeButton.Get()) old->onClick.Unsubscribe(m_closeHandle);
  m_closeButton = button;
  m_closeHandle = button ? button->onClick.Subscribe([this] { OnCloseButtonPressed(); }) : 0;
}

void AClosablePopup::OnClose() {
  onClosed.Raise();
  // A popup object can be shown again, so without this a callback meant for one closing would fire
  // at the next one too.
  onClosed.Clear();
}

void AClosablePopup::OnDestroy() { SetCloseButton(nullptr); }

AConfirmPopup::~AConfirmPopup() = default;

PushButton* AConfirmPopup::confirmButton() const { return m_acceptButton.Get(); }
PushButton* AConfirmPopup::declineButton() const { return m_declineButton.Get(); }

void AConfirmPopup::SetButtons(PushButton* accept, PushButton* decline) {
  if (PushButton* old = m_acceptButton.Get()) old->onClick.Unsubscribe(m_acceptHandle);
  if (PushButton* old = m_declineButton.Get()) old->onClick.Unsubscribe(m_declineHandle);
  m_acceptButton = accept;
  m_declineButton = decline;
  m_acceptHandle = accept ? accept->onClick.Subscribe([this] { OnAcceptButtonPressed(); }) : 0;
  m_declineHandle = decline ? decline->onClick.Subscribe([this] { OnDeclineButtonPressed(); }) : 0;
}

// Unlike onDecline, the subscribers are kept after the raise, so a second click on the accept
// button reaches them again.
void AConfirmPopup::OnAcceptButtonPressed() { onConfirm.Raise(); }

void AConfirmPopup::OnDeclineButtonPressed() {
  onDecline.Raise();
  onDecline.Clear();
}

void AConfirmPopup::OnClose() {
  // This goes through the virtual button handler, so an override of OnDeclineButtonPressed also
  // runs when the popup is closed some other way. If a decline has already finished, its
  // subscribers are gone and the raise reaches nobody.
  OnDeclineButtonPressed();
  AClosablePopup::OnClose();
}

void AConfirmPopup::OnDestroy() {
  SetButtons(nullptr, nullptr);
  // The base class releases the close button; without this call its click would stay connected to
  // a destroyed popup.
  AClosablePopup::OnDestroy();
}

void InformationPopup::SetTexts(Engine::UI::Text* title, Engine::UI::Text* message) {
  m_title = title;
  m_message = message;
}
// A text that was not supplied reads as an empty string, and the setters ignore writes to it.
std::string InformationPopup::title() const { return m_title ? m_title->text() : std::string(); }
void InformationPopup::SetTitle(const std::string& text) {
  if (m_title) m_title->SetText(text);
}
std::string InformationPopup::message() const { return m_message ? m_message->text() : std::string(); }
void InformationPopup::SetMessage(const std::string& text) {
  if (m_message) m_message->SetText(text);
}

// --- processing --------------------------------------------------------------------------------------------

void ProcessingPopup::SetParts(Engine::UI::Text* message, Engine::GameObject* indicator) {
  m_message = message;
  m_indicator = indicator;
}
std::string ProcessingPopup::message() const { return m_message ? m_message->text() : std::string(); }
void ProcessingPopup::SetMessage(const std::string& text) {
  if (m_message) m_message->SetText(text);
}

void ProcessingPopup::Update() {
  // The indicator turns on real time: a paused game may still be waiting for the network.
  if (Engine::GameObject* indicator = m_indicator.Get()) {
    Engine::Transform& t = indicator->transform();
    // 270 degrees a second is a full turn in about 1.33 seconds; a frame of 1/60 second turns it
    // by 4.5 degrees.
    t.SetLocalRotationZ(t.localRotationZ() - 270.0f * app().time().unscaledDeltaTime());
  }
}

} // namespace Quillo::UI

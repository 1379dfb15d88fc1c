#pragma once
// Screens and overlays of the interface, managed by the scene's AUIManager.
//
// A panel is a full screen (its own object, shown and hidden by the manager). Its optional back button runs
// the manager's Back(); OnBackAction() may refuse or intercept the back action.
//
// A popup is an overlay: showing it makes it the manager's one active popup (closing the previous one);
// Close() runs OnClose() and hides it. Closable popups close with their close button and with Back().
// A confirmation popup counts a close as a decline: its close raises onDecline and then onClosed, once each.
// Subscribers of onClosed and onDecline last for one closing; onConfirm leaves the popup open (the
// subscriber closes it).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace Quillo::UI {

class AUIManager;
class PushButton;

class AUIPanel : public Engine::Component {
public:
  ~AUIPanel() override;
  // When set, the panel ignores events the game sends to panels (screens decide what it means).
  bool ignoreEvent = false;
  AUIManager* UIManager() const { return m_uiManager; }
  void SetUIManager(AUIManager* manager) { m_uiManager = manager; }
  // The button that goes back (optional); its click runs OnBackButtonPressed.
  void SetBackButton(PushButton* button);
  PushButton* backButton() const;
  // False refuses the back action (Back() then does nothing).
  virtual bool OnBackAction() { return true; }
  virtual void OnBackButtonPressed();
  void OnDestroy() override;

private:
  AUIManager* m_uiManager = nullptr;
  Engine::Ref<PushButton> m_backButton;
  Engine::EventHandle m_backHandle = 0;
};

class AUIPopup : public Engine::Component {
public:
  // Raised by every popup when it is shown (the managers pick their own).
  static Engine::Event<AUIPopup*>& onPopupOpened();
  // Raised when this popup is hidden.
  Engine::Event<AUIPopup*> onPopupClosed;
  AUIManager* UIManager() const { return m_uiManager; }
  void SetUIManager(AUIManager* manager) { m_uiManager = manager; }
  virtual bool IsClosable() const { return false; }
  // OnClose, then hides the popup.
  virtual void Close();
  void OnEnable() override;
  void OnDisable() override;

protected:
  virtual void OnClose() {}

private:
  AUIManager* m_uiManager = nullptr;
};

class AClosablePopup : public AUIPopup {
public:
  ~AClosablePopup() override;
  // Raised at each closing; its subscribers are then removed.
  Engine::Event<> onClosed;
  bool IsClosable() const override { return true; }
  void SetCloseButton(PushButton* button);
  PushButton* closeButton() const;
  virtual void OnCloseButtonPressed() { Close(); }
  void OnDestroy() override;

protected:
  void OnClose() override;

private:
  Engine::Ref<PushButton> m_closeButton;
  Engine::EventHandle m_closeHandle = 0;
};

class AConfirmPopup : public AClosablePopup {
public:
  ~AConfirmPopup() override;
  Engine::Event<> onConfirm;
  Engine::Event<> onDecline;
  void SetButtons(PushButton* accept, PushButton* decline);
  PushButton* confirmButton() const;
  PushButton* declineButton() const;
  // Raises onConfirm; the popup stays open.
  virtual void OnAcceptButtonPressed();
  // Raises onDecline, then removes its subscribers.
  virtual void OnDeclineButtonPressed();
  void OnDestroy() override;

protected:
  // A close is a decline: onDecline, then onClosed.
  void OnClose() override;

private:
  Engine::Ref<PushButton> m_acceptButton, m_declineButton;
  Engine::EventHandle m_acceptHandle = 0, m_declineHandle = 0;
};

// A closable popup with a title and a message.
class InformationPopup : public AClosablePopup {
public:
  void SetTexts(Engine::UI::Text* title, Engine::UI::Text* message);
  std::string title() const;
  void SetTitle(const std::string& text);
  std::string message() const;
  void SetMessage(const std::string& text);

private:
  Engine::Ref<Engine::UI::Text> m_title, m_message;
};

// The waiting overlay with a message and a turning indicator. Not a registered popup: the manager shows and
// hides it directly and it never becomes the active popup.
class ProcessingPopup : public Engine::Component {
public:
  void SetParts(Engine::UI::Text* message, Engine::GameObject* indicator);
  std::string message() const;
  void SetMessage(const std::string& text);
  void Update() override;

private:
  Engine::Ref<Engine::UI::Text> m_message;
  Engine::Ref<Engine::GameObject> m_indicator;
};

} // namespace Quillo::UI

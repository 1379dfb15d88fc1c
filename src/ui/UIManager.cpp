/*
 * Runs one scene's panels and popups by switching their game objects on and off. Setup must come
 * first: it fills the registries, keyed by runtime class, that the open, close and get calls
 * search. Panels move between a current pointer and a history of types. Popups take an event
 * route: a popup announcing itself through onPopupOpened reaches SetActivePopup, and its
 * onPopupClosed leads to OnPopupClosed. Enabled managers share one list, and only the last in it
 * reacts to keys.
 */
#include "ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/FocusNavigator.h"
#include "ui/UIPanel.h"

namespace Quillo::UI {
namespace {
// In order of enabling, so the last entry is the current manager. Entries are not owned; OnDisable
// and the destructor take them out.
std::vector<AUIManager*>& LiveManagers() {
  static std::vector<AUIManager*> managers;
  return managers;
}
} // namespace

AUIManager::AUIManager() : m_focus(std::make_unique<FocusNavigator>(*this)) {}

AUIManager::~AUIManager() {
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // A handle of 0 means not subscribed, so this does nothing when OnDestroy has already run.
  if (m_openedHandle) AUIPopup::onPopupOpened().Unsubscribe(m_openedHandle);
}

AUIManager* AUIManager::Current() {
  auto& live = LiveManagers();
  return live.empty() ? nullptr : live.back();
}

void AUIManager::Setup(const std::vector<AUIPanel*>& panels, const std::vector<AUIPopup*>& popups,
                       ProcessingPopup* processingPopup) {
  for (AUIPanel* panel : panels) {
    if (!panel) continue;
    // Keyed by runtime class: a second panel of the same class would replace the first here, while
    // both stay in m_panelList.
    m_panels[std::type_index(typeid(*panel))] = panel;
    m_panelList.push_back(panel);
    panel->SetUIManager(this);
    panel->gameObject().SetActive(false);
  }
  m_previousPanels.Clear();
  for (AUIPopup* popup : popups) {
    if (!popup) continue;
    m_popups[std::type_index(typeid(*popup))] = popup;
    m_popupList.push_back(popup);
    popup->SetUIManager(this);
    popup->gameObject().SetActive(false);
  }
  // The guard keeps a repeated Setup from subscribing twice, which would deliver each opening
  // twice.
  if (!m_openedHandle)
    m_openedHandle = AUIPopup::onPopupOpened().Subscribe([this](AUIPopup* popup) {
      // onPopupOpened is shared by all popups, so those belonging to another manager must be
      // filtered out.
      if (popup && popup->UIManager() == this) SetActivePopup(*popup);
    });
  m_processingPopup = processingPopup;
  if (m_processingPopup) m_processingPopup->gameObject().SetActive(false);
}

void AUIManager::Awake() { m_canvas = GetComponent<Engine::UI::Canvas>(); }

void AUIManager::OnEnable() {
  auto& live = LiveManagers();
  // Removing before appending keeps the list free of duplicates and moves a re-enabled manager to
  // the end, making it current.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  live.push_back(this);
  m_keyHandle =
      Engine::UI::EventSystem::Of(app()).onKeyInput.Subscribe([this](Engine::Input& input) { KeyInput(input); });
}

void AUIManager::OnDisable() {
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The event system may already be gone at this point, so it is looked up and checked for null.
  if (auto* events = Engine::UI::EventSystem::Find(app())) events->onKeyInput.Unsubscribe(m_keyHandle);
  m_keyHandle = 0;
  m_focus->Clear();
}

void AUIManager::OnDestroy() {
  if (m_openedHandle) AUIPopup::onPopupOpened().Unsubscribe(m_openedHandle);
  m_openedHandle = 0;
  // Popups are reached through the map's keys, so each one with a live subscription must still
  // exist here.
  for (auto& [popup, handle] : m_closedHandles)
    popup->onPopupClosed.Unsubscribe(handle);
  m_closedHandles.clear();
}

void AUIManager::KeyInput(Engine::Input& input) {
  // Every enabled manager is subscribed to key input; without this check one press of back would
  // act on several of them.
  if (Current() != this) return;
  if (input.backPressed()) {
    input.ConsumeBack();
    Back();
  }
  m_focus->HandleKeys(input);
}

// Returns nullptr only under the Log policy; under Throw a miss leaves by exception. Callers must
// handle both.
AUIPanel* AUIManager::PanelOrError(std::type_index type) {
  auto it = m_panels.find(type);
  if (it != m_panels.end()) return it->second;
  RaiseUIError(className() + " - Do not have panel [" + ShortClassName(type) + "].");
  return nullptr;
}

AUIPopup* AUIManager::PopupOrError(std::type_index type) {
  auto it = m_popups.find(type);
  if (it != m_popups.end()) return it->second;
  RaiseUIError(className() + " - Do not have popup [" + ShortClassName(type) + "].");
  return nullptr;
}

// --- panels ------------------------------------------------------------------------------------------------

AUIPanel* AUIManager::OpenPanel(AUIPanel& panel, bool pushHistory, bool additive) {
  return OpenPanel(std::type_index(typeid(panel)), pushHistory, additive);
}

// From Main, opening Shop with history hides Main and leaves history [Main]; additive also records
// Main but keeps it visible. Without pushHistory Main stays visible and unrecorded. The very first
// panel becomes the root and the flags have no effect.
AUIPanel* AUIManager::OpenPanel(std::type_index type, bool pushHistory, bool additive) {
  AUIPanel* panel = PanelOrError(type);
  if (!panel) return nullptr;
  if (m_currentPanel) {
    if (pushHistory && !additive) m_currentPanel->gameObject().SetActive(false);
    // History stores the type rather than the pointer, so going back resolves it through the
    // registry again.
    if (pushHistory) m_previousPanels.Push(std::type_index(typeid(*m_currentPanel)));
  } else {
    m_rootPanel = panel;
  }
  panel->gameObject().SetActive(true);
  m_currentPanel = panel;
  return panel;
}

AUIPanel* AUIManager::OpenPanelAllTime(std::type_index type) {
  AUIPanel* panel = PanelOrError(type);
  if (panel) panel->gameObject().SetActive(true);
  return panel;
}

void AUIManager::ClosePanel(std::type_index type) {
  AUIPanel* panel = PanelOrError(type);
  if (!panel) return;
  // An empty history means there is nothing to go back to, so closing the current panel is refused
  // to avoid a blank screen.
  if (m_previousPanels.Count() == 0 && m_currentPanel && m_currentPanel == panel) {
    Engine::Log::Warn("ui", "{} - You attempting to close manually the root panel", className());
    return;
  }
  if (panel->gameObject().activeSelf()) panel->gameObject().SetActive(false);
  // Drops only the oldest history entry of this type. m_currentPanel is left as it is;
  // ReOpenPreviousPanel is what replaces it.
  m_previousPanels.Remove(type);
}

// With Shop current and history [Main], Shop is hidden, Main is popped, shown and made current,
// and the history ends up empty.
void AUIManager::ReOpenPreviousPanel() {
  if (m_previousPanels.Count() == 0) return;
  if (m_currentPanel) ClosePanel(std::type_index(typeid(*m_currentPanel)));
  // Pop needs a non-empty stack, and ClosePanel may just have removed the last entry.
  if (m_previousPanels.Count() == 0) return; // the closed panel was the only one remembered
  AUIPanel* panel = PanelOrError(m_previousPanels.Pop());
  if (!panel) return;
  // A panel left visible by an additive opening is already active here.
  if (!panel->gameObject().activeSelf()) panel->gameObject().SetActive(true);
  m_currentPanel = panel;
}

void AUIManager::SetCurrentPanelAsRoot() {
  m_previousPanels.Clear();
  m_rootPanel = m_currentPanel;
}

AUIPanel* AUIManager::GetPanel(std::type_index type) { return PanelOrError(type); }

// --- popups ------------------------------------------------------------------------------------------------

AUIPopup* AUIManager::OpenPopup(AUIPopup& popup) { return OpenPopup(std::type_index(typeid(popup))); }

AUIPopup* AUIManager::OpenPopup(std::type_index type) {
  AUIPopup* popup = PopupOrError(type);
  if (!popup) return nullptr;
  // A popup that is already open is returned untouched, so it is not announced a second time.
  if (!popup->gameObject().activeSelf()) popup->gameObject().SetActive(true); // enabling makes it active
  return popup;
}

void AUIManager::ClosePopup(std::type_index type) {
  AUIPopup* popup = PopupOrError(type);
  if (!popup) return;
  if (popup->gameObject().activeSelf()) popup->Close();
  // Covers a popup that was already inactive, for which Close() and its event are not run.
  if (m_activePopup == popup) m_activePopup = nullptr;
}

AUIPopup* AUIManager::GetPopup(std::type_index type) { return PopupOrError(type); }

void AUIManager::CloseActivePopup(bool forceClose) {
  AUIPopup* popup = m_activePopup;
  if (!popup || !(forceClose || popup->IsClosable())) return;
  // Cleared before Close(), so code run by the closing already sees no active popup.
  m_activePopup = nullptr;
  popup->Close();
}

void AUIManager::SetActivePopup(AUIPopup& popup) {
  if (m_activePopup == &popup) return;
  // The old popup closes before the new one is recorded, which keeps at most one active.
  // IsClosable() is not asked here.
  if (AUIPopup* previous = m_activePopup) previous->Close();
  m_activePopup = &popup;
  // One subscription per popup at a time; OnPopupClosed drops it and the next opening makes a new
  // one.
  if (!m_closedHandles.count(&popup))
    m_closedHandles[&popup] = popup.onPopupClosed.Subscribe([this](AUIPopup* p) { OnPopupClosed(*p); });
}

void AUIManager::OnPopupClosed(AUIPopup& popup) {
  // The comparison matters when a popup other than the active one closes: the active one must stay
  // recorded.
  if (m_activePopup == &popup) m_activePopup = nullptr;
  popup.gameObject().SetActive(false);
  // Brings back the current panel if it was switched off while the popup was up.
  if (m_currentPanel && !m_currentPanel->gameObject().activeSelf()) m_currentPanel->gameObject().SetActive(true);
  if (auto it = m_closedHandles.find(&popup); it != m_closedHandles.end()) {
    popup.onPopupClosed.Unsubscribe(it->second);
    m_closedHandles.erase(it);
  }
}

// --- back --------------------------------------------------------------------------------------------------

void AUIManager::Back() {
  // A popup that is not closable still uses up the back action, so the panels beneath do not move.
  if (m_activePopup) {
    CloseActivePopup(false);
    return;
  }
  // A panel returning false from OnBackAction() stops the back action, at the root too.
  if (m_currentPanel && !m_currentPanel->OnBackAction()) return;
  if (m_previousPanels.Count() > 0)
    OnBackPreviousPanel();
  else
    OnLeaveRootPanel();
}

void AUIManager::OnBackPreviousPanel() {
  // Second question to the same panel within one Back(), so OnBackAction() must stand being called
  // twice per press.
  if (m_currentPanel && m_currentPanel->OnBackAction()) ReOpenPreviousPanel();
}

void AUIManager::OnLeaveRootPanel() {
  if (onQuit) onQuit();
}

// --- processing --------------------------------------------------------------------------------------------

void AUIManager::OpenProcessingPopup(const std::string& message) {
  if (!m_processingPopup) return;
  // Switched on directly, without the popup registry or OpenPopup. Without a processing popup the
  // call does nothing.
  m_processingPopup->gameObject().SetActive(true);
  m_processingPopup->SetMessage(message);
}

void AUIManager::CloseProcessingPopup() {
  if (m_processingPopup) m_processingPopup->gameObject().SetActive(false);
}

bool AUIManager::isProcessing() const {
  // Checks the whole parent chain, so a processing popup under an inactive parent does not count.
  return m_processingPopup && m_processingPopup->gameObject().activeInHierarchy();
}

} // namespace Quillo::UI

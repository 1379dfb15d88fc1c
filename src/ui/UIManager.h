#pragma once
// The interface of one scene: its panels (full screens with a back history) and its popups (overlays, at most
// one active at a time), plus the processing popup that can cover everything.
//
//   auto& ui = canvasObject.AddComponent<MyUIManager>();
//   ui.Setup({&mainPanel, &shopPanel}, {&settingsPopup}, &processingPopup);   // once, after building them
//   ui.OpenPanel<MainPanel>(true, false);  ui.SetCurrentPanelAsRoot();
//   ui.OpenPopup<SettingsPopup>();          ui.Back();                          // closes the popup
//
// Panels and popups are registered under their exact class: a scene holds at most one of each class. Asking
// for a class the scene did not register is a configuration error (see UIErrors.h): logged and ignored in a
// run (the call returns nullptr), thrown in tests.
//
// The back key (Escape, Android back, gamepad B) runs Back(). Tab, arrows and the D-pad move the keyboard
// focus between the controls of the top-most popup or panel; Enter, Space and A press the focused control
// (see FocusNavigator.h). The most recently enabled manager is the scene's `Current()` one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "ui/UIErrors.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {
class Input;
}
namespace Engine::UI {
class Canvas;
}

namespace Quillo::UI {

class AUIPanel;
class AUIPopup;
class ProcessingPopup;
class FocusNavigator;

// A stack over a list: the history of panels, newest on top. Remove takes out the first occurrence in the
// list (the oldest) wherever it stands.
template <typename T> class Stack {
public:
  void Push(T item) { m_items.push_back(std::move(item)); }
  T Pop() {
    T top = std::move(m_items.back());
    m_items.pop_back();
    return top;
  }
  const T& Peek() const { return m_items.back(); }
  bool Remove(const T& item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) return false;
    m_items.erase(it);
    return true;
  }
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  // 0 is the bottom (oldest).
  const T& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

private:
  std::vector<T> m_items;
};

class AUIManager : public Engine::Component {
public:
  AUIManager();
  ~AUIManager() override;

  // The scene's manager: the most recently enabled one still alive, or nullptr.
  static AUIManager* Current();

  // Registers the scene's panels and popups (null entries are skipped); each one is told its manager and
  // deactivated. Call once after building them.
  void Setup(const std::vector<AUIPanel*>& panels, const std::vector<AUIPopup*>& popups,
             ProcessingPopup* processingPopup = nullptr);

  // --- panels -------------------------------------------------------------------------------------------
  // pushHistory: remember the current panel so Back() returns to it (and hide it unless additive).
  // Without pushHistory the current panel stays visible and is forgotten.
  template <typename T> T* OpenPanel(bool pushHistory = true, bool additive = false) {
    return static_cast<T*>(OpenPanel(std::type_index(typeid(T)), pushHistory, additive));
  }
  AUIPanel* OpenPanel(AUIPanel& panel, bool pushHistory = true, bool additive = false);
  AUIPanel* OpenPanel(std::type_index type, bool pushHistory = true, bool additive = false);
  // Shows a panel that stays up under everything, leaving the current panel and the history alone.
  template <typename T> T* OpenPanelAllTime() { return static_cast<T*>(OpenPanelAllTime(std::type_index(typeid(T)))); }
  AUIPanel* OpenPanelAllTime(std::type_index type);
  template <typename T> void ClosePanel() { ClosePanel(std::type_index(typeid(T))); }
  void ClosePanel(std::type_index type);
  void ReOpenPreviousPanel();
  void SetCurrentPanelAsRoot();
  template <typename T> T* GetPanel() { return static_cast<T*>(GetPanel(std::type_index(typeid(T)))); }
  AUIPanel* GetPanel(std::type_index type);

  // --- popups -------------------------------------------------------------------------------------------
  template <typename T> T* OpenPopup() { return static_cast<T*>(OpenPopup(std::type_index(typeid(T)))); }
  AUIPopup* OpenPopup(AUIPopup& popup);
  AUIPopup* OpenPopup(std::type_index type);
  template <typename T> void ClosePopup() { ClosePopup(std::type_index(typeid(T))); }
  void ClosePopup(std::type_index type);
  template <typename T> T* GetPopup() { return static_cast<T*>(GetPopup(std::type_index(typeid(T)))); }
  AUIPopup* GetPopup(std::type_index type);
  // Closes the active popup if there is one and it is closable (or forceClose).
  void CloseActivePopup(bool forceClose);

  // The back action: closes a closable active popup; otherwise asks the current panel and goes back one
  // panel, or leaves the root panel (OnLeaveRootPanel).
  void Back();

  void OpenProcessingPopup(const std::string& message);
  void CloseProcessingPopup();
  bool isProcessing() const;

  // --- state --------------------------------------------------------------------------------------------
  AUIPanel* currentPanel() const { return m_currentPanel; }
  AUIPanel* rootPanel() const { return m_rootPanel; }
  AUIPopup* activePopup() const { return m_activePopup; }
  ProcessingPopup* processingPopup() const { return m_processingPopup; }
  const Stack<std::type_index>& previousPanels() const { return m_previousPanels; }
  const std::vector<AUIPanel*>& panels() const { return m_panelList; }
  const std::vector<AUIPopup*>& popups() const { return m_popupList; }
  Engine::UI::Canvas* canvas() const { return m_canvas; }
  FocusNavigator& focus() { return *m_focus; }
  // The manager's class name, as its messages say it.
  std::string className() const { return ShortClassName(typeid(*this)); }

  // What leaving the root panel does by default: the scene manager sets it to its quit action.
  std::function<void()> onQuit;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

protected:
  // Back() at the root panel: runs onQuit. The main scene opens its leave-game popup instead.
  virtual void OnLeaveRootPanel();
  // Back() with history: asks the current panel once more and goes back one panel.
  virtual void OnBackPreviousPanel();

private:
  friend class AUIPopup;
  void SetActivePopup(AUIPopup& popup);
  void OnPopupClosed(AUIPopup& popup);
  void KeyInput(Engine::Input& input);
  AUIPanel* PanelOrError(std::type_index type);
  AUIPopup* PopupOrError(std::type_index type);

  std::vector<AUIPanel*> m_panelList;
  std::vector<AUIPopup*> m_popupList;
  std::unordered_map<std::type_index, AUIPanel*> m_panels;
  std::unordered_map<std::type_index, AUIPopup*> m_popups;
  ProcessingPopup* m_processingPopup = nullptr;
  Stack<std::type_index> m_previousPanels;
  AUIPanel* m_currentPanel = nullptr;
  AUIPanel* m_rootPanel = nullptr;
  AUIPopup* m_activePopup = nullptr;
  Engine::UI::Canvas* m_canvas = nullptr;
  Engine::EventHandle m_openedHandle = 0;
  Engine::EventHandle m_keyHandle = 0;
  std::unordered_map<AUIPopup*, Engine::EventHandle> m_closedHandles;
  std::unique_ptr<FocusNavigator> m_focus;
};

} // namespace Quillo::UI

#include "gameplay/ShotArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace MobileJoyPad {

bool ShotArea::Moved() const { return glm::dot(m_axis, m_axis) >= 1e-10f; }

Engine::Vec2 ShotArea::ToScreenFraction(Engine::Vec2 p) const {
  const float w = static_cast<float>(std::max(1, app().screenWidth()));
  const float h = static_cast<float>(std::max(1, app().screenHeight()));
  return {p.x / w, p.y / h};
}

void ShotArea::OnEnable() {
  Engine::UI::EventSystem::Of(app()).RegisterTouchSurface(gameObject());
  m_fingers.reserve(10); // the fingers of a hand: the first touches of play do not grow the list
  if (!m_focusSubscribed) {
    m_focusHandle = app().input().onFocusChanged.Subscribe([this](bool focused) { OnApplicationPause(!focused); });
    m_focusSubscribed = true;
  }
}

void ShotArea::OnDisable() {
  if (auto* es = Engine::UI::EventSystem::Find(app())) es->UnregisterTouchSurface(gameObject());
  // A hidden surface hears no lifts: it starts again with no finger down.
  m_fingers.clear();
  _touches = 0;
}

void ShotArea::OnDestroy() {
  if (m_focusSubscribed) app().input().onFocusChanged.Unsubscribe(m_focusHandle);
  m_focusSubscribed = false;
}

void ShotArea::OnPointerDown(Engine::UI::PointerEventData& e) {
  if (std::find(m_fingers.begin(), m_fingers.end(), e.pointerId) == m_fingers.end()) m_fingers.push_back(e.pointerId);
  _touches = static_cast<int>(m_fingers.size());
  if (_touches > 1) return; // only the first finger counts
  onFingerTaken.Raise(e.pointerId);
  if (HoldToClick::IsHoldingActive) {
    Engine::Log::Debug("input", "NN: OnPointerDown: Hold is active");
    return;
  }
  Engine::Log::Debug("input", "NN: OnPointerDown");
  _startPos = _lastPos = e.position;
  _startPosScreen = _lastPosScreen = ToScreenFraction(e.position);
  m_axis = m_axisScreen = {0, 0};
  StartRoutine(DelayPress());
}

Engine::Routine ShotArea::DelayPress() {
  co_await Engine::WaitForSeconds(PressDelay);
  if (HoldToClick::IsHoldingActive) {
    Engine::Log::Debug("input", "NN: DelayPress: Hold is active");
    co_return;
  }
  Engine::Log::Debug("input", "NN: DelayPress");
  onPress.Raise();
}

void ShotArea::OnDrag(Engine::UI::PointerEventData& e) {
  // The drag of the first finger; a second finger resting on the glass does not move the aim.
  if (m_fingers.empty() || m_fingers.front() != e.pointerId) return;
  _lastPos = e.position;
  _lastPosScreen = ToScreenFraction(e.position);
  m_axis = _startPos - _lastPos;
  m_axisScreen = _startPosScreen - _lastPosScreen;
  onValueChange.Raise(m_axis);
  onValueChangeScreen.Raise(m_axisScreen);
}

void ShotArea::OnPointerUp(Engine::UI::PointerEventData& e) {
  auto it = std::find(m_fingers.begin(), m_fingers.end(), e.pointerId);
  if (it == m_fingers.end()) return; // forgotten while the game was in the background
  m_fingers.erase(it);
  _touches = static_cast<int>(m_fingers.size());
  if (_touches > 0) return;
  _lastPos = e.position;
  _lastPosScreen = ToScreenFraction(e.position);
  m_axis = m_axisScreen = {0, 0};
  onRelease.Raise();
}

void ShotArea::OnApplicationPause(bool paused) {
  if (paused) return;
  m_fingers.clear();
  _touches = 0;
}

void ShotArea::Update() {
  if (app().input().primaryPressed()) KeyTap();
}

void ShotArea::KeyTap() {
  // A key is a finger that touches and lifts at once, without a drag. Ignored while a real finger is down,
  // so the keyboard cannot cut a drag short.
  if (_touches > 0 || HoldToClick::IsHoldingActive) return;
  onKeyTap.Raise();
  m_axis = m_axisScreen = {0, 0};
  StartRoutine([](ShotArea* self) -> Engine::Routine {
    co_await Engine::WaitForSeconds(PressDelay);
    if (HoldToClick::IsHoldingActive) co_return;
    self->onPress.Raise();
    // Only if no finger came down meanwhile: then the finger's own lift releases.
    if (self->_touches == 0) self->onRelease.Raise();
  }(this));
}

} // namespace MobileJoyPad

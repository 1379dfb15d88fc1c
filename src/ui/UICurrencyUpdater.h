#pragma once
// A coin or diamond amount that counts up to its new value.
//
//   counter.UpdateValue(oldCoins, newCoins, true);   // remembers both, draws nothing yet
//   counter.TriggerUpdate(1.0f);                      // counts for about a second, ends exactly on newCoins
//   counter.SetAmount(coins);                         // shows an amount at once
//
// The text is written in the short number format (MathHelper). A count runs once per frame after the
// updates; a target below the start jumps to the target after one frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Engine::UI {
class Text;
}

namespace Quillo::UI {

class UICurrencyUpdater : public Engine::Component {
public:
  float animDuration = 1;
  bool animateOnEnable = true;
  Engine::Event<> onAnimationEndEvent;

  void SetField(Engine::UI::Text* field);
  Engine::UI::Text* field() const;

  void UpdateValue(std::uint64_t from, std::uint64_t to, bool animate);
  void TriggerUpdate(float duration);
  // Shows `amount` now: no count.
  void SetAmount(std::uint64_t amount);

  std::uint64_t lastDisplayedValue() const { return m_lastDisplayedValue; }
  std::uint64_t toDisplayValue() const { return m_toDisplayValue; }
  std::uint64_t currentDisplayedValue() const { return m_currentDisplayedValue; }
  bool isCounting() const { return m_counting; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  void Recount();
  void Show(std::uint64_t value);

  Engine::Ref<Engine::UI::Text> m_field;
  std::uint64_t m_lastDisplayedValue = 0, m_toDisplayValue = 0, m_currentDisplayedValue = 0;
  std::uint64_t m_currentDisplayed = 0;
  bool m_counting = false;
  double m_value = 0, m_delta = 0;
};

// A label and its value ("Distance" / "1.25K"), shown or hidden together.
class UILabelledValue : public Engine::Component {
public:
  void SetTexts(Engine::UI::Text* label, Engine::UI::Text* value);
  std::string label() const;
  void SetLabel(const std::string& text);
  std::string value() const;
  void SetValue(const std::string& text);
  void SetActive(bool isActive);

private:
  Engine::Ref<Engine::UI::Text> m_label, m_value;
};

} // namespace Quillo::UI

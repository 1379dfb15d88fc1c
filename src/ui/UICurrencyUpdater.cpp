/*
 * Counts a shown amount up to a target in a double, writing whole numbers to a text field.
 * UpdateValue stores the two ends, Recount turns them into a start and a distance, and LateUpdate
 * advances until the target is reached, then raises the end event. Show is the one place that
 * writes the text and the shown values.
 */
#include "ui/UICurrencyUpdater.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Text.h"
#include "ui/MathHelper.h"

namespace Quillo::UI {

void UICurrencyUpdater::SetField(Engine::UI::Text* field) { m_field = field; }
Engine::UI::Text* UICurrencyUpdater::field() const { return m_field.Get(); }

void UICurrencyUpdater::UpdateValue(std::uint64_t from, std::uint64_t to, bool animate) {
  m_lastDisplayedValue = from;
  m_toDisplayValue = to;
  // Marking the target as already current leaves Recount nothing to do; the text follows at the
  // next OnEnable.
  if (!animate) m_currentDisplayedValue = to;
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
  animDuration = duration;
  Recount();
}

void UICurrencyUpdater::SetAmount(std::uint64_t amount) {
  m_counting = false;
  m_lastDisplayedValue = m_toDisplayValue = amount;
  Show(amount);
}

void UICurrencyUpdater::Recount() {
  if (!isActiveAndEnabled() || m_currentDisplayedValue == m_toDisplayValue) return;
  // A running count carries on from what it shows.
  const std::uint64_t start = m_counting ? m_currentDisplayedValue : m_lastDisplayedValue;
  m_counting = false;
  const std::uint64_t d = m_toDisplayValue - start; // unsigned: a lower target wraps, so it ends at once
  if (d == 0) {
    Show(m_toDisplayValue);
    return;
  }
  m_value = static_cast<double>(start);
  m_delta = static_cast<double>(d);
  m_counting = true;
}

void UICurrencyUpdater::LateUpdate() {
  if (!m_counting) return;
  // A zero or negative duration becomes a tiny one, so the count ends on the first frame with time
  // in it.
  const double duration = animDuration > 0 ? animDuration : 1e-6;
  m_value += m_delta / duration * app().time().deltaTime();
  // The second limit is 2^64: a double that large cannot be cast to the integer type below.
  const bool done = m_value >= static_cast<double>(m_toDisplayValue) || m_value >= 1.8446744073709552e19;
  if (done) {
    m_counting = false;
    Show(m_toDisplayValue);
    onAnimationEndEvent.Raise();
    return;
  }
  const auto shown = static_cast<std::uint64_t>(m_value);
  // Slow counts stay on one whole number for several frames; the text is rewritten only when it
  // changes.
  if (shown != m_currentDisplayed) Show(shown);
}

void UICurrencyUpdater::Show(std::uint64_t value) {
  if (Engine::UI::Text* f = m_field.Get()) f->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(value));
  m_currentDisplayed = value;
  m_currentDisplayedValue = value;
}

void UICurrencyUpdater::OnEnable() {
  if (m_currentDisplayedValue != m_toDisplayValue && animateOnEnable)
    Recount();
  else
    Show(m_toDisplayValue);
}

// An interrupted count is not resumed: 0 to 1000 stopped at 400 starts again from 0 on enabling,
// if animateOnEnable is set.
void UICurrencyUpdater::OnDisable() { m_counting = false; }

void UILabelledValue::SetTexts(Engine::UI::Text* label, Engine::UI::Text* value) {
  m_label = label;
  m_value = value;
}
std::string UILabelledValue::label() const { return m_label ? m_label->text() : std::string(); }
void UILabelledValue::SetLabel(const std::string& text) {
  if (m_label) m_label->SetText(text);
}
std::string UILabelledValue::value() const { return m_value ? m_value->text() : std::string(); }
void UILabelledValue::SetValue(const std::string& text) {
  if (m_value) m_value->SetText(text);
}
void UILabelledValue::SetActive(bool isActive) { gameObject().SetActive(isActive); }

} // namespace Quillo::UI

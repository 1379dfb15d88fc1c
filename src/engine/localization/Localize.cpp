/*
 * Pushes a term's text through the setter on enable, on each language change while enabled, and
 * when the term or setter is replaced on an active component. A zero subscription handle means not
 * subscribed, so OnDisable, OnDestroy and the destructor can share one cleanup in any order.
 */
#include "engine/localization/Localize.h"

#include "engine/localization/Localization.h"

namespace Engine {

Localize::Localize(std::string term, Setter setter, Localization* source)
    : m_term(std::move(term)), m_setter(std::move(setter)), m_source(source) {}

Localize::~Localize() { OnDisable(); }

Localization& Localize::source() const { return m_source ? *m_source : Localization::Shared(); }

void Localize::SetTerm(std::string term) {
  m_term = std::move(term);
  if (isActiveAndEnabled()) Refresh();
}

void Localize::SetSetter(Setter setter) {
  m_setter = std::move(setter);
  if (isActiveAndEnabled()) Refresh();
}

void Localize::Refresh() {
  if (!m_setter || m_term.empty()) return;
  m_setter(source().GetTerm(m_term));
}

void Localize::OnEnable() {
  // The handle check keeps a repeated enable from subscribing twice.
  if (!m_subscription) m_subscription = source().onLanguageChanged.Subscribe([this](const std::string&) { Refresh(); });
  // The language may have changed while the text was hidden.
  Refresh();
}

void Localize::OnDisable() {
  if (m_subscription) source().onLanguageChanged.Unsubscribe(m_subscription);
  m_subscription = 0;
}

void Localize::OnDestroy() { OnDisable(); }

} // namespace Engine

#pragma once
// Keeps one text on screen in the player's language: it holds a term key, writes the term's text through a
// setter when it is shown and again whenever the language changes while it is shown.
//
// The setter is whatever writes the text: the UI binds it to its Text component, e.g.
//   auto& text = go.AddComponent<UI::Text>();
//   go.AddComponent<Localize>("ready", [&text](const std::string& s) { text.SetText(s); });
// (the component owning the text must outlive the Localize on the same object, as components of one object do).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Engine {

class Localization;

class Localize final : public Component {
public:
  using Setter = std::function<void(const std::string&)>;

  // `source` null: the game's shared table.
  explicit Localize(std::string term = {}, Setter setter = {}, Localization* source = nullptr);
  ~Localize() override;

  const std::string& term() const { return m_term; }
  // Changes the term and writes its text at once when shown.
  void SetTerm(std::string term);
  void SetSetter(Setter setter);
  // Writes the text now (after a parameter such as the selected world changed).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  Localization& source() const;

  std::string m_term;
  Setter m_setter;
  Localization* m_source;
  EventHandle m_subscription = 0;
};

} // namespace Engine

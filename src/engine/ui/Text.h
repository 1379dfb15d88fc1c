#pragma once
// A text in the UI, set with the game's fonts (Latin and Japanese, see FontLibrary) at `fontSize` canvas
// units and rasterised at the screen's real pixel size, so it stays crisp on any phone. It wraps at its
// rectangle's width (or runs on with `wrap` off), aligns in nine ways, can shrink or grow to fill its
// rectangle (best fit between minSize and maxSize), draws an outline or a drop shadow, and understands
// <color=#rrggbb> spans. The line runs are rendered once and kept until the text, its size, its rectangle's
// width or the screen's scale changes; colour and alpha changes cost nothing.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace Engine {
class Localization;
class Localize;
} // namespace Engine

namespace Engine::UI {

class Text : public Graphic, public ILayoutSource {
public:
  enum class Effect { None, Outline, Shadow };

  Text() = default;
  explicit Text(std::string text) : m_text(std::move(text)) {}

  const std::string& text() const { return m_text; }
  void SetText(std::string text);
  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size) { Change(m_fontSize, std::max(1, size)); }
  bool bold() const { return m_bold; }
  void SetBold(bool on) { Change(m_bold, on); }
  Alignment alignment() const { return m_alignment; }
  void SetAlignment(Alignment a) { Change(m_alignment, a); }
  bool wrap() const { return m_wrap; }
  void SetWrap(bool on) { Change(m_wrap, on); }
  // Lines that do not fit the rectangle's height are dropped (otherwise they overflow it).
  bool truncate() const { return m_truncate; }
  void SetTruncate(bool on) { Change(m_truncate, on); }
  float lineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float s) { Change(m_lineSpacing, s); }
  bool richText() const { return m_richText; }
  void SetRichText(bool on) { Change(m_richText, on); }
  bool bestFit() const { return m_bestFit; }
  // The largest size between min and max (canvas units) at which the text fits its rectangle.
  void SetBestFit(bool on, int minSize = 10, int maxSize = 40);

  Effect effect() const { return m_effect; }
  Color effectColor() const { return m_effectColor; }
  Vec2 effectDistance() const { return m_effectDistance; }
  // Outline: `distance.x` is the outline's thickness; shadow: the shadow's offset (canvas units, y up).
  void SetEffect(Effect effect, Color color = {0, 0, 0, 0.5f}, Vec2 distance = {2, -2});

  // After the last build: the size used (best fit included) and the lines drawn.
  int appliedFontSize() const { return m_appliedSize; }
  int lineCount() const { return static_cast<int>(m_layout.lines.size()); }
  const TextLayoutResult& layout() const { return m_layout; }

  // Size of the text in canvas units at fontSize: unwrapped width, and height wrapped at the current width.
  float LayoutPreferredSize(Axis axis) const override;

  // Keeps this text in the player's language: adds a Localize component writing term `term` here
  // (from the game's shared table unless `source` is given).
  Localize& Localized(std::string term, Localization* source = nullptr);

protected:
  void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
  bool NeedsRebuild() const override;

private:
  template <typename T> void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed() {
    ++m_revision;
    SetVerticesDirty();
  }
  TextLayoutOptions Options(int size, float scale, float wrapWidthUnits) const;
  int PixelSize(int size, float scale) const;
  int FitSize(const Rect& rect, float scale) const;

  std::string m_text;
  int m_fontSize = 40;
  bool m_bold = false;
  Alignment m_alignment = Alignment::UpperLeft;
  bool m_wrap = true;
  bool m_truncate = false;
  float m_lineSpacing = 1;
  bool m_richText = true;
  bool m_bestFit = false;
  int m_minSize = 10, m_maxSize = 40;
  Effect m_effect = Effect::None;
  Color m_effectColor{0, 0, 0, 0.5f};
  Vec2 m_effectDistance{2, -2};

  // Layout groups ask for preferred sizes every frame; the measurement is kept until the text changes.
  std::uint64_t m_revision = 1;
  mutable std::uint64_t m_preferredWidthRevision = 0, m_preferredHeightRevision = 0;
  mutable float m_preferredWidth = 0, m_preferredHeight = 0, m_preferredHeightAt = 0;

  TextLayoutResult m_layout;
  int m_appliedSize = 0;
  float m_builtScale = 0;
};

} // namespace Engine::UI

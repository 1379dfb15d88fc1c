/*
 * Turns a string into textured quads, run by run, and measures it for layout groups. Setters bump
 * a revision and mark the vertices dirty; PopulateMesh then picks a font size, lays the lines out
 * in screen pixels and converts positions back to canvas units. Measuring goes through the same
 * LayoutText, but at scale 1 and with its own cached results, so it does not depend on the last
 * build.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/localization/Localize.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine::UI {

void Text::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  Changed();
}

void Text::SetBestFit(bool on, int minSize, int maxSize) {
  // The minimum is settled first and the maximum raised to it, so FitSize gets a range that is not
  // empty: 20 and 5 become 20 and 20.
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  if (on == m_bestFit && minSize == m_minSize && maxSize == m_maxSize) return;
  m_bestFit = on;
  m_minSize = minSize;
  m_maxSize = maxSize;
  Changed();
}

void Text::SetEffect(Effect effect, Color color, Vec2 distance) {
  m_effect = effect;
  m_effectColor = color;
  m_effectDistance = distance;
  Changed();
}

Localize& Text::Localized(std::string term, Localization* source) {
  // The callback holds a Ref and checks it on each call, so it does nothing once the text is gone.
  Ref<Text> self(this);
  return gameObject().AddComponent<Localize>(
      std::move(term),
      [self](const std::string& s) {
        if (Text* t = self.Get()) t->SetText(s);
      },
      source);
}

int Text::PixelSize(int size, float scale) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

TextLayoutOptions Text::Options(int size, float scale, float wrapWidthUnits) const {
  TextLayoutOptions o;
  o.weight = m_bold ? FontLibrary::Weight::Bold : FontLibrary::Weight::Regular;
  o.pixelSize = PixelSize(size, scale);
  o.richText = m_richText;
  o.lineSpacing = m_lineSpacing;
  // A hair of slack so a text measured at exactly its own width does not wrap from rounding.
  o.wrapWidth = wrapWidthUnits > 0 ? wrapWidthUnits * scale + 0.01f : 0;
  return o;
}

float Text::LayoutPreferredSize(Axis axis) const {
  // Measured at one pixel per canvas unit: sizes in canvas units, whatever the screen.
  if (axis == Axis::Horizontal) {
    if (m_preferredWidthRevision != m_revision) {
      m_preferredWidth = LayoutText(m_text, Options(m_fontSize, 1, 0)).width;
      m_preferredWidthRevision = m_revision;
    }
    return m_preferredWidth;
  }
  float width = m_wrap ? rectTransform().rect().width : 0;
  // Options takes a width of 0 as no wrapping, so a wrapped text whose rectangle has no width yet
  // is measured as very narrow instead.
  if (m_wrap && width <= 0) width = 0.01f;
  // The rectangle can change width without a new revision, so the cached height is also tied to
  // the width it was measured at.
  if (m_preferredHeightRevision != m_revision || m_preferredHeightAt != width) {
    m_preferredHeight = LayoutText(m_text, Options(m_fontSize, 1, width)).height;
    m_preferredHeightRevision = m_revision;
    m_preferredHeightAt = width;
  }
  return m_preferredHeight;
}

int Text::FitSize(const Rect& rect, float scale) const {
  auto fits = [&](int size) {
    TextLayoutResult r = LayoutText(m_text, Options(size, scale, m_wrap ? rect.width : 0));
    return r.height <= rect.height * scale + 0.5f && r.width <= rect.width * scale + 0.5f;
  };
  int lo = m_minSize, hi = m_maxSize;
  if (fits(hi)) return hi;
  while (lo < hi) {
    // Rounding up keeps the search moving when two sizes remain: for 24 and 25 mid is 25, while
    // rounding down would give 24 and loop forever if it fits. If no size fits, the result is the
    // minimum.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

bool Text::NeedsRebuild() const { return canvasScale() != m_builtScale; }

void Text::PopulateMesh(UIMesh& mesh, const Rect& rect) {
  const float scale = canvasScale();
  // Recorded before the early returns below, so that even an empty text stops asking for a
  // rebuild.
  m_builtScale = scale;
  const int size = m_bestFit ? FitSize(rect, scale) : m_fontSize;
  m_appliedSize = size;
  const TextLayoutOptions opt = Options(size, scale, m_wrap ? rect.width : 0);
  m_layout = LayoutText(m_text, opt);
  const std::size_t lineCount = m_layout.lines.size();
  if (lineCount == 0) return;

  std::size_t shown = lineCount;
  if (m_truncate) {
    // Counts the whole lines that fit, testing the height of one more each time. With ascent 30,
    // descent 10, advance 45 and 100 pixels of height, 40 and 85 fit but 130 does not, so two
    // lines stay.
    shown = 0;
    while (shown < lineCount && m_layout.ascent + m_layout.descent + static_cast<float>(shown) * m_layout.lineAdvance <=
                                    rect.height * scale + 0.5f)
      ++shown;
    // Dropped from the stored layout too, so lineCount reports what is drawn.
    m_layout.lines.resize(shown);
    if (shown == 0) return;
  }

  FontLibrary& fonts = FontLibrary::Shared();
  const float unit = 1.0f / scale; // canvas units per pixel
  const float blockHeight =
      (m_layout.ascent + m_layout.descent + static_cast<float>(shown - 1) * m_layout.lineAdvance) * unit;
  // Canvas y points up. A block taller than the rectangle makes the difference negative, so at a
  // fraction of 0.5 the overflow is shared between top and bottom.
  const float top = rect.yMax() - (rect.height - blockHeight) * AlignmentFromTop(m_alignment);
  const int outline =
      m_effect == Effect::Outline ? std::max(1, static_cast<int>(std::lround(m_effectDistance.x * scale))) : 0;

  UIMesh effects, main;
  for (std::size_t k = 0; k < shown; ++k) {
    const TextLine& line = m_layout.lines[k];
    const float baseline = m_layout.ascent + static_cast<float>(k) * m_layout.lineAdvance; // pixels below `top`
    const float lineX = rect.x + (rect.width - line.width * unit) * AlignmentX(m_alignment);
    for (const TextRun& run : line.runs) {
      std::shared_ptr<Render::Texture> tex = fonts.RenderRun(opt.weight, run.script, opt.pixelSize, 0, run.utf8);
      if (!tex) continue;
      // Lines up the baselines of scripts with different ascents: on the first line, with a layout
      // ascent of 30 and a run ascent of 24, the run's image starts 6 pixels below `top`.
      const float runTop = baseline - static_cast<float>(fonts.MetricsOf(opt.weight, run.script, opt.pixelSize).ascent);
      const Vec2 min{lineX + run.x * unit, top - (runTop + static_cast<float>(tex->height())) * unit};
      const Vec2 max{min.x + static_cast<float>(tex->width()) * unit, top - runTop * unit};

      if (m_effect == Effect::Outline) {
        if (auto o = fonts.RenderRun(opt.weight, run.script, opt.pixelSize, outline, run.utf8)) {
          // SDL_ttf grows an outlined run by the outline on every side.
          const float pad = static_cast<float>(outline) * unit;
          UIMeshPart part{o, true, {}, {}};
          part.AddQuad({min.x - pad, max.y + pad - static_cast<float>(o->height()) * unit},
                       {min.x - pad + static_cast<float>(o->width()) * unit, max.y + pad}, {0, 0}, {1, 1},
                       m_effectColor);
          effects.push_back(std::move(part));
        }
      } else if (m_effect == Effect::Shadow) {
        UIMeshPart part{tex, true, {}, {}};
        part.AddQuad(min + m_effectDistance, max + m_effectDistance, {0, 0}, {1, 1}, m_effectColor);
        effects.push_back(std::move(part));
      }
      // The flag is true for parts that bring their own colour, as effects and colour spans do;
      // other runs pass false and white.
      UIMeshPart part{tex, run.hasColor, {}, {}};
      part.AddQuad(min, max, {0, 0}, {1, 1}, run.hasColor ? run.color : Color::White());
      main.push_back(std::move(part));
    }
  }
  // Effects go in ahead of all the glyphs, so a run's shadow or outline does not land on top of
  // its neighbour's letters.
  for (auto& p : effects)
    mesh.push_back(std::move(p));
  for (auto& p : main)
    mesh.push_back(std::move(p));
}

} // namespace Engine::UI

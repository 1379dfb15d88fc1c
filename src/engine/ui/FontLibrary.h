#pragma once
// The game's fonts, one per script: Latin text uses DejaVu Sans (fonts-dejavu-core), Japanese uses the JP face
// of Noto Sans CJK (fonts-noto-cjk, face 0 of the collection), each in regular and bold. Fonts are opened on
// demand at the pixel sizes the texts need, and rendered runs of text are kept as textures shared by every text
// showing the same run, so a label is rasterised once, not every frame. A missing font file is logged once
// and its script falls back to the other script's font; with no font at all texts measure as empty.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine::Render {
class Texture;
}

namespace Engine::UI {

class FontLibrary final {
public:
  enum class Weight { Regular, Bold };
  enum class Script { Latin, Japanese };
  struct FaceFile {
    std::string path;
    long index = 0; // face inside a collection (.ttc)
  };

  static FontLibrary& Shared();
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Replaces a face (tests point one at a missing file); drops what was opened and rendered with it.
  void SetFaceFile(Weight weight, Script script, FaceFile file);
  const FaceFile& faceFile(Weight weight, Script script) const;

  // The font for `script` at `pixelSize` (with an outline of `outline` pixels), falling back to the other
  // script's font when this one is missing. Null when neither can be opened.
  TTF_Font* Get(Weight weight, Script script, int pixelSize, int outline = 0);
  // Does this script's own font have a glyph for `codepoint`?
  bool Provides(Weight weight, Script script, char32_t codepoint);

  struct Metrics {
    int ascent = 0, descent = 0, lineSkip = 0; // pixels; descent is positive
  };
  Metrics MetricsOf(Weight weight, Script script, int pixelSize);
  // Width in pixels of `utf8` set in one font.
  int Measure(Weight weight, Script script, int pixelSize, const std::string& utf8);
  // White text on transparent pixels, as a texture (colour comes from vertex colours). Null when the run is
  // empty or no font exists. Shared while anyone holds it.
  std::shared_ptr<Render::Texture> RenderRun(Weight weight, Script script, int pixelSize, int outline,
                                             const std::string& utf8);

  std::size_t openFontCount() const { return m_fonts.size(); }

private:
  using FontKey = std::tuple<int, int, int, int>; // weight, script, size, outline
  TTF_Font* Open(Weight weight, Script script, int pixelSize, int outline);
  void CloseAll();

  FaceFile m_faces[2][2];
  struct OpenFont {
    TTF_Font* font;
    std::list<FontKey>::iterator lru;
  };
  std::map<FontKey, OpenFont> m_fonts;
  std::list<FontKey> m_lru;                // most recently used first
  std::set<std::pair<int, int>> m_missing; // faces that failed to open (reported once)
  std::unordered_map<std::string, std::weak_ptr<Render::Texture>> m_runs;
  std::size_t m_runsSincePrune = 0;
  bool m_ttfReady = false;
};

} // namespace Engine::UI

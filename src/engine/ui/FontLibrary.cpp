/*
 * Opens TTF fonts by weight, script, pixel size and outline, and turns strings into textures with
 * them. Measuring, metrics and rendering all pass through Get, which tries the asked script and
 * then the other one, while Open does the real work on a cache kept in least-recently-used order.
 * Rendered runs sit in a second cache that holds them weakly, so callers decide how long a texture
 * lives. Replacing a face empties both caches and forgets earlier failures.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Engine::UI {
namespace {

// Enough sizes for every text on a screen and a best fit in progress; the least recently used close first.
constexpr std::size_t MaxOpenFonts = 48;
constexpr int CoverageSize = 16;

int W(FontLibrary::Weight w) { return static_cast<int>(w); }
int S(FontLibrary::Script s) { return static_cast<int>(s); }

} // namespace

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  m_faces[0][0] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
  m_faces[1][0] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0};
  m_faces[0][1] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0};
  m_faces[1][1] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0};
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  CloseAll();
  if (m_ttfReady) TTF_Quit();
}

void FontLibrary::CloseAll() {
  for (auto& [key, f] : m_fonts)
    TTF_CloseFont(f.font);
  m_fonts.clear();
  m_lru.clear();
}

// Font pointers handed out earlier are dead after this call. Textures still held elsewhere live
// on, because the run cache has only weak references to them.
void FontLibrary::SetFaceFile(Weight weight, Script script, FaceFile file) {
  m_faces[W(weight)][S(script)] = std::move(file);
  CloseAll();
  m_missing.clear();
  m_runs.clear();
}

const FontLibrary::FaceFile& FontLibrary::faceFile(Weight weight, Script script) const {
  return m_faces[W(weight)][S(script)];
}

TTF_Font* FontLibrary::Open(Weight weight, Script script, int pixelSize, int outline) {
  FontKey key{W(weight), S(script), pixelSize, outline};
  if (auto it = m_fonts.find(key); it != m_fonts.end()) {
    // Moves the entry to the front without invalidating the iterator stored beside the font.
    m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
    return it->second.font;
  }
  // Failure is remembered per face, not per size: one failed open stops further attempts at every
  // size, though sizes already open are still found above.
  if (m_missing.count({W(weight), S(script)})) return nullptr;
  if (!m_ttfReady) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      Log::Error("ui", "the font library could not start: {}", TTF_GetError());
      m_missing.insert({W(weight), S(script)});
      return nullptr;
    }
    m_ttfReady = true;
  }
  const FaceFile& face = m_faces[W(weight)][S(script)];
  TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), std::max(1, pixelSize), face.index);
  if (!font) {
    Log::Warn("ui", "font '{}' (face {}) could not be opened: {}", face.path, face.index, TTF_GetError());
    m_missing.insert({W(weight), S(script)});
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // Making room before the insert keeps the count at 48 or below. The list and the map hold the
  // same keys, so back() exists here. A closed font's pointer is dead, so callers should fetch a
  // font again rather than keep it.
  if (m_fonts.size() >= MaxOpenFonts) {
    FontKey old = m_lru.back();
    m_lru.pop_back();
    TTF_CloseFont(m_fonts[old].font);
    m_fonts.erase(old);
  }
  m_lru.push_front(key);
  m_fonts[key] = {font, m_lru.begin()};
  return font;
}

TTF_Font* FontLibrary::Get(Weight weight, Script script, int pixelSize, int outline) {
  if (TTF_Font* f = Open(weight, script, pixelSize, outline)) return f;
  Script other = script == Script::Latin ? Script::Japanese : Script::Latin;
  return Open(weight, other, pixelSize, outline);
}

bool FontLibrary::Provides(Weight weight, Script script, char32_t codepoint) {
  // Asks Open, not Get, since a fallback font would answer for the wrong script. The fixed size
  // means one cached font per face serves all such checks.
  TTF_Font* f = Open(weight, script, CoverageSize, 0);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

FontLibrary::Metrics FontLibrary::MetricsOf(Weight weight, Script script, int pixelSize) {
  TTF_Font* f = Get(weight, script, pixelSize);
  if (!f) return {};
  // SDL_ttf reports the descent as a negative number, so -4 becomes 4.
  return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

int FontLibrary::Measure(Weight weight, Script script, int pixelSize, const std::string& utf8) {
  if (utf8.empty()) return 0;
  TTF_Font* f = Get(weight, script, pixelSize);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::shared_ptr<Render::Texture> FontLibrary::RenderRun(Weight weight, Script script, int pixelSize, int outline,
                                                        const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  std::string key = std::to_string(W(weight)) + '|' + std::to_string(S(script)) + '|' + std::to_string(pixelSize) +
                    '|' + std::to_string(outline) + '|' + utf8;
  // An entry whose texture has died fails to lock, and the run is rendered again and overwrites
  // it.
  if (auto it = m_runs.find(key); it != m_runs.end())
    if (auto tex = it->second.lock()) return tex;
  TTF_Font* f = Get(weight, script, pixelSize, outline);
  if (!f) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) {
    Log::Warn("ui", "text '{}' could not be rendered: {}", utf8, TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<Render::Texture> tex = Render::Texture::FromSurface(surface, "text:" + utf8);
  SDL_FreeSurface(surface);
  m_runs[key] = tex;
  // Counts fresh renders, not cache hits; every 256th one sweeps out entries whose textures are
  // gone, so the map doesn't keep growing with changing texts.
  if (++m_runsSincePrune >= 256) {
    m_runsSincePrune = 0;
    for (auto it = m_runs.begin(); it != m_runs.end();)
      it = it->second.expired() ? m_runs.erase(it) : std::next(it);
  }
  return tex;
}

} // namespace Engine::UI

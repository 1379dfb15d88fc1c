#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstring>

namespace Engine::UI {
namespace TextDetail {

bool IsJapanese(char32_t cp) {
  return (cp >= 0x3000 && cp <= 0x30FF) || // punctuation, hiragana, katakana
         (cp >= 0x3400 && cp <= 0x4DBF) || // kanji extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) || // kanji
         (cp >= 0xF900 && cp <= 0xFAFF) || // compatibility kanji
         (cp >= 0xFF00 && cp <= 0xFFEF) || // full-width forms, half-width katakana
         (cp >= 0x31F0 && cp <= 0x31FF);   // katakana extensions
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// One code point from `s` at `i` (advanced past it); U+FFFD for anything malformed.
char32_t Decode(const std::string& s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" at `i`: its length and colour, or 0.
std::size_t OpenColorTag(const std::string& s, std::size_t i, Color& out) {
  static const char Prefix[] = "<color=#";
  const std::size_t p = sizeof(Prefix) - 1;
  if (s.compare(i, p, Prefix) != 0) return 0;
  std::size_t j = i + p;
  std::size_t digits = 0;
  while (j + digits < s.size() && HexValue(s[j + digits]) >= 0)
    ++digits;
  if ((digits != 6 && digits != 8) || j + digits >= s.size() || s[j + digits] != '>') return 0;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t k = 0; k < digits / 2; ++k)
    c[k] = static_cast<float>(HexValue(s[j + 2 * k]) * 16 + HexValue(s[j + 2 * k + 1])) / 255.0f;
  out = {c[0], c[1], c[2], c[3]};
  return p + digits + 1;
}

} // namespace

std::vector<Glyph> Parse(const std::string& text, bool rich, std::vector<Color>& colors) {
  std::vector<Glyph> out;
  out.reserve(text.size());
  std::vector<int> stack;
  std::size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      Color c;
      if (std::size_t n = OpenColorTag(text, i, c)) {
        colors.push_back(c);
        stack.push_back(static_cast<int>(colors.size()) - 1);
        i += n;
        continue;
      }
      if (text.compare(i, 8, "</color>") == 0 && !stack.empty()) {
        stack.pop_back();
        i += 8;
        continue;
      }
    }
    char32_t cp = Decode(text, i);
    if (cp == '\r') continue;
    out.push_back({cp, stack.empty() ? -1 : stack.back()});
  }
  return out;
}

} // namespace TextDetail

namespace {

using TextDetail::Glyph;
using Script = FontLibrary::Script;

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }
bool IsNeutral(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0 ||
         (cp < 0x80 && std::strchr("!\"#%&'()*,-./:;?@[]_{}~", static_cast<int>(cp)));
}
// Japanese marks that may not start a line, and those that may not end one.
bool NoBreakBefore(char32_t cp) {
  static const char32_t Marks[] = {U'、', U'。', U'，', U'．', U'」', U'』', U'）', U'！', U'？', U'ー', U'…',  U'・',
                                   U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ',
                                   U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'!',  U'?',  U'.',  U',',  U')'};
  return std::find(std::begin(Marks), std::end(Marks), cp) != std::end(Marks);
}
bool NoBreakAfter(char32_t cp) { return cp == U'「' || cp == U'『' || cp == U'（' || cp == '('; }

struct Context {
  const TextLayoutOptions& opt;
  FontLibrary& fonts;
  const std::vector<Glyph>& glyphs;
  const std::vector<Color>& colors;
  std::vector<Script> scripts;
};

// Script of every glyph: by range, then by what the fonts cover; neutral marks take their neighbour's.
std::vector<Script> AssignScripts(const std::vector<Glyph>& glyphs, FontLibrary& fonts, FontLibrary::Weight w) {
  std::vector<Script> out(glyphs.size(), Script::Latin);
  std::vector<bool> fixed(glyphs.size(), false);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    char32_t cp = glyphs[i].cp;
    if (IsNeutral(cp) || cp == '\n') continue;
    Script s = TextDetail::IsJapanese(cp) ? Script::Japanese : Script::Latin;
    Script other = s == Script::Latin ? Script::Japanese : Script::Latin;
    if (cp >= 0x80 && !fonts.Provides(w, s, cp) && fonts.Provides(w, other, cp)) s = other;
    out[i] = s;
    fixed[i] = true;
  }
  // Neutrals follow the previous decided glyph, or the next one at the start.
  bool have = false;
  Script last = Script::Latin;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (fixed[i]) {
      last = out[i];
      have = true;
    } else if (have) {
      out[i] = last;
    }
  }
  std::size_t firstFixed = 0;
  while (firstFixed < glyphs.size() && !fixed[firstFixed])
    ++firstFixed;
  if (firstFixed < glyphs.size())
    for (std::size_t i = 0; i < firstFixed; ++i)
      out[i] = out[firstFixed];
  return out;
}

// Width of glyphs [a, b) set in their fonts (measured one same-script stretch at a time).
float MeasureRange(Context& c, std::size_t a, std::size_t b) {
  float w = 0;
  std::size_t i = a;
  while (i < b) {
    std::size_t j = i;
    std::string s;
    while (j < b && c.scripts[j] == c.scripts[i])
      TextDetail::AppendUtf8(s, c.glyphs[j++].cp);
    w += static_cast<float>(c.fonts.Measure(c.opt.weight, c.scripts[i], c.opt.pixelSize, s));
    i = j;
  }
  return w;
}

// May a line break between glyph i-1 and glyph i?
bool BreakBefore(const std::vector<Glyph>& g, std::size_t i) {
  if (i == 0 || i >= g.size()) return false;
  char32_t prev = g[i - 1].cp, cur = g[i].cp;
  if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  if (IsSpace(prev) && !IsSpace(cur)) return true;
  return TextDetail::IsJapanese(prev) || (TextDetail::IsJapanese(cur) && !IsSpace(prev) && prev != '\n');
}

void EmitLine(Context& c, std::size_t a, std::size_t b, TextLayoutResult& out) {
  // Spaces at the end of a wrapped line are not drawn and do not count towards its width.
  while (b > a && IsSpace(c.glyphs[b - 1].cp))
    --b;
  TextLine line;
  float x = 0;
  std::size_t i = a;
  while (i < b) {
    TextRun run;
    run.script = c.scripts[i];
    int color = c.glyphs[i].color;
    run.hasColor = color >= 0;
    if (run.hasColor) run.color = c.colors[static_cast<std::size_t>(color)];
    std::size_t j = i;
    while (j < b && c.scripts[j] == run.script && c.glyphs[j].color == color)
      TextDetail::AppendUtf8(run.utf8, c.glyphs[j++].cp);
    run.x = x;
    run.width = static_cast<float>(c.fonts.Measure(c.opt.weight, run.script, c.opt.pixelSize, run.utf8));
    x += run.width;
    line.runs.push_back(std::move(run));
    i = j;
  }
  line.width = x;
  out.width = std::max(out.width, x);
  out.lines.push_back(std::move(line));
}

} // namespace

TextLayoutResult LayoutText(const std::string& text, const TextLayoutOptions& opt, FontLibrary& fonts) {
  TextLayoutResult out;
  std::vector<Color> colors;
  std::vector<Glyph> glyphs = TextDetail::Parse(text, opt.richText, colors);
  if (glyphs.empty()) return out;
  Context c{opt, fonts, glyphs, colors, AssignScripts(glyphs, fonts, opt.weight)};

  // Line metrics from the fonts the text actually uses, so Latin lines are not spaced for Japanese.
  bool used[2] = {false, false};
  for (Script s : c.scripts)
    used[static_cast<int>(s)] = true;
  if (!used[0] && !used[1]) used[0] = true;
  float lineSkip = 0;
  for (int s = 0; s < 2; ++s) {
    if (!used[s]) continue;
    FontLibrary::Metrics m = fonts.MetricsOf(opt.weight, static_cast<Script>(s), opt.pixelSize);
    out.ascent = std::max(out.ascent, static_cast<float>(m.ascent));
    out.descent = std::max(out.descent, static_cast<float>(m.descent));
    lineSkip = std::max(lineSkip, static_cast<float>(m.lineSkip));
  }
  out.lineAdvance = lineSkip * opt.lineSpacing;

  const bool wrap = opt.wrapWidth > 0;
  std::size_t lineStart = 0;
  float lineWidth = 0;
  std::size_t i = 0;
  while (i <= glyphs.size()) {
    if (i == glyphs.size() || glyphs[i].cp == '\n') {
      EmitLine(c, lineStart, i, out);
      lineStart = i + 1;
      lineWidth = 0;
      ++i;
      continue;
    }
    // The next unbreakable piece: up to the next break opportunity or hard break.
    std::size_t j = i + 1;
    while (j < glyphs.size() && glyphs[j].cp != '\n' && !BreakBefore(glyphs, j))
      ++j;
    if (!wrap) {
      i = j;
      continue;
    }
    std::size_t visibleEnd = j;
    while (visibleEnd > i && IsSpace(glyphs[visibleEnd - 1].cp))
      --visibleEnd;
    float pieceVisible = MeasureRange(c, i, visibleEnd);
    float piece = visibleEnd == j ? pieceVisible : MeasureRange(c, i, j);
    if (lineWidth + pieceVisible <= opt.wrapWidth || (i == lineStart && pieceVisible <= opt.wrapWidth)) {
      lineWidth += piece;
      i = j;
      continue;
    }
    if (i > lineStart) {
      EmitLine(c, lineStart, i, out);
      lineStart = i;
      lineWidth = 0;
      continue; // retry the piece on the fresh line
    }
    // A word wider than the whole line: cut it where it stops fitting (at least one glyph per line).
    std::size_t k = i + 1;
    while (k < visibleEnd && MeasureRange(c, i, k + 1) <= opt.wrapWidth)
      ++k;
    EmitLine(c, lineStart, k, out);
    lineStart = k;
    lineWidth = 0;
    i = k;
  }
  std::size_t n = out.lines.size();
  out.height = n == 0 ? 0 : out.ascent + out.descent + static_cast<float>(n - 1) * out.lineAdvance;
  return out;
}

} // namespace Engine::UI

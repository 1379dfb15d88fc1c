#pragma once
// Breaks a text into lines and runs for drawing. Each character is set in the font of its script (kana, kanji
// and full-width forms in the Japanese font, everything else in the Latin one; spaces and punctuation follow
// their neighbours so runs stay long). Lines break at spaces and between Japanese characters (never before a
// closing mark such as 。 or 」), at "\n", and inside a word only when the word alone is too wide.
// With rich text, <color=#rrggbb> or <color=#rrggbbaa> ... </color> colour a span; anything else that looks
// like a tag is shown as typed. All measures are pixels.
#include "engine/core/Math.h"
#include "engine/ui/FontLibrary.h"

#include <string>
#include <vector>

namespace Engine::UI {

struct TextRun {
  FontLibrary::Script script = FontLibrary::Script::Latin;
  std::string utf8;
  bool hasColor = false;
  Color color = Color::White();
  float x = 0; // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  float ascent = 0, descent = 0; // of the fonts used
  float lineAdvance = 0;         // baseline to baseline, line spacing included
  float width = 0;               // the widest line
  float height = 0;              // first line's top to last line's bottom
};

struct TextLayoutOptions {
  FontLibrary::Weight weight = FontLibrary::Weight::Regular;
  int pixelSize = 32;
  bool richText = true;
  float lineSpacing = 1;
  float wrapWidth = 0; // pixels; 0 or less: no wrapping
};

TextLayoutResult LayoutText(const std::string& text, const TextLayoutOptions& options,
                            FontLibrary& fonts = FontLibrary::Shared());

namespace TextDetail {
struct Glyph {
  char32_t cp;
  int color; // index into the colour table, -1 for the text's own colour
};
// UTF-8 to code points (malformed bytes become U+FFFD); with `rich`, colour tags become colour indices.
std::vector<Glyph> Parse(const std::string& text, bool rich, std::vector<Color>& colors);
bool IsJapanese(char32_t cp);
void AppendUtf8(std::string& out, char32_t cp);
} // namespace TextDetail

} // namespace Engine::UI

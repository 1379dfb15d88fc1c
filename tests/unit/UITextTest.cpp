/*
 * Tests text from layout to drawing. The first group calls LayoutText directly and checks line
 * breaks, the split into runs by script and colour, and the handling of bad input. The second
 * group puts a Text on a 600 x 200 label and checks font fitting, reuse of rendered textures,
 * effects, missing fonts, localization and preferred sizes. Both groups use the one shared
 * FontLibrary, so a test that changes its font files has to put them back.
 */
#include "UITestSupport.h"

#include "engine/localization/Localization.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace UITest;
using Script = FontLibrary::Script;

namespace {

// A wrap width of 0 leaves the text on one line unless it contains a line break; the tests use
// that to measure the full width first.
TextLayoutOptions At(int px, float wrap = 0) {
  TextLayoutOptions o;
  o.pixelSize = px;
  o.wrapWidth = wrap;
  return o;
}

// Joins a line's runs, since one line may be split where the script or colour changes.
std::string LineText(const TextLine& line) {
  std::string s;
  for (const TextRun& r : line.runs)
    s += r.utf8;
  return s;
}

struct TextFixture : UIFixture {
  Text* text = nullptr;
  void SetUp() override {
    UIFixture::SetUp();
    GameObject& go = scene().CreateObject("Label", &canvas->transform());
    RectTransform::Of(go).SetSizeDelta({600, 200});
    text = &go.AddComponent<Text>();
    text->SetFontSize(40);
  }
};

// Points one face at a file that does not exist, and restores it.
struct MissingFace {
  FontLibrary::Weight weight;
  Script script;
  FontLibrary::FaceFile saved;
  // The current file is saved before the body replaces it. The library is shared, so without the
  // restore in the destructor later tests would run with the missing font.
  MissingFace(FontLibrary::Weight w, Script s) : weight(w), script(s), saved(FontLibrary::Shared().faceFile(w, s)) {
    FontLibrary::Shared().SetFaceFile(w, s, {"/nonexistent/font.ttf", 0});
  }
  ~MissingFace() { FontLibrary::Shared().SetFaceFile(weight, script, saved); }
};

} // namespace

TEST(UITextLayout, WrapsAtSpacesWithinTheWidth) {
  const std::string s = "The quick brown fox jumps over the lazy dog";
  TextLayoutResult one = LayoutText(s, At(32));
  ASSERT_EQ(one.lines.size(), 1u);
  // The text is 2.5 times as wide as the limit, so two lines cannot hold it and at least three are
  // needed.
  TextLayoutResult wrapped = LayoutText(s, At(32, one.width / 2.5f));
  EXPECT_GE(wrapped.lines.size(), 3u);
  for (const TextLine& l : wrapped.lines) {
    EXPECT_LE(l.width, one.width / 2.5f);
    std::string t = LineText(l);
    // The space at which a line breaks belongs to neither line, so no line starts or ends with
    // one.
    EXPECT_NE(t.front(), ' ');
    EXPECT_NE(t.back(), ' ');
  }
  EXPECT_EQ(LineText(wrapped.lines[0]).rfind("The quick", 0), 0u) << "breaks between words, not inside them";
  EXPECT_GT(wrapped.height, one.height);
}

TEST(UITextLayout, HardBreaksAndOverlongWordsMakeNewLines) {
  TextLayoutResult r = LayoutText("first\nsecond", At(32));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(LineText(r.lines[1]), "second");
  // The limit is the width of three letters, and the ten-letter word has no space to break at, so
  // it has to be cut inside. Half a pixel of slack allows for rounding.
  float narrow =
      static_cast<float>(FontLibrary::Shared().Measure(FontLibrary::Weight::Regular, Script::Latin, 32, "abc"));
  TextLayoutResult cut = LayoutText("abcdefghij", At(32, narrow));
  EXPECT_GE(cut.lines.size(), 3u);
  for (const TextLine& l : cut.lines)
    EXPECT_LE(l.width, narrow + 0.5f);
}

TEST(UITextLayout, EachScriptGetsItsOwnFontAndJapaneseBreaksBetweenCharacters) {
  TextLayoutResult mixed = LayoutText("Golf ゴルフ 100", At(32));
  ASSERT_EQ(mixed.lines.size(), 1u);
  const auto& runs = mixed.lines[0].runs;
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].script, Script::Latin);
  EXPECT_EQ(runs[1].script, Script::Japanese);
  EXPECT_EQ(runs.back().script, Script::Latin);

  const std::string jp = "ゴルフの世界へようこそ。ボールを打ちましょう。";
  float w = LayoutText(jp, At(32)).width;
  TextLayoutResult wrapped = LayoutText(jp, At(32, w / 3));
  EXPECT_GE(wrapped.lines.size(), 3u);
  // The loop skips the first line, as it does not follow a break. The sentence has full stops
  // inside and at its end, and each has to stay with the character before it.
  for (std::size_t i = 1; i < wrapped.lines.size(); ++i)
    EXPECT_NE(LineText(wrapped.lines[i]).rfind("。", 0), 0u) << "a full stop never starts a line";
}

TEST(UITextLayout, ColourTagsColourTheirSpanAndBrokenTagsStayVisible) {
  TextLayoutResult r = LayoutText("a <color=#ff0000>red <color=#00ff0080>green</color></color> b", At(32));
  ASSERT_EQ(r.lines.size(), 1u);
  const auto& runs = r.lines[0].runs;
  // The runs are "a ", "red ", "green" and " b". The inner tag's alpha of 80 in hex is 128 of 255,
  // and after both closing tags the last run has no colour of its own.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_EQ(runs[1].utf8, "red ");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[2].utf8, "green");
  EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6);
  EXPECT_FALSE(runs[3].hasColor);

  // A colour name is not accepted here, so both the opening tag and its closing tag are kept as
  // ordinary text.
  EXPECT_EQ(LineText(LayoutText("<color=red>x</color>", At(32)).lines[0]), "<color=red>x</color>");
  TextLayoutOptions plain = At(32);
  plain.richText = false;
  EXPECT_EQ(LineText(LayoutText("<color=#ff0000>x</color>", plain).lines[0]), "<color=#ff0000>x</color>");
  // Bytes that are not UTF-8 become replacement characters instead of breaking the layout.
  EXPECT_EQ(LineText(LayoutText(std::string("a\xff") + "b", At(32)).lines[0]), "a\xEF\xBF\xBD"
                                                                               "b");
}

TEST_F(TextFixture, BestFitPicksTheLargestSizeThatFits) {
  text->SetBestFit(true, 10, 120);
  text->SetText("Short");
  // The size is fitted when the mesh is built, so appliedFontSize is read after this call.
  text->mesh();
  int shortSize = text->appliedFontSize();
  text->SetText("A much longer sentence that has to wrap over several lines to fit in the box");
  text->mesh();
  int longSize = text->appliedFontSize();
  EXPECT_GT(shortSize, longSize);
  EXPECT_LE(text->layout().height, 200.5f);
  EXPECT_LE(text->layout().width, 600.5f);
  // One size up would not have fitted.
  text->SetBestFit(false);
  // With fitting off, the next larger size has to overflow the box in height or width. This shows
  // that the chosen size is the largest that fits, not just one that fits.
  text->SetFontSize(longSize + 1);
  text->mesh();
  EXPECT_TRUE(text->layout().height > 200.5f || text->layout().width > 600.5f);

  text->SetBestFit(true, 30, 40);
  // 400 letters without a space do not fit the box even at 30, so the minimum is used and the text
  // overflows.
  text->SetText(std::string(400, 'w'));
  text->mesh();
  EXPECT_EQ(text->appliedFontSize(), 30) << "never below the minimum";
}

TEST_F(TextFixture, RunsAreRenderedOnceAndReusedUntilTheTextChanges) {
  text->SetText("Coins 1,250");
  ASSERT_FALSE(text->mesh().empty());
  // Holding the old texture keeps its address in use, so the later comparison of pointers cannot
  // match by chance. Colour and position are not part of the rendered run, so changing them keeps
  // the texture.
  std::shared_ptr<Render::Texture> first = text->mesh().back().texture;
  text->SetColor({1, 0.8f, 0, 1});
  text->rectTransform().SetAnchoredPosition({10, 10});
  EXPECT_EQ(text->mesh().back().texture, first);
  text->SetText("Coins 1,300");
  EXPECT_NE(text->mesh().back().texture, first);
  // Another label showing the same words shares the rendered run.
  GameObject& other = scene().CreateObject("Other", &canvas->transform());
  RectTransform::Of(other).SetSizeDelta({600, 200});
  Text& twin = other.AddComponent<Text>("Coins 1,300");
  // The size has to match the first label's 40, because the rendered run depends on it as well as
  // on the words.
  twin.SetFontSize(40);
  EXPECT_EQ(twin.mesh().back().texture, text->mesh().back().texture);
}

TEST_F(TextFixture, OutlineAndShadowDrawBehindTheText) {
  text->SetText("Hi");
  text->SetEffect(Text::Effect::Outline, {0, 0, 0, 1}, {3, 3});
  ASSERT_EQ(text->mesh().size(), 2u);
  EXPECT_TRUE(text->mesh()[0].ownColor);
  // The outline has a wider texture of its own, while the shadow further down draws the text's
  // texture again, moved by (4, -4).
  EXPECT_GT(text->mesh()[0].texture->width(), text->mesh()[1].texture->width());
  text->SetEffect(Text::Effect::Shadow, {0, 0, 0, 0.5f}, {4, -4});
  const UIMesh& m = text->mesh();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texture, m[1].texture);
  EXPECT_EQ(m[0].vertices[0].position - m[1].vertices[0].position, Vec2(4, -4));
}

TEST_F(TextFixture, MissingFontFallsBackToTheOtherScriptAndNeverCrashes) {
  {
    MissingFace latin(FontLibrary::Weight::Regular, Script::Latin);
    text->SetText("Still readable");
    EXPECT_FALSE(text->mesh().empty()) << "drawn with the Japanese font's Latin letters";
    // With both fonts gone there is nothing to fall back to, so the mesh is empty and the
    // preferred width is 0. At the end of the block the two are restored in reverse order.
    MissingFace japanese(FontLibrary::Weight::Regular, Script::Japanese);
    text->SetText("No fonts at all");
    EXPECT_TRUE(text->mesh().empty());
    EXPECT_EQ(text->LayoutPreferredSize(Axis::Horizontal), 0);
  }
  text->SetText("Back again");
  EXPECT_FALSE(text->mesh().empty());
}

TEST_F(TextFixture, LocalizedTextFollowsTheLanguage) {
  // This local is destroyed before the fixture's driver, which still owns the label that was given
  // its address. The label therefore has to go first.
  Localization terms;
  ASSERT_TRUE(terms.LoadCsv("Key,English,French\nready,Ready!,Prêt !\n"));
  text->Localized("ready", &terms);
  EXPECT_EQ(text->text(), "Ready!");
  // The label is not touched here; the change of language alone has to update its text.
  terms.SetCurrentLanguage("French");
  EXPECT_EQ(text->text(), "Prêt !");
  GameObject::Destroy(&text->gameObject()); // before `terms` goes
  Frame();
}

TEST_F(TextFixture, PreferredSizeFollowsTheTextSoLayoutsCanFitIt) {
  text->SetText("one");
  const float oneWord = text->LayoutPreferredSize(Axis::Horizontal);
  const float oneLine = text->LayoutPreferredSize(Axis::Vertical);
  text->SetText("one two three");
  EXPECT_GT(text->LayoutPreferredSize(Axis::Horizontal), 2 * oneWord);
  // One and a half words of width leave room for one word a line, so three words need three lines.
  // The check asks for 2.5 line heights to leave some slack.
  text->rectTransform().SetSizeDelta({oneWord * 1.5f, 200});
  EXPECT_GE(text->LayoutPreferredSize(Axis::Vertical), 2.5f * oneLine) << "three lines at this width";
  text->SetWrap(false);
  EXPECT_FLOAT_EQ(text->LayoutPreferredSize(Axis::Vertical), oneLine);
}

// The fingerprint of a frame: what is hidden under a full-screen opaque picture is left out, what can be seen
// is not, and only a picture that really covers every pixel with opaque colour counts as a cover.
#include "engine/render/PictureFingerprint.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Engine::Color;
using Engine::Render::DrawList;
using Engine::Render::PictureFingerprint;
using Engine::Render::Rect;
using Engine::Render::Texture;
using Engine::Render::Vertex;

constexpr int W = 540, H = 960;

std::shared_ptr<Texture> Solid(std::uint8_t alpha) {
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;
  rgba[3 + 4 * 5] = alpha; // one pixel of the sixteen
  return Texture::FromPixels(4, 4, std::move(rgba), "solid");
}

// Four corners of a rectangle as two triangles given by their corner numbers (0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left).
void AddCorners(DrawList& list, const Rect& r, std::uint8_t alpha, std::vector<int> indices) {
  const SDL_Color c{255, 255, 255, alpha};
  const Vertex v[4] = {{{r.x, r.y}, c, {0, 0}},
                       {{r.x + r.w, r.y}, c, {1, 0}},
                       {{r.x + r.w, r.y + r.h}, c, {1, 1}},
                       {{r.x, r.y + r.h}, c, {0, 1}}};
  list.AddTriangles(nullptr, v, indices);
}

struct Frame {
  float moving = 0;     // where the thing that moves under the cover is
  float above = 0;      // where the thing drawn over the cover is
  bool cameraClearLast; // the moving thing is drawn before a camera's clear instead of under the cover
};

using CoverFn = std::function<void(DrawList&)>;

PictureFingerprint FingerprintOf(const Frame& f, const CoverFn& cover) {
  PictureFingerprint fp;
  fp.Begin(W, H);
  fp.Clear(Color::Black());
  DrawList world;
  world.AddRect({40 + f.moving, 700, 30, 30}, Color::White()); // the swinging arrow, say
  fp.Add(world);
  if (f.cameraClearLast) fp.Clear(Color(0.2f, 0.3f, 0.4f));
  DrawList ui;
  cover(ui);
  ui.AddRect({100 + f.above, 100, 50, 50}, Color(1, 0, 0)); // a button on the menu
  fp.Add(ui);
  return fp;
}

TEST(PictureFingerprint, WhatAFullScreenOpaquePictureHidesIsLeftOutAndWhatCanBeSeenIsNot) {
  const auto opaque = Solid(255), holed = Solid(0);
  struct Case {
    const char* what;
    CoverFn cover;
    bool hides; // a change under it leaves the fingerprint as it was
  };
  const Case cases[] = {
      {"an opaque rectangle over the screen",
       [](DrawList& l) {
         l.AddRect({0, 0, W, H}, Color(0.9f, 0.8f, 0.7f));
       },
       true},
      {"one reaching past every edge",
       [](DrawList& l) {
         l.AddRect({-20, -20, W + 40, H + 40}, Color::White());
       },
       true},
      {"an opaque picture over the screen",
       [&](DrawList& l) {
         l.AddImage(opaque.get(), {0, 0, W, H}, Color::White());
       },
       true},
      {"a picture with one clear pixel",
       [&](DrawList& l) {
         l.AddImage(holed.get(), {0, 0, W, H}, Color::White());
       },
       false},
      {"a veil (not quite opaque)",
       [](DrawList& l) {
         l.AddRect({0, 0, W, H}, Color(0, 0, 0, 0.9f));
       },
       false},
      {"one pixel short of the right edge",
       [](DrawList& l) {
         l.AddRect({0, 0, W - 1, H}, Color::White());
       },
       false},
      {"clipped to the top half",
       [](DrawList& l) {
         l.PushClipRect({0, 0, W, H / 2});
         l.AddRect({0, 0, W, H}, Color::White());
         l.PopClipRect();
       },
       false},
      {"two triangles that share the top edge, not a diagonal",
       [](DrawList& l) {
         AddCorners(l, {0, 0, W, H}, 255, {0, 1, 2, 0, 1, 3});
       },
       false},
      {"the same corners as two triangles on a diagonal",
       [](DrawList& l) {
         AddCorners(l, {0, 0, W, H}, 255, {0, 1, 3, 1, 2, 3});
       },
       true},
      {"nothing", [](DrawList&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureFingerprint still = FingerprintOf({0, 0, false}, c.cover);
    const PictureFingerprint moved = FingerprintOf({12, 0, false}, c.cover);
    EXPECT_EQ(still.value() == moved.value(), c.hides);
    EXPECT_EQ(still.covered(), c.hides);
    // What is drawn over the cover always shows.
    EXPECT_NE(FingerprintOf({0, 5, false}, c.cover).value(), still.value());
    // The same frame twice is the same picture.
    EXPECT_EQ(FingerprintOf({0, 0, false}, c.cover).value(), still.value());
  }
}

TEST(PictureFingerprint, ACameraClearHidesWhatWasDrawnBeforeIt) {
  const CoverFn none = [](DrawList&) {};
  const PictureFingerprint still = FingerprintOf({0, 0, true}, none);
  EXPECT_EQ(FingerprintOf({12, 0, true}, none).value(), still.value());
  EXPECT_TRUE(still.covered());
  // A clear before anything is drawn hides nothing.
  PictureFingerprint first;
  first.Begin(W, H);
  first.Clear(Color::Black());
  EXPECT_FALSE(first.covered());
}

TEST(PictureFingerprint, TheScreenSizeAndTheClearColourArePartOfThePicture) {
  auto of = [](int w, int h, Color clear) {
    PictureFingerprint fp;
    fp.Begin(w, h);
    fp.Clear(clear);
    return fp.value();
  };
  EXPECT_NE(of(W, H, Color::Black()), of(W, H + 1, Color::Black()));
  EXPECT_NE(of(W, H, Color::Black()), of(W, H, Color(0, 0, 0.01f)));
  EXPECT_EQ(of(W, H, Color::Black()), of(W, H, Color::Black()));
}

} // namespace

// Screen-space drawing: how the draw list batches, and what a device really puts in pixels.
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

// Two tests look at the commands and indices a DrawList holds in memory, with no device; the
// parameterised one submits a list to an offscreen device and reads the pixels back. Clear sets
// the background first, Submit then takes the whole list and ReadPixels comes last. Clip
// rectangles form a stack, so each push here is matched by a pop.
TEST(RenderDrawList, MergesRunsOfTheSameTextureAndClip) {
  auto a = Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16, 255), "a");
  auto b = Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16, 255), "b");
  DrawList list;
  list.AddImage(a.get(), {0, 0, 10, 10});
  list.AddImage(a.get(), {10, 0, 10, 10});
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].indexCount, 12);
  // The second quad's indices count from the command's first vertex.
  EXPECT_EQ(list.indices()[6], 4);

  // Returning to a after b opens a third command instead of joining the first, because merging
  // across b would change which picture lies on top.
  list.AddImage(b.get(), {0, 0, 10, 10});
  list.AddImage(a.get(), {0, 0, 10, 10}, Color::White());
  EXPECT_EQ(list.commands().size(), 3u) << "order is kept: a, b, a are three calls";

  list.PushClipRect({5, 5, 20, 20});
  list.AddImage(a.get(), {0, 0, 10, 10});
  list.PushClipRect({0, 0, 10, 10});
  list.AddImage(a.get(), {0, 0, 10, 10});
  ASSERT_EQ(list.commands().size(), 5u);
  // On both axes the outer clip spans 5 to 25 and the inner 0 to 10, which leaves 5 to 10.
  const SDL_Rect& inner = list.commands().back().clip;
  EXPECT_EQ(inner.x, 5);
  EXPECT_EQ(inner.y, 5);
  EXPECT_EQ(inner.w, 5) << "nested clips intersect";
  EXPECT_EQ(inner.h, 5);
  list.PopClipRect();
  list.PopClipRect();
  EXPECT_FALSE(list.clipped());
}

TEST(RenderDrawList, OutOfRangeIndicesBecomeDegenerate) {
  DrawList list;
  Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                 {{1, 0}, {255, 255, 255, 255}, {0, 0}},
                 {{0, 1}, {255, 255, 255, 255}, {0, 0}}};
  // Only 0 to 2 are valid for three vertices, so 7 and -1 must be replaced, not dropped: all six
  // entries stay and the triangles keep their grouping.
  const int idx[6] = {0, 1, 2, 0, 7, -1};
  list.AddTriangles(nullptr, v, idx);
  ASSERT_EQ(list.indices().size(), 6u);
  for (int i : list.indices())
    EXPECT_TRUE(i >= 0 && i < 3);
}

class RenderDeviceTest : public ::testing::TestWithParam<bool> {};

TEST_P(RenderDeviceTest, DrawsClipsAndReadsBack) {
  const bool software = GetParam();
  auto device = RenderDevice::CreateOffscreen(64, 48, software);
  ASSERT_NE(device, nullptr);
  if (software) {
    EXPECT_EQ(device->backend(), RenderDevice::Backend::Software);
  }
  device->Clear({0, 0, 1, 1});
  DrawList list;
  list.AddRect({8, 8, 16, 16}, {1, 0, 0, 1});
  list.PushClipRect({40, 0, 8, 48});
  list.AddRect({32, 8, 24, 16}, {0, 1, 0, 1}); // only x 40..47 survives
  list.PopClipRect();
  // Neither rectangle has a texture, but their clips differ, so they need separate calls.
  EXPECT_EQ(device->Submit(list), 2);
  Image img = device->ReadPixels();
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 48);
  EXPECT_EQ(img.At(16, 16), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.At(2, 2), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(img.At(44, 16), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(img.At(36, 16), (Rgba8{0, 0, 255, 255})) << "clipped away";
  EXPECT_EQ(img.At(50, 16), (Rgba8{0, 0, 255, 255})) << "clipped away";
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderDeviceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Preferred"; });

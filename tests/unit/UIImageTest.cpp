/*
 * Builds images of known size on the test canvas, changes one or more of their settings and
 * measures the mesh that comes back. Each test starts from ImageFixture's 200 x 100 image and
 * reads mesh() again after a change, so the checks cover the geometry an Image produces and not
 * the pixels drawn. VertexBounds tells where the mesh lies and Area how much it covers; a test
 * needs both when two shapes share a bounding box.
 */
#include "UITestSupport.h"

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace UITest;

namespace {

// Opaque white, four bytes a pixel. The width is widened to size_t first, so the byte count is not
// multiplied in int. The tests use only the sprite's size, which sets the uv steps and the aspect.
Render::Sprite SolidSprite(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
  return Render::Sprite::Create(Render::Texture::FromPixels(w, h, std::move(px), "test", false));
}

// Area covered by a mesh's triangles (canvas units squared).
float Area(const UIMesh& mesh) {
  float a = 0;
  for (const UIMeshPart& p : mesh)
    for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
      Vec2 A = p.vertices[p.indices[i]].position, B = p.vertices[p.indices[i + 1]].position,
           C = p.vertices[p.indices[i + 2]].position;
      // Half the absolute cross product, so winding does not matter. Overlapping triangles count
      // twice and gaps count nothing, which is why comparing with the full rectangle exposes
      // either.
      a += std::abs((B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y)) * 0.5f;
    }
  return a;
}

Rect VertexBounds(const UIMesh& mesh) {
  // Starts inside out so that the first vertex sets both corners. A mesh without vertices would
  // return this inverted box, so an empty mesh is tested with empty() instead.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const UIMeshPart& p : mesh)
    for (const UIVertex& v : p.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  return Rect::MinMax(lo, hi);
}

struct ImageFixture : UIFixture {
  Image* image = nullptr;
  void SetUp() override {
    UIFixture::SetUp();
    GameObject& go = scene().CreateObject("Image", &canvas->transform());
    RectTransform::Of(go).SetSizeDelta({200, 100}); // centred pivot: local rect (-100, -50) .. (100, 50)
    image = &go.AddComponent<Image>(SolidSprite(30, 30));
  }
};

} // namespace

TEST_F(ImageFixture, SlicedKeepsCornersAtBorderSize) {
  image->SetType(Image::Type::Sliced);
  image->SetBorder({10, 5, 10, 5});
  const UIMesh& mesh = image->mesh();
  ASSERT_EQ(mesh.size(), 1u);
  // A 3 x 3 grid of quads with four vertices each; neighbours do not share vertices.
  ASSERT_EQ(mesh[0].vertices.size(), 9u * 4u);
  // The first quad is the lower-left corner: 10 x 5 units showing the sprite's lower-left 10 x 5 pixels.
  const UIVertex& bl = mesh[0].vertices[0];
  const UIVertex& tr = mesh[0].vertices[2];
  EXPECT_EQ(bl.position, Vec2(-100, -50));
  EXPECT_EQ(tr.position, Vec2(-90, -45));
  // v runs downwards: the sprite's bottom edge is v = 1, and 5 of 30 pixels up is 25/30.
  EXPECT_NEAR(bl.uv.y, 1, 1e-6);
  EXPECT_NEAR(tr.uv.x, 10.0f / 30.0f, 1e-6);
  EXPECT_NEAR(tr.uv.y, 25.0f / 30.0f, 1e-6);
  EXPECT_FLOAT_EQ(Area(mesh), 200 * 100);

  image->SetFillCenter(false);
  EXPECT_EQ(image->mesh()[0].vertices.size(), 8u * 4u);
}

TEST_F(ImageFixture, SlicedBordersShrinkWhenTheRectIsSmaller) {
  image->SetType(Image::Type::Sliced);
  image->SetBorder({150, 10, 150, 10}); // 300 of horizontal border in a 200-wide rect
  const UIMesh& mesh = image->mesh();
  // The two borders of 150 are scaled by 200/300 to 100 each, so the left one ends at -100 + 100 =
  // 0 and the middle column has no width.
  EXPECT_EQ(mesh[0].vertices[2].position.x, 0) << "each side shrinks to half the width";
  EXPECT_FLOAT_EQ(Area(mesh), 200 * 100);
}

TEST_F(ImageFixture, HorizontalAndVerticalFillsCutFromTheirOrigin) {
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillOrigin(Image::Right);
  image->SetFillAmount(0.25f);
  // A quarter of 200 is 50, kept at the right: x from 50 to 100. The uv starts at 0.75, so the
  // sprite is cut and not squeezed.
  EXPECT_EQ(VertexBounds(image->mesh()), (Rect{50, -50, 50, 100}));
  EXPECT_NEAR(image->mesh()[0].vertices[0].uv.x, 0.75f, 1e-6);

  image->SetFillMethod(Image::FillMethod::Vertical);
  image->SetFillOrigin(Image::Bottom);
  image->SetFillAmount(0.5f);
  EXPECT_EQ(VertexBounds(image->mesh()), (Rect{-100, -50, 200, 50}));
  image->SetFillAmount(0);
  EXPECT_TRUE(image->mesh().empty());
}

TEST_F(ImageFixture, RadialFillSweepsClockwiseFromItsOrigin) {
  struct Case {
    int origin;
    bool clockwise;
    float fill;
    Rect bounds;
    // Needed beside the bounds: an eighth from the left has the same box as a whole upper-left
    // quarter, but half its area.
    float area;
  };
  // The sweep is stretched with the rectangle: an eighth reaches the corner although 200 x 100 is
  // not square. A true 45 degree ray would meet the top edge at x = -50 and cover 3750 instead of
  // 2500.
  const Case cases[] = {
      {Image::RadialBottom, true, 0.5f, {-100, -50, 100, 100}, 100 * 100}, // bottom, via the left, to the top
      {Image::RadialTop, true, 0.25f, {0, 0, 100, 50}, 100 * 50},          // top to right: the upper-right quarter
      {Image::RadialTop, false, 0.25f, {-100, 0, 100, 50}, 100 * 50},      // counter-clockwise: upper-left
      {Image::RadialLeft, true, 0.125f, {-100, 0, 100, 50}, 100 * 50 / 2}, // left to the upper-left corner
      {Image::RadialRight, true, 0.75f, {-100, -50, 200, 100}, 200 * 100 * 3 / 4},
  };
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Radial360);
  for (const Case& c : cases) {
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.fill);
    const UIMesh& mesh = image->mesh();
    Rect b = VertexBounds(mesh);
    EXPECT_NEAR(b.x, c.bounds.x, 1e-3) << c.origin << " " << c.fill;
    EXPECT_NEAR(b.y, c.bounds.y, 1e-3) << c.origin << " " << c.fill;
    EXPECT_NEAR(b.width, c.bounds.width, 1e-3) << c.origin << " " << c.fill;
    EXPECT_NEAR(b.height, c.bounds.height, 1e-3) << c.origin << " " << c.fill;
    EXPECT_NEAR(Area(mesh), c.area, 0.5f) << c.origin << " " << c.fill;
  }
}

TEST_F(ImageFixture, PreserveAspectFitsTheSpriteInsideTheRect) {
  image->SetSprite(SolidSprite(50, 100)); // tall sprite in a wide rect
  image->SetPreserveAspect(true);
  // The height limits the fit: 100 / 100 gives scale 1, so the width is 50, centred on the pivot.
  EXPECT_EQ(VertexBounds(image->mesh()), (Rect{-25, -50, 50, 100}));
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform().rect().size(), Vec2(50, 100));
}

TEST_F(ImageFixture, MeshIsRebuiltOnlyWhenItsLookOrRectChanges) {
  // The address of the vertex storage stands for the mesh's identity: the same pointer after
  // SetColor means nothing was rebuilt.
  const UIVertex* first = image->mesh()[0].vertices.data();
  image->SetColor({1, 0, 0, 0.5f}); // colour is applied when drawing
  EXPECT_EQ(image->mesh()[0].vertices.data(), first);
  image->rectTransform().SetSizeDelta({300, 100});
  EXPECT_EQ(VertexBounds(image->mesh()), (Rect{-150, -50, 300, 100}));
}

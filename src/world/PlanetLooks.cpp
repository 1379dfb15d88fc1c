#include "world/PlanetLooks.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using Engine::Color;
using Engine::Render::Material;
using Engine::Render::MaterialPtr;
using Engine::Render::Mesh;
using Engine::Render::MeshPtr;
using Engine::Render::Texture;

namespace {

Color Mix(const Color& a, const Color& b, float t) { return Engine::Lerp(a, b, t); }
Color Lighter(const Color& c, float t) { return Mix(c, Color::White(), t); }
Color Darker(const Color& c, float t) { return Mix(c, Color::Black(), t); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A vertical colour ramp, top row first: the surface (with a bright edge on top), a darker lip under it, a soft
// shadow, then earth. `surface` and `shadow` are thicknesses as shares of the texture's height. The earth is
// one colour whatever the arc's depth, so arcs of every kind meet without a seam; the planet's shade ring
// darkens all of them alike further down.
std::shared_ptr<Texture> Ramp(const std::string& name, float surface, float shadow, Color top, Color lip, Color earth) {
  constexpr int W = 4, H = 256;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(W * H * 4));
  const float lipEnd = surface + 0.035f;
  for (int y = 0; y < H; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / H;
    Color c;
    if (v < 0.012f)
      c = Lighter(top, 0.35f);
    else if (v < surface)
      c = Mix(top, Darker(top, 0.08f), (v - 0.012f) / std::max(1e-3f, surface - 0.012f));
    else if (v < lipEnd)
      c = lip;
    else
      c = Mix(Darker(earth, 0.2f), earth, std::min(1.0f, (v - lipEnd) / std::max(1e-3f, shadow)));
    for (int x = 0; x < W; ++x) {
      std::size_t i = static_cast<std::size_t>((y * W + x) * 4);
      px[i] = Byte(c.r);
      px[i + 1] = Byte(c.g);
      px[i + 2] = Byte(c.b);
      px[i + 3] = 255;
    }
  }
  return Texture::FromPixels(W, H, std::move(px), name, true);
}

// Water: a bright line at the surface, then the water deepening.
std::shared_ptr<Texture> WaterRamp(Color surface, Color water, Color deep) {
  constexpr int W = 4, H = 256;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(W * H * 4));
  for (int y = 0; y < H; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / H;
    Color c = v < 0.02f ? Lighter(surface, 0.45f) : Mix(surface, Mix(water, deep, v), std::min(1.0f, v * 4.0f));
    for (int x = 0; x < W; ++x) {
      std::size_t i = static_cast<std::size_t>((y * W + x) * 4);
      px[i] = Byte(c.r);
      px[i + 1] = Byte(c.g);
      px[i + 2] = Byte(c.b);
      px[i + 3] = 235;
    }
  }
  return Texture::FromPixels(W, H, std::move(px), "WaterRamp", true);
}

// Maps an arc's texture coordinates (u along the arc, v = radius) onto a ramp: the arc's outer radius to the
// top row, its inner radius to the bottom row; the ramp does not change along the arc.
MaterialPtr ArcMaterial(const std::string& name, std::shared_ptr<Texture> ramp, float outer, float inner) {
  MaterialPtr m = Material::Create(name, std::move(ramp));
  const float depth = std::max(0.01f, outer - inner);
  m->mainTextureScale = {0.0f, -1.0f / depth};
  m->mainTextureOffset = {0.5f, outer / depth};
  return m;
}

const PlanetAsset::Arc* FirstOf(const PlanetAsset& a, PlanetAsset::Kind kind) {
  for (const auto& arc : a.arcs)
    if (arc.kind == kind) return &arc;
  return nullptr;
}

void Ring(Mesh& mesh, int segments, const std::vector<std::pair<float, Color>>& rows,
          const std::function<float(float)>& lift = {}) {
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float a = t * 2.0f * Engine::Pi;
    const Engine::Vec3 dir{std::cos(a), std::sin(a), 0};
    const float l = lift ? lift(t) : 0.0f;
    for (int r = 0; r < n; ++r) {
      const float radius = rows[static_cast<std::size_t>(r)].first + (r == n - 1 ? l : 0.0f);
      mesh.vertices.push_back(dir * radius);
      mesh.colors.push_back(rows[static_cast<std::size_t>(r)].second);
    }
    if (i < segments)
      for (int r = 0; r + 1 < n; ++r) {
        const int a0 = i * n + r, b0 = (i + 1) * n + r;
        mesh.triangles.insert(mesh.triangles.end(), {a0, a0 + 1, b0 + 1, a0, b0 + 1, b0});
      }
  }
  mesh.RecalculateBounds();
}

} // namespace

namespace PlanetLooks {

MaterialPtr SparklesMaterial() {
  MaterialPtr m = Material::Create("Sparkles", Texture::Load("art/world/planet/water_sparkles"), Color(1, 1, 1, 0.7f));
  if (m->mainTexture) m->mainTexture->wrapMode = Texture::WrapMode::Repeat;
  // u runs half the arc length, v the radius: a tile every 6 units along the pond and every unit down.
  m->mainTextureScale = {1.0f / 3.0f, 1.0f};
  return m;
}

PlanetManager::Materials MakeMaterials(const PlanetAsset& a) {
  PlanetManager::Materials m;
  const float R = a.radius;
  const Color earth = a.Colour("ground"), deep = a.Colour("groundDeep");
  const Color fair = a.Colour("fairway"), fairDark = a.Colour("fairwayDark");
  auto geometry = [&](PlanetAsset::Kind kind, float outer, float inner) {
    const PlanetAsset::Arc* arc = FirstOf(a, kind);
    return arc ? std::pair(arc->shape.endRadius, arc->shape.startRadius) : std::pair(outer, inner);
  };
  // Each surface layer is about 0.7 units thick whatever the arc's depth.
  auto share = [](float thickness, std::pair<float, float> g) {
    return thickness / std::max(0.5f, g.first - g.second);
  };

  m.ground = Material::Create("Ground", nullptr, deep);
  m.bank = Material::Create("Bank", nullptr, earth);
  auto fg = geometry(PlanetAsset::Kind::Fair, R, R - 6);
  m.fair = ArcMaterial("Fairway", Ramp("FairwayRamp", share(0.7f, fg), share(0.3f, fg), fair, fairDark, earth),
                       fg.first, fg.second);
  auto hg = geometry(PlanetAsset::Kind::Hill, R, R - 8);
  const Color hill = a.Colour("hill");
  m.hills = ArcMaterial("Hills", Ramp("HillRamp", share(0.9f, hg), share(0.3f, hg), hill, Darker(hill, 0.22f), earth),
                        hg.first, hg.second);
  auto gg = geometry(PlanetAsset::Kind::Green, R, R - 6);
  const Color green = a.Colour("green");
  m.green = ArcMaterial("Green",
                        Ramp("GreenRamp", share(0.8f, gg), share(0.3f, gg), green, Mix(green, fairDark, 0.6f), earth),
                        gg.first, gg.second);
  auto bg = geometry(PlanetAsset::Kind::Bunker, R - 0.12f, R - 6);
  const Color sand = a.Colour("sand");
  m.sand = ArcMaterial("Sand", Ramp("SandRamp", share(0.55f, bg), share(0.3f, bg), sand, Darker(sand, 0.15f), earth),
                       bg.first, bg.second);
  const Color water = a.Colour("water"), waterDeep = a.Colour("waterDeep");
  // Ponds differ in depth: the water ramp spans the deepest one, from the surface 0.35 under the grass.
  m.water = ArcMaterial("Water", WaterRamp(Lighter(water, 0.08f), water, waterDeep), R - 0.35f, R - 4.5f);
  m.sparkles = SparklesMaterial();
  m.sky = Material::Create("Sky");
  m.backgroundHills = Material::Create("BackgroundHills");
  return m;
}

MaterialPtr ForKind(const PlanetManager::Materials& m, PlanetAsset::Kind kind) {
  switch (kind) {
  case PlanetAsset::Kind::Hill:
    return m.hills;
  case PlanetAsset::Kind::Green:
    return m.green;
  case PlanetAsset::Kind::Bunker:
    return m.sand;
  case PlanetAsset::Kind::Water:
    return m.water;
  default:
    return m.fair;
  }
}

MeshPtr ShadeMesh(const PlanetAsset& a) {
  auto mesh = std::make_shared<Mesh>("Shade");
  const float R = a.radius;
  const Color deep = a.Colour("groundDeep");
  const Color clear{deep.r, deep.g, deep.b, 0.0f};
  Ring(*mesh, 720,
       {{R - 10, deep}, {R - 6.05f, deep}, {R - 4.2f, Color(deep.r, deep.g, deep.b, 0.55f)}, {R - 2.0f, clear}});
  return mesh;
}

MeshPtr SkyMesh(const PlanetAsset& a) {
  auto mesh = std::make_shared<Mesh>("Sky");
  const float R = a.radius;
  const Color horizon = a.sky.front(), high = a.sky.back();
  Ring(*mesh, 360,
       {{R - 10, horizon},
        {R + 6, horizon},
        {R + 28, Mix(horizon, high, 0.55f)},
        {R + 70, high},
        {R + 400, Darker(high, 0.25f)}});
  return mesh;
}

MeshPtr HillsMesh(const PlanetAsset& a, const std::string& name, float height, float amplitude, int bumps, Color top,
                  Color bottom, unsigned seed) {
  auto mesh = std::make_shared<Mesh>(name);
  const float R = a.radius;
  Engine::Random rnd(seed);
  const float p1 = rnd.Range(0.0f, 6.283f), p2 = rnd.Range(0.0f, 6.283f), p3 = rnd.Range(0.0f, 6.283f);
  auto lift = [=](float t) {
    const float x = t * 6.2831853f;
    const float b = static_cast<float>(bumps);
    // Integer frequencies so the ring closes on itself.
    return amplitude * (0.55f * std::sin(b * x + p1) + 0.3f * std::sin(std::round(b * 2.3f) * x + p2) +
                        0.15f * std::sin(std::round(b * 5.1f) * x + p3));
  };
  Ring(*mesh, 2880, {{R - 12, bottom}, {R + height * 0.5f, Mix(bottom, top, 0.6f)}, {R + height, top}}, lift);
  return mesh;
}

} // namespace PlanetLooks

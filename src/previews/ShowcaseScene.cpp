/*
 * Composes a demonstration scene in code: a layered world of generated meshes, sprites and
 * particles, and a canvas of controls over it. Small helpers make the meshes and objects, and
 * small components attached to those objects move them each frame from the application's clock.
 * World pieces share one planet centre and radius, and SurfacePoint turns an angle on that planet
 * into a world position, so scenery, emitters and the ball's flight agree on where the ground is.
 * The interface is built last and is driven by animators and event callbacks instead of the
 * world's components.
 */
#include "previews/ShowcaseScene.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Quillo {
namespace {

using namespace Engine;
using namespace Engine::Render;

// The centre lies below the camera's view, which spans y from -5 to 5; with radius 8 the top of
// the planet is at y = -3, so only a cap of it shows.
constexpr Vec2 PlanetCentre{0.0f, -11.0f};
constexpr float PlanetRadius = 8.0f;

// The point on the planet's surface at `degrees` (0 on top, positive to the left) and its upward turn.
Vec3 SurfacePoint(float degrees, float lift = 0.0f) {
  // Adding 90 makes angle 0 point straight up: SurfacePoint(0) is (0, -3). At 13 degrees the
  // cosine is negative, which gives about (-1.8, -3.2), left of the top. The lift lengthens the
  // radius, so a negative one sinks the point into the ground.
  const float a = (90.0f + degrees) * Deg2Rad;
  return {PlanetCentre.x + (PlanetRadius + lift) * std::cos(a), PlanetCentre.y + (PlanetRadius + lift) * std::sin(a),
          0.0f};
}

// Clouds drift across and come back from the other side.
class Drift final : public Component {
public:
  explicit Drift(float speed) : m_speed(speed) {}
  void Update() override {
    Vec3 p = transform().localPosition();
    p.x += m_speed * app().time().deltaTime();
    // Only the right edge wraps, so the speed must be positive. At 0.25 units a second the 9 units
    // from -4.5 to 4.5 take 36 seconds.
    if (p.x > 4.5f) p.x = -4.5f;
    transform().SetLocalPosition(p);
  }

private:
  float m_speed;
};

// A slow breathing scale (the sun) or a sway (the flag), so something moves even in a still picture.
class Pulse final : public Component {
public:
  // The amount is in degrees when swaying and a fraction of the scale otherwise. The sun's 0.05 on
  // a scale of 1.3 moves it between 1.235 and 1.365; the flag's 3 swings it between -15 and -9
  // degrees.
  Pulse(float amount, float speed, bool sway) : m_amount(amount), m_speed(speed), m_sway(sway) {}
  void Start() override {
    // The resting pose is read once here, and each update is worked out from it instead of from
    // the last frame, so the motion can't drift. Scale or rotation set on the object later by
    // other code is overwritten.
    m_base = transform().localScale();
    m_baseAngle = transform().localRotationZ();
  }
  void Update() override {
    const float s = std::sin(static_cast<float>(app().time().time()) * m_speed);
    if (m_sway)
      transform().SetLocalRotationZ(m_baseAngle + s * m_amount);
    else
      transform().SetLocalScale(m_base * (1.0f + s * m_amount));
  }

private:
  float m_amount, m_speed;
  bool m_sway;
  Vec3 m_base{1, 1, 1};
  float m_baseAngle = 0;
};

// Scrolls a material's texture: the pond's waves move.
class ScrollMaterial final : public Component {
public:
  // The offset belongs to the material, not to the object, so everything drawn with the same
  // material scrolls together.
  ScrollMaterial(MaterialPtr material, Vec2 speed) : m_material(std::move(material)), m_speed(speed) {}
  void Update() override {
    m_material->mainTextureOffset += m_speed * app().time().deltaTime();
    // Taking off the whole part keeps the offset from 0 up to 1, so it doesn't lose float
    // precision as time passes. With a repeating texture the jump from 1 to 0 can't be seen. Floor
    // also handles negative speeds: -0.1 becomes 0.9.
    m_material->mainTextureOffset.x -= std::floor(m_material->mainTextureOffset.x);
    m_material->mainTextureOffset.y -= std::floor(m_material->mainTextureOffset.y);
  }

private:
  MaterialPtr m_material;
  Vec2 m_speed;
};

// The ball's drive: from the tee over the planet to the green and again, with a dust burst at each strike.
class Drive final : public Component {
public:
  // Both arguments are kept as plain references, so the dust and the trail must outlive this
  // component's updates.
  Drive(ParticleSystem& dust, TrailRenderer& trail) : m_dust(dust), m_trail(trail) {}
  void Update() override {
    const float period = 2.6f;
    // The phase runs from 0 up to 1 every 2.6 seconds and comes straight from the clock, so a slow
    // frame skips ahead without changing the path.
    const float t = std::fmod(static_cast<float>(app().time().time()), period) / period;
    // The phase only falls when a new flight begins. The ball then jumps from the landing to the
    // tee in one frame, so the trail is cleared to keep that jump from being drawn as a streak.
    if (t < m_last) {
      m_trail.Clear();
      m_dust.Play();
    }
    m_last = t;
    const float from = 13.0f, to = -12.0f; // surface angles of the tee and the landing
    const float angle = Lerp(from, to, t);
    // The parabola is 0 at both ends and 1 at the middle once multiplied by 4, so 5.2 is the peak
    // height. At t = 0.25 the height is 5.2 * 4 * 0.25 * 0.75 = 3.9.
    const float height = 5.2f * 4.0f * t * (1.0f - t);
    transform().SetPosition(SurfacePoint(angle, 0.16f + height) + Vec3(0, 0, -0.2f));
    // Two full clockwise turns per flight; 720 is a multiple of 360, so the ball has the same
    // orientation at landing and at the next strike.
    transform().SetLocalRotationZ(-t * 720.0f);
  }

private:
  ParticleSystem& m_dust;
  TrailRenderer& m_trail;
  // Starts at 1 so that the first update already counts as a new flight and plays the dust.
  float m_last = 1.0f;
};

MeshPtr Sky() {
  // Three bands: high blue, peach, apricot at the horizon. Vertex colours do the gradient.
  auto mesh = std::make_shared<Mesh>("Sky");
  const float w = 6.0f, ys[4] = {5.5f, 1.5f, -2.0f, -5.5f};
  const Color cs[4] = {Color::FromHex("#7EC8E3"), Color::FromHex("#BFE0E6"), Color::FromHex("#FFD6A5"),
                       Color::FromHex("#FFB07C")};
  for (int i = 0; i < 4; ++i) {
    mesh->vertices.push_back({-w, ys[i], 0});
    mesh->vertices.push_back({w, ys[i], 0});
    mesh->colors.push_back(cs[i]);
    mesh->colors.push_back(cs[i]);
  }
  // Each row added two vertices, left then right, so row i starts at index 2i and the next row at
  // 2i + 2. The two triangles join the rows into one band, and the shared middle rows make the
  // colours blend without a seam.
  for (int i = 0; i < 3; ++i) {
    const int a = i * 2;
    mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return mesh;
}

// An annular sector around the planet centre; UVs run along the arc (u, repeating every `tile` units) and
// across the band (v from 0 at the inner edge to 1 at the outer).
MeshPtr Band(const char* name, float inner, float outer, float fromDeg, float toDeg, int segments, float tile,
             Color innerColor, Color outerColor) {
  auto mesh = std::make_shared<Mesh>(name);
  // There is one more pair of vertices than segments, since both ends need one. Positions are
  // relative to the planet's centre, so the mesh belongs on an object placed there.
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    const float a = (90.0f + Lerp(fromDeg, toDeg, t)) * Deg2Rad;
    const Vec3 d{std::cos(a), std::sin(a), 0};
    mesh->vertices.push_back(d * inner);
    mesh->vertices.push_back(d * outer);
    // The arc length is measured at the outer edge, and the inner vertex gets the same u, so the
    // texture narrows towards the centre. For the fairway, 120 degrees at radius 8 is about 16.8
    // units, hence 16.8 repeats with a tile of 1.
    const float u = std::fabs(toDeg - fromDeg) * Deg2Rad * outer * t / tile;
    mesh->uv.push_back({u, 0.0f});
    mesh->uv.push_back({u, 1.0f});
    mesh->colors.push_back(innerColor);
    mesh->colors.push_back(outerColor);
    if (i < segments) {
      const int k = i * 2;
      mesh->triangles.insert(mesh->triangles.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

// A pond: an arc whose floor dips deepest in the middle.
MeshPtr Basin(float centreDeg, float widthDeg, float depth) {
  auto mesh = std::make_shared<Mesh>("Pond");
  const int segments = 24;
  // The water's surface is set 0.06 below the ground line, and it follows the planet's curve
  // instead of being flat.
  const float top = PlanetRadius - 0.06f;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    const float a = (90.0f + centreDeg + (t - 0.5f) * widthDeg) * Deg2Rad;
    const Vec3 d{std::cos(a), std::sin(a), 0};
    // The sine is 0 at both banks and 1 in the middle. With depth 0.6 the floor is 0.05 under the
    // surface at the banks and 0.65 under it at the centre; the 0.05 keeps the end edges from
    // shrinking to nothing.
    const float floor = top - 0.05f - depth * std::sin(t * Pi);
    mesh->vertices.push_back(d * floor);
    mesh->vertices.push_back(d * top);
    const float u = widthDeg * Deg2Rad * top * t / 0.8f;
    // The v coordinate is 0 along the surface and grows with depth below it, so the texture keeps
    // an even vertical scale where the pond is shallow. Depth is the divisor and must not be 0.
    mesh->uv.push_back({u, (top - floor) / depth});
    mesh->uv.push_back({u, 0.0f});
    if (i < segments) {
      const int k = i * 2;
      mesh->triangles.insert(mesh->triangles.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

// A null parent puts the object at the top of the scene, and the mesh is then in world
// coordinates. A null material is passed for the meshes coloured by their vertices alone.
GameObject& MeshObject(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, int order,
                       Transform* parent) {
  GameObject& go = scene.CreateObject(name, parent);
  go.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
  auto& r = go.AddComponent<MeshRenderer>();
  r.sharedMaterial = std::move(material);
  r.sortingOrder = order;
  return go;
}

// The position is local to the parent, or in the world when there is none. The pivot is a fraction
// of the image, and it is the point that lands on the position and about which the sprite turns
// and scales.
SpriteRenderer& SpriteObject(Scene& scene, const char* name, const char* art, Vec3 position, float scale, int order,
                             Vec2 pivot = {0.5f, 0.5f}, Transform* parent = nullptr) {
  GameObject& go = scene.CreateObject(name, parent);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale({scale, scale, 1});
  auto& r = go.AddComponent<SpriteRenderer>(Sprite::Load(art, 100.0f, pivot));
  r.sortingOrder = order;
  return r;
}

// ---- The interface in the top third: each UI control, Latin and Japanese text, a playing animator. ----

// A crisp white disc, for round gauges and list badges.
TexturePtr Disc() {
  // Built on the first call and kept, so the gauge, toggle and badges share one texture and differ
  // only by the colour of their images.
  static TexturePtr tex = [] {
    const int size = 128;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
        // Distance is measured from pixel centres to the middle of the image. Alpha is 1 up to
        // radius 62, falls to 0 at radius 63 and stays 0 beyond, which gives a one-pixel soft edge
        // and a clear rim. The colour stays white even where alpha is 0, so filtering doesn't
        // darken the edge.
        const float a = std::clamp(size / 2.0f - 1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        std::uint8_t* p = &px[(y * size + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    return Texture::FromPixels(size, size, std::move(px), "showcase-disc", false);
  }();
  return tex;
}

// Where the two anchors differ on an axis, the size is relative to the span between them: the
// panel's width of -48 leaves 24 at each side. Where they are equal, the size is the width or
// height itself. Positions are measured to the pivot, with y upwards, so offsets from a top anchor
// are negative.
GameObject& UINode(Scene& scene, const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 position, Vec2 size) {
  GameObject& go = scene.CreateObject(name, &parent);
  auto& rt = UI::RectTransform::Of(go);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return go;
}

UI::Text& Label(GameObject& go, const std::string& text, int size, Color color, UI::Alignment align) {
  auto& t = go.AddComponent<UI::Text>(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(align);
  // Labels lie over buttons and other controls; leaving them out of pointer hits lets the press
  // reach the control beneath.
  t.raycastTarget = false;
  return t;
}

// Shows the gauge's fill as a percentage.
class FillReadout final : public Component {
public:
  FillReadout(UI::Image& image, UI::Text& text) : m_image(&image), m_text(&text) {}
  // Runs in the late phase to show the value set during the frame's update. The fill is rounded,
  // not cut off, so 0.996 reads 100%.
  void LateUpdate() override {
    UI::Image* image = m_image.Get();
    UI::Text* text = m_text.Get();
    if (image && text) text->SetText(std::to_string(static_cast<int>(std::lround(image->fillAmount() * 100))) + "%");
  }

private:
  Ref<UI::Image> m_image;
  Ref<UI::Text> m_text;
};

void BuildInterface(Scene& scene) {
  using UI::Alignment;
  const Color ink = Color::FromHex("#3B2A3F"), cream = Color::FromHex("#FFF6E5"), orange = Color::FromHex("#FF9F43");

  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<UI::Canvas>();
  Transform& root = canvasObject.transform();

  // A sliced panel across the top, faded in by its canvas group.
  GameObject& panel = UINode(scene, "Panel", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 610});
  // Sliced drawing keeps the 64-wide borders of the art unstretched while the middle fills the
  // panel, so the corners keep their shape at this width.
  auto& panelImage = panel.AddComponent<UI::Image>(Sprite::Load("art/ui/panel"));
  panelImage.SetType(UI::Image::Type::Sliced);
  panelImage.SetBorder({64, 64, 64, 64});
  panel.AddComponent<UI::CanvasGroup>().alpha = 0.96f;
  Transform& p = panel.transform();

  auto& title = Label(UINode(scene, "Title", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, -26}, {-80, 90}), "Quillo Golf", 76,
                      orange, Alignment::UpperCenter);
  title.SetBold(true);
  title.SetEffect(UI::Text::Effect::Outline, ink, {4, 4});
  Label(UINode(scene, "Japanese", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, -122}, {-80, 60}), "ゴルフの惑星へようこそ！", 46,
        ink, Alignment::UpperCenter)
      .SetEffect(UI::Text::Effect::Shadow, {0, 0, 0, 0.25f}, {3, -3});
  Label(UINode(scene, "Scores", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, -186}, {-80, 50}),
        "<color=#FF8C6B>Best</color> 1,234 m   <color=#2A8FC1>Goal</color> 2,000 m", 38, ink, Alignment::UpperCenter);

  // Left: a button that freezes and restarts the aim arrow, and a toggle.
  GameObject& play = UINode(scene, "PlayButton", p, {0, 1}, {0, 1}, {0, 1}, {60, -260}, {300, 112});
  auto& playImage = play.AddComponent<UI::Image>(Sprite::Load("art/ui/button"));
  playImage.SetType(UI::Image::Type::Sliced);
  playImage.SetBorder({48, 48, 48, 48});
  auto& button = play.AddComponent<UI::Button>();
  button.pressScale = 0.92f;
  auto& playLabel = Label(UINode(scene, "Label", play.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0}),
                          "STOP", 48, cream, Alignment::MiddleCenter);
  playLabel.SetBold(true);
  playLabel.SetEffect(UI::Text::Effect::Shadow, {0.23f, 0.16f, 0.25f, 0.5f}, {2, -3});

  GameObject& toggleObject = UINode(scene, "SoundToggle", p, {0, 1}, {0, 1}, {0, 1}, {60, -400}, {300, 72});
  // The toggle's own object has no image, so the hit area lets a press anywhere in its 300 by 72
  // rectangle count, including on the label.
  toggleObject.AddComponent<UI::HitArea>();
  auto& toggle = toggleObject.AddComponent<UI::Toggle>();
  GameObject& box = UINode(scene, "Box", toggleObject.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {64, 64});
  auto& boxImage = box.AddComponent<UI::Image>(Sprite::Create(Disc()));
  boxImage.SetColor(Color::FromHex("#E8C89A"));
  toggle.SetTargetGraphic(&boxImage);
  GameObject& check =
      UINode(scene, "Check", box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
  auto& checkImage = check.AddComponent<UI::Image>(Sprite::Create(Disc()));
  checkImage.SetColor(Color::FromHex("#7BC950"));
  checkImage.raycastTarget = false;
  toggle.SetGraphic(&checkImage);
  // The label starts 84 from the left, 20 past the 64-wide box, and the same 84 is taken off its
  // width so that it ends at the toggle's right edge.
  auto& soundLabel =
      Label(UINode(scene, "Label", toggleObject.transform(), {0, 0}, {1, 1}, {0, 0.5f}, {84, 0}, {-84, 0}), "Sound on",
            40, ink, Alignment::MiddleLeft);
  // The callback is stored in the toggle and runs much later, so it holds a Ref and checks it
  // instead of keeping the address of a label that may be gone.
  Ref<UI::Text> soundRef(&soundLabel);
  toggle.onValueChanged.Subscribe([soundRef](bool on) {
    if (UI::Text* t = soundRef.Get()) t->SetText(on ? "Sound on" : "Sound off");
  });

  // Right: a radial gauge and a bar, both filled by an animation, and the aim arrow on its own machine.
  GameObject& gauge = UINode(scene, "Gauge", p, {1, 1}, {1, 1}, {1, 1}, {-380, -250}, {170, 170});
  auto& gaugeBack = gauge.AddComponent<UI::Image>(Sprite::Create(Disc()));
  gaugeBack.SetColor({0.23f, 0.16f, 0.25f, 0.15f});
  GameObject& fill = UINode(scene, "Fill", gauge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& fillImage = fill.AddComponent<UI::Image>(Sprite::Create(Disc()));
  fillImage.SetColor(Color::FromHex("#FFC83D"));
  // The coloured disc covers the faint one exactly, and only its filled sector is drawn, starting
  // from the top; the back disc shows the part still empty.
  fillImage.SetType(UI::Image::Type::Filled);
  fillImage.SetFillOrigin(UI::Image::RadialTop);
  auto& percent = Label(UINode(scene, "Percent", gauge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "0%",
                        40, ink, Alignment::MiddleCenter);
  percent.SetBold(true);
  gauge.AddComponent<FillReadout>(fillImage, percent);

  // The gauge ends 420 below the panel's top (250 + 170), so the bar at 436 leaves a gap of 16.
  GameObject& bar = UINode(scene, "Bar", p, {1, 1}, {1, 1}, {1, 1}, {-60, -436}, {470, 32});
  bar.AddComponent<UI::Image>().SetColor({0.23f, 0.16f, 0.25f, 0.15f});
  GameObject& barFill = UINode(scene, "Fill", bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& barImage = barFill.AddComponent<UI::Image>();
  barImage.SetColor(Color::FromHex("#7BC950"));
  barImage.SetType(UI::Image::Type::Filled);
  barImage.SetFillMethod(UI::Image::FillMethod::Horizontal);

  // The fills run on a machine written here, its clip inline: both fill up over 3 s, the bar's colour warms.
  auto fills = Anim::AnimatorController::FromJson(nlohmann::json::parse(R"({
    "states": [{"name": "Fill", "clip": {"loop": true, "length": 3, "curves": [
      {"path": "Gauge/Fill", "property": "fillAmount", "interpolation": "smooth", "keys": [[0, 0], [2.4, 1], [3, 1]]},
      {"path": "Bar/Fill", "property": "fillAmount", "keys": [[0, 0.05], [2.4, 1], [3, 1]]},
      {"path": "Bar/Fill", "property": "color", "keys": [[0, "#7BC950"], [2.4, "#FF8C6B"]]}
    ]}}]})"),
                                                  "showcase-fills", ResourceStore::Shared());
  // The clip's paths start from the object that holds the animator, so it has to sit on the panel,
  // and renaming Gauge, Bar or Fill breaks the link. Both fills reach 1 at 2.4 seconds and hold
  // there until the loop restarts at 3. The bar's initial green equals its first colour key.
  panel.AddComponent<Anim::Animator>(fills);

  // The pivot is at the middle of the left end, so a rotation swings the arrow about its tail
  // instead of its centre.
  GameObject& arrowPivot = UINode(scene, "ShotArrow", p, {1, 1}, {1, 1}, {0, 0.5f}, {-300, -390}, {200, 22});
  auto& arrowImage = arrowPivot.AddComponent<UI::Image>();
  arrowImage.SetColor(orange);
  arrowImage.raycastTarget = false;
  auto& arrow = arrowPivot.AddComponent<Anim::Animator>();
  arrow.LoadController("anim/arrow.controller");

  Ref<Anim::Animator> arrowRef(&arrow);
  Ref<UI::Text> playRef(&playLabel);
  button.onClick.Subscribe([arrowRef, playRef] {
    Anim::Animator* a = arrowRef.Get();
    UI::Text* t = playRef.Get();
    if (!a || !t) return;
    // The state is read from the animator's own parameter instead of a separate flag, so the two
    // can't disagree. The label names what the next press does: a running arrow gets speed 0 and
    // the text PLAY.
    bool running = a->GetFloat("ShotArrowSpeed") > 0;
    a->SetFloat("ShotArrowSpeed", running ? 0.0f : 1.0f);
    t->SetText(running ? "PLAY" : "STOP");
  });

  // Bottom of the panel: a masked scroll view of badges laid out in a row; drag it sideways.
  GameObject& view = UINode(scene, "Scroll", p, {0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-100, 112});
  view.AddComponent<UI::Image>().SetColor({0.23f, 0.16f, 0.25f, 0.08f});
  view.AddComponent<UI::RectMask>();
  auto& scroll = view.AddComponent<UI::ScrollRect>();
  scroll.vertical = false;
  // The width is computed by hand to fit the row: 14 badges of 96, 13 gaps of 20 and 40 of padding
  // make 1344 + 260 + 40 = 1644, the same as 14 * 116 + 20. A change to the badge count, size or
  // spacing must be carried over here.
  GameObject& content =
      UINode(scene, "Content", view.transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {14 * 116 + 20, 0});
  auto& row = content.AddComponent<UI::HorizontalLayoutGroup>();
  row.padding = {20, 20, 10, 10};
  row.spacing = 20;
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  row.childAlignment = Alignment::MiddleLeft;
  scroll.SetContent(&UI::RectTransform::Of(content));
  const char* badgeColors[] = {"#FF8C6B", "#FFC83D", "#7BC950", "#4FC3E8", "#9B6BB5", "#F2727F", "#FF9F43"};
  for (int i = 0; i < 14; ++i) {
    GameObject& badge = UINode(scene, "Badge", content.transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {96, 92});
    // Seven colours serve fourteen badges, so the sequence repeats once: badge 10 has i = 9 and
    // takes the colour at index 2. The divisor must match the length of the colour list.
    badge.AddComponent<UI::Image>(Sprite::Create(Disc())).SetColor(Color::FromHex(badgeColors[i % 7]));
    badge.AddComponent<UI::Button>();
    Label(UINode(scene, "Number", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
          std::to_string(i + 1), 44, cream, Alignment::MiddleCenter)
        .SetEffect(UI::Text::Effect::Outline, ink, {2, 2});
  }
}

} // namespace

// Sorting orders decide what covers what: sky at -100, then sun, clouds, earth, fairway and pond
// up to -5, trees at 0, flag 2, dust 8, trail 11, ball 12, confetti 15 and sparkles 20. A new
// piece needs a number that fits this stack, whatever the order it is created in.
void BuildShowcaseScene(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  // Half the view's height, so y runs from -5 to 5; the sky mesh reaches 5.5 both ways and covers
  // it with a margin.
  camera.orthographicSize = 5.0f;
  camera.backgroundColor = Color::FromHex("#FFD6A5");

  MeshObject(scene, "Sky", Sky(), nullptr, -100, nullptr);

  auto& sun = SpriteObject(scene, "Sun", "art/world/sun", {1.55f, 0.9f, 0}, 1.3f, -90);
  sun.gameObject().AddComponent<Pulse>(0.05f, 1.6f, false);
  const struct {
    float x, y, scale, speed;
  } clouds[] = {{-1.6f, 1.7f, 0.9f, 0.25f}, {1.9f, -0.3f, 0.6f, 0.4f}, {-0.4f, -1.2f, 0.45f, 0.55f}};
  for (const auto& c : clouds) {
    auto& cloud = SpriteObject(scene, "Cloud", "art/world/cloud", {c.x, c.y, 0}, c.scale, -80);
    cloud.gameObject().AddComponent<Drift>(c.speed);
  }

  // The planet: an earth disc, a grass band with a repeating texture, and a pond whose waves scroll.
  GameObject& planet = scene.CreateObject("Planet");
  planet.transform().SetPosition({PlanetCentre.x, PlanetCentre.y, 0});
  // The inner radius is 0, so the band closes into a wedge from the centre. It ends at 7.65 while
  // the fairway starts at 6.8, and the overlap leaves no gap between them.
  auto earth = Band("Earth", 0.0f, PlanetRadius - 0.35f, -60, 60, 96, 1.0f, Color::FromHex("#8C4F2B"),
                    Color::FromHex("#C97B4A"));
  MeshObject(scene, "Earth", earth, nullptr, -20, &planet.transform());
  auto grassTexture = Texture::Load("art/world/grass_tile");
  // The fairway's u runs far past 1, so the texture has to repeat along the arc.
  grassTexture->wrapMode = Texture::WrapMode::Repeat;
  auto grass = Material::Create("Fairway", grassTexture);
  MeshObject(scene, "Fairway",
             Band("Fairway", PlanetRadius - 1.2f, PlanetRadius, -60, 60, 96, 1.0f, Color::White(), Color::White()),
             grass, -10, &planet.transform());
  auto waterTexture = Texture::Load("art/world/water_tile");
  waterTexture->wrapMode = Texture::WrapMode::Repeat;
  auto water = Material::Create("Water", waterTexture, Color(1, 1, 1, 0.92f));
  // The pond is centred at 2 degrees and 9 wide, so it spans -2.5 to 6.5, under the ball's flight
  // from 13 to -12. The same material goes to the scroller, which moves the waves by 0.35 of the
  // texture a second.
  GameObject& pond = MeshObject(scene, "Pond", Basin(2.0f, 9.0f, 0.6f), water, -5, &planet.transform());
  pond.AddComponent<ScrollMaterial>(water, Vec2{0.35f, 0.0f});

  // The pivot near the foot of the image is set slightly below the surface, and each tree is
  // turned by its own angle, so it stands straight out from the curved ground.
  const struct { float angle, scale; } trees[] = {{17.0f, 0.55f}, {20.0f, 0.4f}, {-17.0f, 0.45f}, {-20.0f, 0.6f}};
  for (const auto& t : trees) {
    auto& tree =
        SpriteObject(scene, "Tree", "art/world/tree", SurfacePoint(t.angle, -0.08f), t.scale, 0, {0.5f, 0.02f});
    tree.transform().SetLocalRotationZ(t.angle);
  }
  // The flag stands at -12 degrees, where the ball lands. Its pivot is near the image's lower
  // left, so the sway turns about that point and the foot stays in place.
  auto& flag = SpriteObject(scene, "Flag", "art/world/flag", SurfacePoint(-12, -0.05f), 0.5f, 2, {0.19f, 0.02f});
  flag.transform().SetLocalRotationZ(-12.0f);
  flag.gameObject().AddComponent<Pulse>(3.0f, 2.2f, true);

  // Sparkles around the hole: a circle emitter in world space at a steady rate.
  GameObject& sparkles = scene.CreateObject("Sparkles");
  sparkles.transform().SetPosition(SurfacePoint(-12.5f, 0.8f));
  auto& sp = sparkles.AddComponent<ParticleSystem>();
  sp.main.startLifetime = {0.8f, 1.6f};
  sp.main.startSpeed = {0.2f, 0.6f};
  sp.main.startSize = {0.12f, 0.3f};
  sp.main.startRotation = {0, 90};
  sp.main.startColor = ColorRange(Color::FromHex("#FFF6E5"), Color::FromHex("#FFC83D"));
  sp.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  // With lifetimes averaging 1.2 seconds, a rate of 14 keeps about 17 sparkles alive at once.
  sp.emission.rateOverTime = 14;
  sp.shape.shape = ParticleSystem::ShapeType::Circle;
  sp.shape.radius = 0.9f;
  sp.sizeOverLifetime.enabled = true;
  // Each sparkle grows from a fifth of its size to full size at 30% of its life, then shrinks to
  // nothing, so none vanishes abruptly.
  sp.sizeOverLifetime.size.SetKeys({{0, 0.2f}, {0.3f, 1}, {1, 0}});
  sp.sharedMaterial = Material::Create("Sparkle", Texture::Load("art/fx/sparkle"));
  sp.sortingOrder = 20;
  // A fixed seed makes the random choices repeat from run to run, which keeps screenshots
  // comparable. The other two emitters do the same with their own seeds.
  sp.useAutoRandomSeed = false;
  sp.randomSeed = 7;

  // Confetti fountain from the left tee: a cone with gravity and colour over life.
  GameObject& fountain = scene.CreateObject("Confetti");
  // At -5 degrees the fountain is just right of the pond's edge at -2.5. The object is turned by
  // the same angle so that the cone points away from the planet.
  fountain.transform().SetPosition(SurfacePoint(-5, 0.05f));
  fountain.transform().SetLocalRotationZ(-5);
  auto& cf = fountain.AddComponent<ParticleSystem>();
  cf.main.startLifetime = {1.6f, 2.2f};
  cf.main.startSpeed = {3.0f, 4.2f};
  cf.main.startSize = {0.1f, 0.2f};
  cf.main.gravityModifier = 0.35f;
  cf.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  cf.main.startColor = ColorRange::FromGradient([] {
    Gradient g;
    g.SetKeys({{0, Color::FromHex("#FF8C6B")},
               {0.33f, Color::FromHex("#FFC83D")},
               {0.66f, Color::FromHex("#7EC8E3")},
               {1, Color::FromHex("#9B6BB5")}},
              {{0, 1}, {1, 1}});
    return g;
  }());
  cf.emission.rateOverTime = 30;
  cf.shape.shape = ParticleSystem::ShapeType::Cone;
  cf.shape.angle = 18;
  cf.shape.radius = 0.15f;
  cf.colorOverLifetime.enabled = true;
  // White keys leave the starting colour as it is; only alpha changes, staying full for three
  // quarters of the life and then fading to 0.
  cf.colorOverLifetime.color.SetKeys({{0, Color::White()}, {1, Color::White()}}, {{0, 1}, {0.75f, 1}, {1, 0}});
  cf.rotationOverLifetime.enabled = true;
  cf.rotationOverLifetime.angularVelocity = {-180, 180};
  cf.sharedMaterial = Material::Create("Confetti", Texture::White());
  cf.sortingOrder = 15;
  cf.useAutoRandomSeed = false;
  cf.randomSeed = 3;

  // The ball, its trail and the dust of each strike.
  GameObject& dustObject = scene.CreateObject("StrikeDust");
  dustObject.transform().SetPosition(SurfacePoint(13, 0.05f));
  dustObject.transform().SetLocalRotationZ(13);
  auto& dust = dustObject.AddComponent<ParticleSystem>();
  // The system neither loops nor starts by itself, so dust appears only when Drive calls Play. Its
  // duration of 0.2 is far below the 2.6 seconds between strikes, so one run is over before the
  // next begins.
  dust.main.loop = false;
  dust.main.duration = 0.2f;
  dust.main.playOnAwake = false;
  dust.main.startLifetime = {1.6f, 2.6f};
  dust.main.startSpeed = {0.8f, 2.2f};
  dust.main.startSize = {0.18f, 0.4f};
  dust.main.startColor = ColorRange(Color::FromHex("#FFF6E5"), Color::FromHex("#F4D58D"));
  dust.main.gravityModifier = 0.1f;
  // Simulated in world space, so particles already in the air don't follow the emitter.
  dust.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  dust.emission.rateOverTime = 0;
  // The steady rate is 0, so all the dust comes from this burst of 18 at the moment of the strike.
  dust.emission.bursts = {{0.0f, 18, 1, 0.01f, 1.0f}};
  dust.shape.shape = ParticleSystem::ShapeType::Cone;
  dust.shape.angle = 70;
  dust.shape.radius = 0.3f;
  dust.colorOverLifetime.enabled = true;
  dust.colorOverLifetime.color.SetKeys({{0, Color::White()}, {1, Color::White()}}, {{0, 1}, {0.6f, 0.8f}, {1, 0}});
  dust.sizeOverLifetime.enabled = true;
  dust.sizeOverLifetime.size = FloatCurve::Linear(0.6f, 1.4f);
  dust.sortingOrder = 8;
  dust.useAutoRandomSeed = false;
  dust.randomSeed = 11;

  GameObject& ball = scene.CreateObject("Ball");
  // The same 13 degrees and 0.16 lift as the start of Drive's path, and the dust emitter uses 13
  // as well. Moving the tee means changing all three places.
  ball.transform().SetPosition(SurfacePoint(13, 0.16f));
  ball.transform().SetLocalScale({0.32f, 0.32f, 1});
  auto& ballSprite = ball.AddComponent<SpriteRenderer>(Sprite::Load("art/world/ball"));
  ballSprite.sortingOrder = 12;
  auto& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 0.55f;
  trail.minVertexDistance = 0.05f;
  // The trail starts about as wide as the ball's scale of 0.32 and tapers to a point, and its
  // order of 11 puts it just behind the ball.
  trail.SetWidths(0.34f, 0.0f);
  trail.colorGradient.SetKeys({{0, Color::FromHex("#FFFFFF")}, {1, Color::FromHex("#FF8C6B")}}, {{0, 0.95f}, {1, 0}});
  trail.sortingOrder = 11;
  // Added last because it needs the dust and the trail to exist already.
  ball.AddComponent<Drive>(dust, trail);

  BuildInterface(scene);
}

} // namespace Quillo

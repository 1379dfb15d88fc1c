/*
 * Builds a still backdrop of three coloured quads and stands up to eleven golfers on it in two
 * rows, each with its own ball. A SwingLoop on each golfer then drives it from Update, with a
 * start time that depends on its place, so the swings run as a wave instead of all together. An
 * aim arrow is added last, because it is anchored to one of the balls.
 */
#include "previews/GolferPreviewScene.h"

#include "data/GameAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Golfer.h"
#include "gameplay/GolferRig.h"

#include <vector>

namespace {

using namespace Engine;

// Swings every few seconds, starting `offset` seconds in: the drive, then the perfect drive, then a putt.
class SwingLoop final : public Component {
public:
  SwingLoop(Golfer& golfer, float offset) : m_golfer(golfer), m_next(offset) {}
  void Update() override {
    m_clock += app().time().deltaTime();
    if (m_clock < m_next) return;
    // Counted from the planned time and not from the clock, so late frames do not add up to a
    // drift. With an offset of 0.5 the drive is due at 0.5, the perfect drive at 3.5, the putt at
    // 6.5 and the next drive at 9.5.
    m_next += 3.0f;
    switch (m_turn++ % 3) {
    case 0:
      m_golfer.PlayShootAnimation();
      break;
    case 1:
      m_golfer.PlayPerfectShootAnimation();
      break;
    default:
      m_golfer.PlayPuttAnimation();
      break;
    }
  }

private:
  Golfer& m_golfer;
  float m_clock = 0, m_next;
  int m_turn = 0;
};

Render::MeshPtr Quad(const char* name, float x0, float y0, float x1, float y1, Color top, Color bottom) {
  auto mesh = std::make_shared<Render::Mesh>(name);
  mesh->vertices = {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}};
  mesh->colors = {bottom, bottom, top, top};
  // Corners 0 and 3 are the shared diagonal, and both triangles wind counter-clockwise; the
  // colours above follow the same corner order, bottom pair first.
  mesh->triangles = {0, 1, 3, 0, 3, 2};
  mesh->RecalculateBounds();
  return mesh;
}

void MeshObject(Scene& scene, const char* name, Render::MeshPtr mesh, int order) {
  GameObject& go = scene.CreateObject(name);
  go.AddComponent<Render::MeshFilter>().sharedMesh = std::move(mesh);
  go.AddComponent<Render::MeshRenderer>().sortingOrder = order;
}

} // namespace

void BuildGolferPreviewScene(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 1.6f, -10});
  auto& camera = cam.AddComponent<Render::Camera>();
  camera.orthographicSize = 3.4f;
  camera.backgroundColor = Color::FromHex("#FFD6A5");
  MeshObject(scene, "Sky", Quad("Sky", -4, 0, 4, 6, Color::FromHex("#7EC8E3"), Color::FromHex("#FFD6A5")), -100);
  MeshObject(scene, "Fairway", Quad("Fairway", -4, -0.25f, 4, 0, Color::FromHex("#8FD85F"), Color::FromHex("#7BC950")),
             -10);
  MeshObject(scene, "Earth", Quad("Earth", -4, -2, 4, -0.25f, Color::FromHex("#C97B4A"), Color::FromHex("#8C4F2B")),
             -20);

  const Quillo::GameAssets assets = Quillo::GameAssets::Load();
  // These point into `assets`, so they hold only while it lives and its lists stay unchanged. The
  // order of filling decides who stands in front, and golfers after the eleventh are not built.
  std::vector<const Quillo::GolferData*> golfers;
  for (const auto& g : assets.golfers)
    golfers.push_back(&g);
  for (const auto& g : assets.premiumGolfers)
    golfers.push_back(&g);
  golfers.push_back(&assets.instagramGolfer);

  Transform* arrowAnchor = nullptr;
  // Two rows: the first five golfers in front, the next six behind and smaller.
  for (std::size_t i = 0; i < golfers.size() && i < 11; ++i) {
    const bool front = i < 5;
    const float scale = front ? 1.0f : 0.55f;
    // The front row runs from -1.65 to -1.65 + 0.78 * 4 = 1.47, the back row from -1.62 to -1.62 +
    // 0.6 * 5 = 1.38.
    const float x = front ? -1.65f + 0.78f * static_cast<float>(i) : -1.62f + 0.6f * static_cast<float>(i - 5);
    const float y = front ? 0.0f : 2.0f;
    GameObject& spot = scene.CreateObject("Spot", nullptr);
    spot.transform().SetPosition({x, y, 0});
    // The scale sits on the parent, so golfer and ball shrink together and the tee offset needs no
    // correction in the back row.
    spot.transform().SetLocalScale({scale, scale, 1});
    GameObject& golfer = GolferRig::Build(scene, &spot.transform(), *golfers[i]);
    GameObject& ball = scene.CreateObject("Ball", &spot.transform());
    ball.transform().SetLocalPosition({GolferRig::TeeBall.x, GolferRig::TeeBall.y, -0.1f});
    ball.AddComponent<Render::SpriteRenderer>(Render::Sprite::Load("art/world/ball", 640.0f)).sortingOrder = 50;
    // The loop is put on the golfer's own object, next to the Golfer it keeps a reference to. The
    // third golfer, i = 2, first swings at 0.5 + 0.6 = 1.1 seconds.
    golfer.AddComponent<SwingLoop>(*golfer.GetComponent<Golfer>(), 0.5f + 0.3f * static_cast<float>(i));
    if (i == 2) arrowAnchor = &ball.transform();
  }
  // The aim arrow at the last front golfer's ball.
  AimArrow& arrow = AimArrow::Build(scene);
  arrow.m_anchor = arrowAnchor;
}

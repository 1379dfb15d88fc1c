/*
 * Builds a scene around one loaded planet, with the camera hung from a pivot at the planet's
 * centre so that turning the pivot moves the view along the surface. Environment variables choose
 * the planet, angle and zoom, each with a fallback. A small component then feeds the same fixed
 * angle to the planet's background layers every frame.
 */
#include "previews/PlanetPreviewScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "world/PlanetLoader.h"
#include "world/PlanetManager.h"

#include <cstdlib>
#include <string>

namespace {

// An unset variable and one set to nothing both give the fallback.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// The whole text must be a number: "7.5" is taken, while "7x" stops the parse at the x and gives
// the fallback.
float EnvNumber(const char* name, float fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  float f = std::strtof(v, &end);
  return end && *end == '\0' ? f : fallback;
}

// Keeps the background layers turned to the view, as the game does every frame.
class PreviewParalax final : public Engine::Component {
public:
  PreviewParalax(PlanetManager& planet, float angle) : m_planet(planet), m_angle(angle) {}
  void LateUpdate() override { m_planet.UpdateParalax(m_angle); }

private:
  // Held as a plain reference, so the planet must live as long as this component updates.
  PlanetManager& m_planet;
  float m_angle;
};

} // namespace

void BuildPlanetPreviewScene(Engine::Scene& scene) {
  const std::string path = Env("QUILLO_PLANET", "planets/meadow_hard");
  const float angle = EnvNumber("QUILLO_PLANET_ANGLE", -2.0f);
  const float zoom = EnvNumber("QUILLO_PLANET_ZOOM", 7.0f);

  PlanetManager& planet = PlanetLoader::Load(scene, nullptr, path);
  planet.PlaceDecorations();
  const Engine::Vec3 centre = planet.transform().position();
  const float R = planet.endRadius();

  Engine::GameObject& pivot = scene.CreateObject("CameraPivot");
  pivot.transform().SetPosition(centre);
  pivot.transform().SetLocalRotationZ(angle);
  Engine::GameObject& cam = scene.CreateObject("Main Camera", &pivot.transform());
  cam.SetTag("MainCamera");
  // The camera sits above the surface by 0.45 of the half height. With zoom 7 the ground under it
  // is 3.15 below the middle of the view, leaving 3.85 units of planet beneath.
  cam.transform().SetLocalPosition({0, R + zoom * 0.45f, -10});
  auto& camera = cam.AddComponent<Engine::Render::Camera>();
  camera.orthographicSize = zoom;
  camera.backgroundColor = planet.m_materials.sky ? Engine::Color::FromHex("#7ec8e3") : Engine::Color::Black();
  pivot.AddComponent<PreviewParalax>(planet, angle);

  // A ball on the tee, for scale.
  Engine::GameObject& ball = scene.CreateObject("Ball", &planet.transform());
  ball.transform().SetLocalPosition({0, R + 0.1f, -0.1f});
  auto& sprite =
      ball.AddComponent<Engine::Render::SpriteRenderer>(Engine::Render::Sprite::Load("art/world/ball", 320.0f));
  sprite.sortingOrder = 50;
}

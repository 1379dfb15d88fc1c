#pragma once
// "PlanetPreview": one planet with its decorations, looked at from the tee the way the game's camera does,
// for a person to judge the planet's looks (headless with --screenshot). QUILLO_PLANET picks the planet
// ("planets/lagoon_easy"), QUILLO_PLANET_ANGLE the game angle to look at and QUILLO_PLANET_ZOOM the half
// height of the view in world units.
namespace Engine {
class Scene;
}

void BuildPlanetPreviewScene(Engine::Scene& scene);

#pragma once
// "Showcase": one screen that shows every presentation piece at work, for a person to look at (and for
// screenshots): a sky and a small planet made of generated meshes, a scrolling water material, sprites,
// a ball flying with its trail, particles and gently animated scenery. The lower two thirds are the world; the
// top third is kept free for the interface controls.
namespace Engine {
class Scene;
}

namespace Quillo {
void BuildShowcaseScene(Engine::Scene& scene);
}

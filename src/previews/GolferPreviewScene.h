#pragma once
// "GolferPreview": the catalogue's golfers side by side on a strip of fairway, each swinging in turn a little
// after its neighbour, so one picture shows the looks and the phases of the swing (for a person to look at
// and for screenshots: --scene GolferPreview --frames N --screenshot FILE).
namespace Engine {
class Scene;
}

void BuildGolferPreviewScene(Engine::Scene& scene);

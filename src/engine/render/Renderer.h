#pragma once
// What every drawn thing in the world has in common: a material, a sorting layer and an order in that layer.
// Drawing order is sorting layer, then order in layer, then distance from the camera (farther first), then
// the order renderers were enabled. Subclasses emit triangles through a RenderContext.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace Engine::Render {

class RenderContext;

// Named sorting layers, back to front. "Default" always exists; unknown names sort as "Default" (logged once).
namespace SortingLayers {
void Define(const std::vector<std::string>& backToFront);
int ValueOf(const std::string& name);
const std::vector<std::string>& Names();
} // namespace SortingLayers

class Renderer : public Component {
public:
  ~Renderer() override;

  MaterialPtr sharedMaterial;
  int sortingOrder = 0;
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(const std::string& name);
  int sortingLayerValue() const { return m_sortingLayerValue; }

  // Enabled renderers of the current application (any camera).
  static std::vector<Renderer*> All();
  static void All(std::vector<Renderer*>& out); // the same, into `out` (cleared first), keeping its memory

  // Appends this renderer's triangles for one camera.
  virtual void Draw(RenderContext& context) = 0;

  void OnEnable() override;
  void OnDisable() override;

private:
  void Unregister();
  static void CompactRegistry();

protected:
  // Texture and colour of the shared material (white when none).
  Color MaterialColor() const { return sharedMaterial ? sharedMaterial->color : Color::White(); }
  bool MaterialGrey() const { return sharedMaterial && sharedMaterial->greyscale; }

private:
  std::string m_sortingLayerName = "Default";
  int m_sortingLayerValue = 0;
  std::size_t m_registryIndex = static_cast<std::size_t>(-1); // in the list of enabled renderers, or none
};

} // namespace Engine::Render

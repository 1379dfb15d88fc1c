#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <unordered_set>

namespace Engine::Render {
namespace {

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

void Unregister(Renderer* r) {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), r), v.end());
}

} // namespace

namespace SortingLayers {

void Define(const std::vector<std::string>& backToFront) {
  std::vector<std::string> names = backToFront;
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  LayerNames() = std::move(names);
}

int ValueOf(const std::string& name) {
  const auto& names = LayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  static std::unordered_set<std::string> reported;
  if (reported.insert(name).second) Log::Warn("render", "unknown sorting layer \"{}\": drawn as \"Default\"", name);
  return ValueOf("Default");
}

const std::vector<std::string>& Names() { return LayerNames(); }

} // namespace SortingLayers

Renderer::~Renderer() { Unregister(this); }

void Renderer::SetSortingLayerName(const std::string& name) {
  m_sortingLayerName = name;
  m_sortingLayerValue = SortingLayers::ValueOf(name);
}

void Renderer::OnEnable() {
  // Re-read the layer: the list of layers may have been defined after this renderer was made.
  m_sortingLayerValue = SortingLayers::ValueOf(m_sortingLayerName);
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Renderer::OnDisable() { Unregister(this); }

std::vector<Renderer*> Renderer::All() {
  std::vector<Renderer*> out;
  Application* app = Application::Current();
  for (Renderer* r : Registry())
    if (&r->app() == app && r->isActiveAndEnabled()) out.push_back(r);
  return out;
}

} // namespace Engine::Render

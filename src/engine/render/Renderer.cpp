#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <unordered_set>

namespace Engine::Render {
namespace {

// Enabled renderers in the order they were enabled. A renderer that goes leaves a hole, filled in by the next
// compaction, so enabling and disabling thousands of them (a planet's grass) stays linear.
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
std::size_t& Holes() {
  static std::size_t holes = 0;
  return holes;
}

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

} // namespace

void Renderer::Unregister() {
  auto& v = Registry();
  if (m_registryIndex < v.size() && v[m_registryIndex] == this) {
    v[m_registryIndex] = nullptr;
    ++Holes();
  }
  m_registryIndex = static_cast<std::size_t>(-1);
}

void Renderer::CompactRegistry() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i]->m_registryIndex = i;
  Holes() = 0;
}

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

Renderer::~Renderer() { Unregister(); }

void Renderer::SetSortingLayerName(const std::string& name) {
  m_sortingLayerName = name;
  m_sortingLayerValue = SortingLayers::ValueOf(name);
}

void Renderer::OnEnable() {
  // Re-read the layer: the list of layers may have been defined after this renderer was made.
  m_sortingLayerValue = SortingLayers::ValueOf(m_sortingLayerName);
  if (m_registryIndex != static_cast<std::size_t>(-1)) return;
  if (Holes() > 64 && Holes() > Registry().size() / 2) CompactRegistry();
  m_registryIndex = Registry().size();
  Registry().push_back(this);
}

void Renderer::OnDisable() { Unregister(); }

std::vector<Renderer*> Renderer::All() {
  std::vector<Renderer*> out;
  All(out);
  return out;
}

void Renderer::All(std::vector<Renderer*>& out) {
  out.clear();
  Application* app = Application::Current();
  if (Holes() > 0) CompactRegistry();
  for (Renderer* r : Registry())
    if (&r->app() == app && r->isActiveAndEnabled()) out.push_back(r);
}

} // namespace Engine::Render

/*
 * Builds shared materials and looks up their named float properties; a name that was never set
 * gives the caller's fallback and adds no entry.
 */
#include "engine/render/Material.h"

namespace Engine::Render {

std::shared_ptr<Material> Material::Create(std::string name, TexturePtr texture, Color color) {
  auto m = std::make_shared<Material>(std::move(name));
  m->mainTexture = std::move(texture);
  m->color = color;
  return m;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = m_floats.find(property);
  return it == m_floats.end() ? fallback : it->second;
}

} // namespace Engine::Render

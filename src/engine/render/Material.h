#pragma once
// A look shared by many renderers: change the material and every sprite, mesh or trail using it changes with
// it (the day-time looks swap textures and colours this way). The texture offset scrolls UVs (moving water,
// drifting clouds); the grey flag draws textures' grey copies.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace Engine::Render {

class Material final {
public:
  static std::shared_ptr<Material> Create(std::string name = "Material", TexturePtr texture = nullptr,
                                          Color color = Color::White());
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;
  TexturePtr mainTexture;       // meshes and trails draw it; sprites bring their own texture
  Color color = Color::White(); // multiplies vertex and renderer colours
  Vec2 mainTextureOffset{0, 0}; // added to UVs after scaling
  Vec2 mainTextureScale{1, 1};  // tiling
  bool greyscale = false;       // draw the grey copies of textures

  void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }

  // An independent copy (a renderer that needs its own look).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
  std::map<std::string, float> m_floats;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine::Render

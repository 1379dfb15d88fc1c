#pragma once
// A ribbon left behind a moving object (the ball's trail). Points are dropped in world space as the object
// moves at least minVertexDistance, and each lives `time` seconds of game time, so a longer time draws a
// longer trail. Width and colour are given over the trail's length, 0 at the object and 1 at the tail.
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine::Render {

class TrailRenderer final : public Renderer {
public:
  float time = 5.0f;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  float widthMultiplier = 1.0f;
  FloatCurve widthCurve{1.0f};
  Gradient colorGradient;

  void SetWidths(float start, float end) {
    widthMultiplier = 1.0f;
    widthCurve = FloatCurve::Linear(start, end);
  }
  // Forgets every point: the trail starts again from where the object is.
  void Clear() { m_points.clear(); }
  int positionCount() const { return static_cast<int>(m_points.size()); }
  Vec3 GetPosition(int index) const { return m_points.at(static_cast<std::size_t>(index)).position; }

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(RenderContext& context) override;

private:
  void Age();
  struct Point {
    Vec3 position;
    double born;
  };
  std::vector<Point> m_points; // oldest first; kept in one block so a flight's points reuse its memory
  std::vector<Vec3> m_positions;
  std::vector<Color> m_colors;
  std::vector<Vec2> m_uvs;
  std::vector<int> m_indices;
  std::vector<Vec3> m_path;   // head to tail, rebuilt each frame drawn
  std::vector<float> m_along; // distance along the path to each of its points
};

} // namespace Engine::Render

#pragma once
// A picture in the UI: a sprite (or a flat colour without one) drawn over the object's rectangle.
//   Simple  - the sprite stretched over the rectangle (or fitted inside it with preserveAspect).
//   Sliced  - nine-slice: the corners keep their size, edges stretch one way, the centre both ways, so one
//             small rounded panel sprite makes buttons and popups of any size. `border` is in sprite pixels
//             (left, bottom, right, top); borders larger than the rectangle shrink in proportion.
//   Filled  - only part of the sprite shows: `fillAmount` (0..1) of it, from `fillOrigin`, horizontally,
//             vertically or as a clock hand sweeping 360 degrees (gauges, timers, progress bars).
// One sprite pixel is one canvas unit; SetNativeSize sizes the rectangle to the sprite.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <string>

namespace Engine::UI {

class Image : public Graphic, public ILayoutSource {
public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
  // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  Image() = default;
  explicit Image(Render::Sprite sprite) : m_sprite(std::move(sprite)) {}

  const Render::Sprite& sprite() const { return m_sprite; }
  void SetSprite(Render::Sprite sprite);
  // By resource path ("art/ui/button"); missing art shows the placeholder (and is logged once).
  void SetSprite(const std::string& resourcePath);

  Type type() const { return m_type; }
  void SetType(Type t) { Change(m_type, t); }
  FillMethod fillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { Change(m_fillMethod, m); }
  int fillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int o) { Change(m_fillOrigin, o); }
  bool fillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool cw) { Change(m_fillClockwise, cw); }
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float f) { Change(m_fillAmount, Clamp01(f)); }
  bool preserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool on) { Change(m_preserveAspect, on); }
  bool fillCenter() const { return m_fillCenter; }
  void SetFillCenter(bool on) { Change(m_fillCenter, on); }
  Vec4 border() const { return m_border; }
  void SetBorder(Vec4 leftBottomRightTop) { Change(m_border, leftBottomRightTop); }

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  float LayoutPreferredSize(Axis axis) const override;

protected:
  void PopulateMesh(UIMesh& mesh, const Rect& rect) override;

private:
  template <typename T> void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
  }
  Rect AspectFitted(const Rect& rect) const;
  void Simple(UIMeshPart& part, const Rect& rect) const;
  void Sliced(UIMeshPart& part, const Rect& rect) const;
  void Filled(UIMeshPart& part, const Rect& rect) const;

  Render::Sprite m_sprite;
  Type m_type = Type::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
  float m_fillAmount = 1;
  bool m_preserveAspect = false;
  bool m_fillCenter = true;
  Vec4 m_border{0, 0, 0, 0};
};

} // namespace Engine::UI

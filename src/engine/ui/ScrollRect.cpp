/*
 * Moves a content rectangle behind a viewport by dragging, inertia, an elastic pull at the edges
 * and timed snaps. Limits are worked out in the viewport's local space: ComputeBounds measures
 * both boxes and CalculateOffset says how far a planned move must be corrected. The drag handlers
 * place the content directly, while LateUpdate runs a snap or, with no drag active, the spring and
 * inertia. Both share m_velocity, which LateUpdate measures during a drag and spends after
 * release. At its end LateUpdate compares positions and raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace Engine::UI {
namespace {

// A critically damped spring toward `target` (the smoothing used by game cameras): reaches it in about
// `smoothTime` seconds without overshooting. `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps a smoothing time of zero from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never pass the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// `target`'s rectangle as an axis-aligned box in `space`'s local coordinates.
Rect BoundsIn(const RectTransform& target, const RectTransform& space) {
  // Fetched before the matrix below, because this call syncs the target's ancestors, and a space
  // above the target is then up to date too.
  std::array<Vec3, 4> corners = target.GetWorldCorners();
  Mat4 toSpace = space.transform().worldToLocalMatrix();
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& c : corners) {
    Vec2 p(toSpace * Vec4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

float EaseOutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}

} // namespace

RectTransform& ScrollRect::viewport() const {
  // Without a viewport of its own the scroll view clips against its own rectangle's bounds.
  if (RectTransform* v = m_viewport.Get()) return *v;
  return RectTransform::Of(gameObject());
}

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretch < 0 ? -1.0f : 1.0f;
  // Grows ever more slowly and stays below viewSize. An overstretch of 100 in a view of 500 gives
  // 1 - 1 / 1.11, about 0.099, so roughly 50 units.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
  Bounds b;
  const RectTransform& view = viewport();
  b.view = view.rect();
  RectTransform* c = m_content.Get();
  if (!c) {
    // Equal boxes mean nothing is hidden, so callers need no separate case for missing content.
    b.content = b.view;
    return b;
  }
  Rect r = BoundsIn(*c, view);
  // Content smaller than the view is treated as view-sized, placed by its pivot, so it rests where its pivot
  // says (top of the view for a top-pivoted list) instead of anywhere inside.
  Vec2 size = r.size(), centre = r.center(), viewSize = b.view.size();
  Vec2 pivot = c->pivot();
  for (int i = 0; i < 2; ++i) {
    // With a view of 400, content of 300 and pivot 1, the centre drops by 50 and the size becomes
    // 400: the top edge stays put and the added 100 hangs below it.
    float excess = viewSize[i] - size[i];
    if (excess > 0) {
      centre[i] -= excess * (pivot[i] - 0.5f);
      size[i] = viewSize[i];
    }
  }
  b.content = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
  return b;
}

// Returns what to add to delta so that no gap opens between content and view. For a view from 0 to
// 400 and content from -100 to 500, a delta of 150 would put the lower edge at 50, so the result
// is -50. One correction per axis is enough because ComputeBounds makes the content at least as
// large as the view.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted || !m_content) return offset;
  Bounds b = ComputeBounds();
  bool axisOn[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axisOn[i]) continue;
    float min = b.content.min()[i] + delta[i];
    float max = b.content.max()[i] + delta[i];
    if (min > b.view.min()[i] + 0.001f)
      offset[i] = b.view.min()[i] - min;
    else if (max < b.view.max()[i] - 0.001f)
      offset[i] = b.view.max()[i] - max;
  }
  return offset;
}

Vec2 ScrollRect::ContentPosition() const {
  RectTransform* c = m_content.Get();
  return c ? c->anchoredPosition() : Vec2{0, 0};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = m_content.Get();
  if (!c) return;
  // A locked axis keeps its current value, whatever the caller computed for it.
  Vec2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->SetAnchoredPosition(p);
}

void ScrollRect::StopMovement() {
  m_velocity = {0, 0};
  m_snapping = false;
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b = ComputeBounds();
  Vec2 out{0, 0};
  for (int i = 0; i < 2; ++i) {
    // 0 shows the left or lower end and 1 the right or upper end. With the view from 0 to 400 and
    // content from -150 to 450, 200 units are hidden and the result is 0.75. When nothing is
    // hidden the ratio is undefined, so only 0 or 1 comes back.
    float hidden = b.content.size()[i] - b.view.size()[i];
    if (hidden <= 0.001f)
      out[i] = b.view.min()[i] > b.content.min()[i] ? 1.0f : 0.0f;
    else
      out[i] = (b.view.min()[i] - b.content.min()[i]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Axis axis, float value) {
  RectTransform* c = m_content.Get();
  if (!c) return;
  int i = static_cast<int>(axis);
  Bounds b = ComputeBounds();
  float hidden = b.content.size()[i] - b.view.size()[i];
  // The inverse of normalizedPosition: 0.75 with 200 hidden puts the content's lower edge 150
  // below the view's. The value is not clamped, so numbers outside 0 to 1 move the content past
  // its edge.
  float wantMin = b.view.min()[i] - value * hidden;
  Vec2 p = c->anchoredPosition();
  p[i] += wantMin - b.content.min()[i];
  // A negligible change is dropped and leaves the velocity alone; a real jump cancels it on this
  // axis.
  if (std::abs(p[i] - c->anchoredPosition()[i]) > 0.0001f) {
    c->SetAnchoredPosition(p);
    m_velocity[i] = 0;
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(Axis::Horizontal, p.x);
  SetNormalizedPosition(Axis::Vertical, p.y);
}

// The move that would bring the child to the middle of the view, ignoring the content's edges;
// callers limit it themselves.
Vec2 ScrollRect::OffsetToCentre(const RectTransform& child) const {
  Rect childBox = BoundsIn(child, viewport());
  Vec2 delta = viewport().rect().center() - childBox.center();
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  return delta;
}

Vec2 ScrollRect::NormalizedPositionFor(const RectTransform& child) const {
  Bounds b = ComputeBounds();
  Vec2 delta = OffsetToCentre(child);
  Vec2 out = normalizedPosition();
  for (int i = 0; i < 2; ++i) {
    float hidden = b.content.size()[i] - b.view.size()[i];
    // Clamping stands for the content's edges: a child near the end cannot be centred, so the
    // result stops at 0 or 1. An axis with nothing hidden keeps its present value.
    if (hidden > 0.001f) out[i] = Clamp01((b.view.min()[i] - (b.content.min()[i] + delta[i])) / hidden);
  }
  return out;
}

void ScrollRect::SnapTo(const RectTransform& child, float seconds) {
  if (!m_content) return;
  Vec2 from = ContentPosition();
  Vec2 delta = OffsetToCentre(child);
  delta += CalculateOffset(delta); // the content's edges stop the snap
  m_velocity = {0, 0};
  if (seconds <= 0) {
    m_snapping = false;
    SetContentPosition(from + delta);
    return;
  }
  // The end position is fixed now, so the animation does not follow a child that moves while it
  // runs.
  m_snapping = true;
  m_snapFrom = from;
  m_snapTo = from + delta;
  m_snapTime = 0;
  m_snapLength = seconds;
}

RectTransform* ScrollRect::NearestChild() const {
  RectTransform* c = m_content.Get();
  if (!c) return nullptr;
  Vec2 centre = viewport().rect().center();
  RectTransform* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (Transform* t : c->transform().children()) {
    if (!t->gameObject().activeSelf()) continue;
    RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    Vec2 d = BoundsIn(*rt, viewport()).center() - centre;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Squared distance is enough for comparing. On a tie the earlier child wins, as the test below
    // is strict.
    float dist = glm::dot(d, d);
    if (dist < bestDist) {
      bestDist = dist;
      best = rt;
    }
  }
  return best;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // A second finger cannot take over a running drag.
  if (m_dragging || !m_content) return;
  m_dragging = true;
  m_dragFinger = e.pointerId;
  m_snapping = false;
  // From where the finger went down, so the content stays under the finger once the threshold is passed.
  m_pointerStart = viewport().ScreenToLocal(e.pressPosition);
  m_contentStart = ContentPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!m_dragging || e.pointerId != m_dragFinger || !m_content) return;
  Vec2 cursor = viewport().ScreenToLocal(e.position);
  Vec2 position = m_contentStart + (cursor - m_pointerStart);
  // The position is computed afresh from the drag's start, not accumulated, while CalculateOffset
  // expects a move from where the content is now.
  Vec2 offset = CalculateOffset(position - ContentPosition());
  position += offset;
  // The line above put the content exactly at the edge. An offset of -100 in a view of 500 then
  // gives back about 50, so it rests halfway to the finger; other movement types skip this.
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = viewport().rect().size();
    // Pulled past an edge: let it go only part of the way, harder the further it goes.
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) position[i] -= RubberDelta(offset[i], viewSize[i]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // The velocity is left as it is, for LateUpdate to continue from.
  if (e.pointerId != m_dragFinger) return;
  m_dragging = false;
  m_dragFinger = -1;
}

// Clears the drag and any motion, so enabling the component again does not resume them.
void ScrollRect::OnDisable() {
  m_dragging = false;
  m_dragFinger = -1;
  StopMovement();
}

void ScrollRect::LateUpdate() {
  if (!m_content) return;
  float dt = app().time().unscaledDeltaTime();
  // The velocity measurement below divides by dt.
  if (dt <= 0) return;
  Vec2 position = ContentPosition();
  // Takes the starting position as the baseline, so it does not count as movement by itself.
  if (!m_hasPrev) {
    m_prevPosition = position;
    m_hasPrev = true;
  }

  if (m_snapping) {
    m_snapTime += dt;
    // SnapTo starts an animation only for a positive length, so this cannot divide by zero. At t =
    // 1 the easing is exactly 1 and the content lands on m_snapTo.
    float t = Clamp01(m_snapTime / m_snapLength);
    SetContentPosition(m_snapFrom + (m_snapTo - m_snapFrom) * EaseOutCubic(t));
    if (t >= 1) m_snapping = false;
  } else if (!m_dragging) {
    Vec2 offset = CalculateOffset({0, 0});
    // At rest and within the limits there is nothing to do, which spares a still view the work.
    if (offset != Vec2{0, 0} || m_velocity != Vec2{0, 0}) {
      bool axisOn[2] = {horizontal, vertical};
      for (int i = 0; i < 2; ++i) {
        if (!axisOn[i]) {
          m_velocity[i] = 0;
          continue;
        }
        // Past an edge the spring replaces inertia on this axis but starts from the current
        // velocity, so a fling runs on smoothly into the pull back.
        if (movementType == MovementType::Elastic && offset[i] != 0) {
          float speed = m_velocity[i];
          float target = position[i] + offset[i];
          position[i] = SmoothDamp(position[i], target, speed, elasticity, dt);
          if (std::abs(speed) < 1) speed = 0;
          if (std::abs(target - position[i]) < 0.05f) position[i] = target; // settle instead of creeping
          m_velocity[i] = speed;
        } else if (inertia) {
          // decelerationRate is the fraction of speed left after one second, independent of the
          // frame rate: at 0.25, two steps of half a second each halve the speed.
          m_velocity[i] *= std::pow(decelerationRate, dt);
          if (std::abs(m_velocity[i]) < 1) m_velocity[i] = 0;
          position[i] += m_velocity[i] * dt;
        } else {
          m_velocity[i] = 0;
        }
      }
      // Checked again because the offset above was taken before this frame's motion.
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - ContentPosition());
      SetContentPosition(position);
    }
  }

  Vec2 now = ContentPosition();
  if (m_dragging && inertia) {
    // The measured speed is blended in to even out jitter: a frame of 0.02 s moves the velocity
    // 20% of the way. The cap at 1 keeps long frames from overshooting the measurement.
    Vec2 measured = (now - m_prevPosition) / dt;
    m_velocity = m_velocity + (measured - m_velocity) * std::min(1.0f, dt * 10);
  }
  // Comparing positions catches drags, snaps and moves made by other code alike. The baseline is
  // updated before the handlers run, so content they move is seen as a new change next time.
  if (now != m_prevPosition) {
    m_prevPosition = now;
    onValueChanged.Raise(normalizedPosition());
  }
}

} // namespace Engine::UI

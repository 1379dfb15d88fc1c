#include "gameplay/AimArrow.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "feedback/Comfort.h"

#include <algorithm>
#include <cmath>

namespace {

using Engine::GameObject;
using Engine::Vec2;
namespace UI = Engine::UI;

// The ring picture is 512 px across; the fan reaches 210 units from the ball on the reference screen.
constexpr float FanSize = 420;

// The fill starts at the right and runs counter-clockwise, so the rotation sets where the wedge
// begins and the fill amount how far it sweeps: 28 to 34 turns the picture by 28 and fills 6/360
// of it.
UI::Image& FanPiece(Engine::Scene& scene, const char* name, Engine::Transform& parent, float fromDeg, float toDeg,
                    Engine::Color color) {
  GameObject& go = scene.CreateObject(name, &parent);
  auto& rt = UI::RectTransform::Of(go);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({FanSize, FanSize});
  go.transform().SetLocalRotationZ(fromDeg);
  auto& image = go.AddComponent<UI::Image>();
  image.SetSprite("art/ui/aim_ring");
  image.SetType(UI::Image::Type::Filled);
  image.SetFillMethod(UI::Image::FillMethod::Radial360);
  image.SetFillOrigin(UI::Image::RadialRight);
  image.SetFillClockwise(false);
  image.SetFillAmount((toDeg - fromDeg) / 360.0f);
  image.SetColor(color);
  image.raycastTarget = false;
  return image;
}

} // namespace

// Read from the animator parameter, not a flag, so an m_shotArrowSpeed of 0 also counts as not
// swinging.
bool AimArrow::swinging() const { return m_arrowAnimator && m_arrowAnimator->GetFloat(SpeedParameter) != 0; }

void AimArrow::OnEnable() { ResetGame(); }

void AimArrow::ResetGame() {
  // A hide still pending from the last stop would otherwise blank the arrow early in the new game.
  StopRoutine(m_hide);
  SetVisible(true);
  if (m_arrowAnimator) m_arrowAnimator->SetFloat(SpeedParameter, m_shotArrowSpeed);
}

void AimArrow::SetVisible(bool visible) {
  // Build puts this component on the panel above the aim object, so hiding leaves the component
  // itself active.
  if (m_aim) m_aim->gameObject().SetActive(visible);
}

void AimArrow::StopArrow() {
  if (m_arrowAnimator) m_arrowAnimator->SetFloat(SpeedParameter, 0);
  // A second stop restarts the delay; m_hide holds just the latest routine.
  StopRoutine(m_hide);
  m_hide = StartRoutine(HideLater());
}

Engine::Routine AimArrow::HideLater() {
  co_await Engine::WaitForSeconds(m_hideAfterStop);
  SetVisible(false);
}

float AimArrow::GetShotAngle() const {
  if (!m_shotArrow) return 0;
  // The engine keeps the angle as it was set; an arrow dipping under the horizontal would read just below
  // 360 and make a backward drive, so the angle is read in (-180, 180] and kept to the swing's range.
  float a = std::fmod(m_shotArrow->transform().localRotationZ(), 360.0f);
  // Without this, 350 would clamp to 60 instead of becoming -10 and then 0.
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return std::clamp(a, 0.0f, 60.0f);
}

void AimArrow::SetPerfectWindow(float minAngle, float maxAngle) {
  if (!m_perfectBand) return;
  m_perfectBand->transform().SetLocalRotationZ(minAngle);
  // A reversed window gives an empty band, not a negative fill.
  m_perfectBand->SetFillAmount(std::max(0.0f, maxAngle - minAngle) / 360.0f);
}

void AimArrow::LateUpdate() {
  ApplyComfort();
  FollowAnchor();
}

void AimArrow::ApplyComfort() {
  using Quillo::Feedback::Comfort;
  if (m_arrowAnimator) {
    const float current = m_arrowAnimator->GetFloat(SpeedParameter);
    if (current != 0) {
      // A speed written by someone else (a new game, the main panel) is the new base; ours is base x factor.
      if (current != m_writtenSpeed) m_baseSpeed = current;
      const float wanted = m_baseSpeed * Comfort::AimArrowSpeedFactor();
      if (wanted != current) m_arrowAnimator->SetFloat(SpeedParameter, wanted);
      m_writtenSpeed = wanted;
    }
  }
  if (m_perfectBand) {
    const bool safe = Comfort::ColourSafe();
    if (safe != m_colourSafe) {
      m_colourSafe = safe;
      Engine::Color c = Comfort::PerfectBandColor(safe);
      c.a = m_perfectBand->color().a;
      m_perfectBand->SetColor(c);
    }
  }
}

void AimArrow::FollowAnchor() {
  if (!m_anchor || !m_aim) return;
  Engine::Render::Camera* camera = Engine::Render::Camera::main();
  UI::RectTransform* panel = m_aim->parentRectTransform();
  if (!camera || !panel) return;
  const Engine::Vec3 s = camera->WorldToScreenPoint(m_anchor->position() + m_anchorOffset);
  // Screen pixels (y down) to the panel's space (y up), measured from its lower-left corner.
  const Vec2 screenUp{s.x, static_cast<float>(camera->pixelHeight()) - s.y};
  const Engine::UI::Rect r = panel->rect();
  // With r.x at -500, a local x of 0 becomes 500, matching the lower-left anchors Build gives the
  // aim object.
  m_aim->SetAnchoredPosition(panel->ScreenToLocal(screenUp) - Vec2{r.x, r.y});
}

AimArrow& AimArrow::Build(Engine::Scene& scene, Engine::Transform* parent) {
  if (!parent) {
    GameObject& canvas = scene.CreateObject("AimCanvas");
    canvas.AddComponent<UI::Canvas>().sortingOrder = -10;
    parent = &canvas.transform();
  }
  GameObject& panel = scene.CreateObject("AimPanel", parent);
  UI::RectTransform::Of(panel).StretchToParent();

  GameObject& aim = scene.CreateObject("Aim", &panel.transform());
  auto& aimRect = UI::RectTransform::Of(aim);
  aimRect.SetAnchors({0, 0}, {0, 0});
  aimRect.SetPivot({0.5f, 0.5f});
  aimRect.SetSizeDelta({0, 0});
  FanPiece(scene, "Fan", aim.transform(), 0, 60, Engine::Color(1, 1, 1, 0.85f));
  UI::Image& band = FanPiece(scene, "PerfectBand", aim.transform(), 28, 34, Engine::Color::FromHex("#FFC83D"));

  GameObject& arrow = scene.CreateObject("ShotArrow", &aim.transform());
  auto& arrowRect = UI::RectTransform::Of(arrow);
  arrowRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The pivot is the middle of the left edge, so the arrow turns about its tail at the ball.
  arrowRect.SetPivot({0, 0.5f});
  arrowRect.SetSizeDelta({200, 60});
  auto& arrowImage = arrow.AddComponent<UI::Image>();
  arrowImage.SetSprite("art/ui/aim_arrow");
  arrowImage.raycastTarget = false;
  auto& animator = arrow.AddComponent<Engine::Anim::Animator>();
  animator.LoadController(Controller);

  auto& host = panel.AddComponent<AimArrow>();
  host.m_shotArrow = &arrow;
  host.m_arrowAnimator = &animator;
  host.m_aim = &aimRect;
  host.m_perfectBand = &band;
  // Repeated here because a reset before the fields were set would have found them null and
  // started nothing.
  host.ResetGame();
  return host;
}

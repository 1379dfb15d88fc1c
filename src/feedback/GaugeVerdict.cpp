#include "feedback/GaugeVerdict.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AimArrow.h"
#include "gameplay/FeedbackManager.h"

namespace Quillo::Feedback {
namespace {

namespace UI = Engine::UI;
using Engine::GameObject;

// Over the play area, under the main panel and every popup.
constexpr int CanvasOrder = -5;
// The word's place: centred, a little above the middle of the reference screen (1080 x 1920), clear of the
// golfer and the ball in the lower part of the view.
constexpr Engine::Vec2 WordAnchor{0.5f, 0.7f};
// At most this size; a longer word in another language shrinks to fit the holder (which a perfect verdict
// scales by 1.5, so the holder is two thirds of the screen wide).
constexpr int WordSize = 92;
const Engine::Color WordInk{0.231f, 0.165f, 0.247f, 1};

GameObject& Centred(Engine::Scene& scene, const char* name, Engine::Transform& parent, Engine::Vec2 anchor,
                    Engine::Vec2 size) {
  GameObject& go = scene.CreateObject(name, &parent);
  auto& rt = UI::RectTransform::Of(go);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  return go;
}

} // namespace

void BuildGaugeVerdict(Engine::Scene& scene, FeedbackManager& feedback, AimArrow* arrow) {
  GameObject& canvas = scene.CreateObject("GaugeVerdictCanvas");
  canvas.AddComponent<UI::Canvas>().sortingOrder = CanvasOrder;
  GameObject& area = scene.CreateObject("GaugeVerdict", &canvas.transform());
  UI::RectTransform::Of(area).StretchToParent();

  // The sun-burst first, so the word draws over it.
  GameObject& burst = Centred(scene, "GaugeSunBurst", area.transform(), WordAnchor, {560, 560});
  auto& rays = burst.AddComponent<UI::Image>();
  rays.SetSprite("art/ui/main/sunburst");
  rays.SetColor({1, 1, 1, 0.6f});
  rays.raycastTarget = false;

  GameObject& holder = Centred(scene, "GaugeShotText", area.transform(), WordAnchor, {680, 150});
  GameObject& word = scene.CreateObject("GaugeShotWord", &holder.transform());
  UI::RectTransform::Of(word).StretchToParent();
  auto& text = word.AddComponent<UI::Text>("");
  text.SetFontSize(WordSize);
  text.SetBestFit(true, 40, WordSize);
  text.SetBold(true);
  text.SetAlignment(UI::Alignment::MiddleCenter);
  text.SetEffect(UI::Text::Effect::Outline, WordInk, {6, -6});
  text.raycastTarget = false;

  feedback.m_gaugeShotTextContainer = &holder.transform();
  feedback.m_gaugeShotText = &text;
  feedback.m_sunBurstContainer = &burst.transform();

  if (arrow && arrow->m_shotArrow) {
    // The pulse lives on the arrow's panel, beside the arrow (which hides soon after its stop), the same size
    // and turning point, a pale copy of it.
    Engine::Transform& panel = arrow->transform();
    GameObject& pulse = scene.CreateObject("GaugeArrowPulse", &panel);
    auto& prt = UI::RectTransform::Of(pulse);
    prt.SetAnchors({0, 0}, {0, 0});
    prt.SetPivot({0.5f, 0.5f});
    prt.SetSizeDelta({0, 0});
    GameObject& picture = scene.CreateObject("GaugeArrowPulseImage", &pulse.transform());
    auto& irt = UI::RectTransform::Of(picture);
    irt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    irt.SetPivot({0, 0.5f});
    irt.SetSizeDelta({200, 60});
    auto& image = picture.AddComponent<UI::Image>();
    image.SetSprite("art/ui/aim_arrow");
    image.SetColor({1, 1, 1, 0.7f});
    image.raycastTarget = false;
    feedback.m_gaugeArrowFeedbackContainer = &pulse.transform();
    feedback.m_gaugeArrowFeedbackImage = &image;
    feedback.m_gaugeArrow = &arrow->m_shotArrow->transform();
  }
}

} // namespace Quillo::Feedback

#pragma once
// The pictures of the gauge's verdict, made for the feedback manager to play: the word ("PERFECT!", "GREAT!",
// "COOL!") in the upper middle of the screen, a sun-burst turning behind a perfect one, and the arrow's pulse
// (a copy of the aim arrow that swells and fades where the arrow stopped). They sit on a canvas of their own
// above the play area and under the screens, and never catch the pointer.
class AimArrow;
class FeedbackManager;

namespace Engine {
class Scene;
}

namespace Quillo::Feedback {

// Builds the verdict's pictures in `scene` and hands them to `feedback`; the pulse joins the arrow's panel
// when `arrow` is given (without it there is no pulse).
void BuildGaugeVerdict(Engine::Scene& scene, FeedbackManager& feedback, AimArrow* arrow);

} // namespace Quillo::Feedback

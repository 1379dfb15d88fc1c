#pragma once
// The two full-screen overlays that outlive scene loads. Each is one instance, built by the init scene:
//
//   LoadingScreen::Create(scene, config.application.splashScreenDuration);
//   LoadingScreen::ShowSplashScreen();         // the splash picture over everything
//   LoadingScreen::Show("LOADING");            // the loading screen with its turning indicator
//   LoadingScreen::HideSplashScreen();         // fades the splash once it has been up long enough, then hides
//   LoadingScreen::Hide();                     // hides the loading screen (not while the splash shows)
//
//   BlackScreen::Create(scene);
//   BlackScreen::Show(0.3f, [] { ... });       // fades to black; the callback runs once when it is black
//   BlackScreen::Hide(0.3f);                   // fades back and hides itself
//
// The static calls do nothing when the overlay was never created. A second Create returns the first
// instance. Both draw on their own canvases above every scene canvas (the black screen above the loading
// screen) and swallow touches while shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Engine {
class Scene;
}
namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI

namespace Quillo::UI {

class LoadingScreen : public Engine::Component {
public:
  static LoadingScreen* singleton();
  static LoadingScreen& Create(Engine::Scene& scene, float splashScreenDuration = 0);

  static void Show(const std::string& text = "LOADING");
  static void Hide();
  static void ShowSplashScreen();
  static void HideSplashScreen();
  static bool IsShowing();
  static bool IsSplashShowing();

  // Seconds of game time the splash stays up at least.
  float splashScreenDuration = 0;
  Engine::UI::Text* loadingText() const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

private:
  Engine::Ref<Engine::GameObject> m_screen, m_loader;
  Engine::Ref<Engine::UI::Text> m_loadingText;
  Engine::Ref<Engine::UI::Image> m_viewPortFront, m_viewPortBack;
  bool m_splashScreenActivated = false;
  bool m_splashHidePending = false;
  bool m_splashFading = false;
  double m_splashScreenApparitionTime = 0;
};

class BlackScreen : public Engine::Component {
public:
  static BlackScreen* singleton();
  static BlackScreen& Create(Engine::Scene& scene);

  static void Show(float fadeTime, std::function<void()> onShowComplete = {});
  static void Hide(float fadeTime);
  static bool IsShowing();

  void Awake() override;
  void OnDestroy() override;

private:
  Engine::Ref<Engine::UI::Image> m_image;
  std::function<void()> m_onShowComplete;
};

} // namespace Quillo::UI

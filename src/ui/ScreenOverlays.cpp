#include "ui/ScreenOverlays.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CanvasFit.h"

namespace Quillo::UI {

using namespace Engine;
using namespace Engine::Tweening;

namespace {
// Refs: a test's application may go away without its objects being told.
Ref<LoadingScreen> s_loadingRef;
Ref<BlackScreen> s_blackRef;
LoadingScreen* Loading() { return s_loadingRef.Get(); }
BlackScreen* Black() { return s_blackRef.Get(); }

GameObject& FullScreen(Scene& scene, const std::string& name, Transform& parent) {
  GameObject& go = scene.CreateObject(name, &parent);
  Engine::UI::RectTransform::Of(go).StretchToParent();
  return go;
}

GameObject& OverlayCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject& root = scene.CreateObject(name);
  auto& canvas = root.AddComponent<Engine::UI::Canvas>();
  canvas.sortingOrder = sortingOrder;
  root.AddComponent<CanvasFit>(); // whole in a landscape window too
  root.DontDestroyOnLoad();
  return root;
}
} // namespace

// --- loading screen ----------------------------------------------------------------------------------------

LoadingScreen* LoadingScreen::singleton() { return Loading(); }

LoadingScreen& LoadingScreen::Create(Scene& scene, float splashScreenDuration) {
  // When an instance already exists its own duration stands and the one passed here is ignored.
  if (Loading()) return *Loading();
  GameObject& root = OverlayCanvas(scene, "LoadingScreen", 900);
  GameObject& screen = FullScreen(scene, "LoadingScreenPanel", root.transform());
  auto& back = screen.AddComponent<Engine::UI::Image>();
  back.SetSprite("art/ui/loading_background");

  GameObject& loader = scene.CreateObject("LoadingIndicator", &screen.transform());
  auto& loaderRect = Engine::UI::RectTransform::Of(loader);
  loaderRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  loaderRect.SetSizeDelta({160, 160});
  loaderRect.SetAnchoredPosition({0, -80});
  loader.AddComponent<Engine::UI::Image>().SetSprite("art/ui/loader");

  GameObject& textObject = scene.CreateObject("LoadingText", &screen.transform());
  auto& textRect = Engine::UI::RectTransform::Of(textObject);
  textRect.SetAnchors({0, 0.5f}, {1, 0.5f});
  textRect.SetSizeDelta({0, 120});
  textRect.SetAnchoredPosition({0, 100});
  auto& text = textObject.AddComponent<Engine::UI::Text>("LOADING");
  text.SetFontSize(72);
  text.SetBold(true);
  text.SetAlignment(Engine::UI::Alignment::MiddleCenter);
  text.SetColor({0.231f, 0.165f, 0.247f, 1});

  // The splash: a back image under the front picture, both over the loading screen's own parts.
  GameObject& backPort = FullScreen(scene, "SplashBack", screen.transform());
  auto& backImage = backPort.AddComponent<Engine::UI::Image>();
  backImage.SetColor({1.0f, 0.839f, 0.647f, 1});
  GameObject& frontPort = FullScreen(scene, "SplashScreen", screen.transform());
  auto& frontImage = frontPort.AddComponent<Engine::UI::Image>();
  frontImage.SetPreserveAspect(true);

  auto& self = root.AddComponent<LoadingScreen>();
  self.splashScreenDuration = splashScreenDuration;
  self.m_screen = &screen;
  self.m_loader = &loader;
  self.m_loadingText = &text;
  self.m_viewPortBack = &backImage;
  self.m_viewPortFront = &frontImage;
  // The splash pair is switched off separately from the panel, so a plain Show brings up the
  // background, indicator and text without the splash.
  backPort.SetActive(false);
  frontPort.SetActive(false);
  screen.SetActive(false); // hidden until asked for
  return self;
}

void LoadingScreen::Awake() {
  // A duplicate destroys its whole object and returns before touching the Ref, so the first
  // instance stays the one the static calls reach.
  if (Loading() && Loading() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  s_loadingRef = this;
}

void LoadingScreen::OnDestroy() {
  // Without this check the end of a duplicate would clear the Ref of the instance still in use.
  if (Loading() == this) s_loadingRef.Reset();
}

Engine::UI::Text* LoadingScreen::loadingText() const { return m_loadingText.Get(); }

void LoadingScreen::Show(const std::string& text) {
  if (!Loading()) return;
  if (auto* screen = Loading()->m_screen.Get()) screen->SetActive(true);
  // The text is replaced even while the splash covers it, so it is ready when the splash goes.
  if (auto* t = Loading()->m_loadingText.Get()) t->SetText(text);
}

void LoadingScreen::Hide() {
  // A Hide during the splash is dropped, not queued; the end of the splash fade makes its own
  // call.
  if (!Loading() || Loading()->m_splashScreenActivated) return;
  if (auto* screen = Loading()->m_screen.Get()) screen->SetActive(false);
}

void LoadingScreen::ShowSplashScreen() {
  if (!Loading()) return;
  LoadingScreen& self = *Loading();
  auto* front = self.m_viewPortFront.Get();
  auto* back = self.m_viewPortBack.Get();
  if (!front || !back) return;
  // A fade left from an earlier splash would go on lowering the alpha that is set back to 1 below.
  Tween::KillByTarget(front);
  front->SetSprite("art/ui/splash");
  front->SetAlpha(1);
  // Each call restarts the minimum time and, with the flags below, cancels a hide already asked
  // for.
  self.m_splashScreenApparitionTime = self.app().time().time();
  front->gameObject().SetActive(true);
  back->gameObject().SetActive(true);
  if (auto* screen = self.m_screen.Get()) screen->SetActive(true);
  if (auto* loader = self.m_loader.Get()) loader->SetActive(false);
  self.m_splashScreenActivated = true;
  self.m_splashHidePending = false;
  self.m_splashFading = false;
}

void LoadingScreen::HideSplashScreen() {
  if (!Loading() || !Loading()->m_splashScreenActivated) return;
  // Update does the fading, so this may be called straight after ShowSplashScreen without cutting
  // the minimum time short.
  Loading()->m_splashHidePending = true;
}

bool LoadingScreen::IsShowing() { return Loading() && Loading()->m_screen && Loading()->m_screen->activeInHierarchy(); }
bool LoadingScreen::IsSplashShowing() { return Loading() && Loading()->m_splashScreenActivated; }

void LoadingScreen::Update() {
  if (auto* loader = m_loader.Get(); loader && loader->activeInHierarchy()) {
    // Unscaled time keeps the indicator turning while game time is slowed or stopped; a frame of
    // 1/60 s turns it by 5.
    Transform& t = loader->transform();
    t.SetLocalRotationZ(t.localRotationZ() - 300.0f * app().time().unscaledDeltaTime());
  }
  if (!m_splashHidePending || m_splashFading) return;
  // With a duration of 1, a splash shown at time 2.0 starts fading in the first update at 3.0 or
  // later, and only if the hide was requested.
  if (app().time().time() - m_splashScreenApparitionTime < splashScreenDuration) return;
  // Raised before the tween exists, so the following frames return early instead of starting a
  // fade each.
  m_splashFading = true;
  Engine::UI::Image* front = m_viewPortFront.Get();
  if (!front) return;
  Tween::To(
      front, [front] { return front->alpha(); }, [front](float a) { front->SetAlpha(a); }, 0.0f, 0.2f)
      .SetEase(Ease::OutQuad)
      .OnComplete([this] {
        if (auto* f = m_viewPortFront.Get()) f->gameObject().SetActive(false);
        if (auto* b = m_viewPortBack.Get()) b->gameObject().SetActive(false);
        if (auto* loader = m_loader.Get()) loader->SetActive(true);
        // This must be cleared before the Hide below, which returns at once while it is set. That
        // Hide also takes down a loading screen requested during the splash, so a caller who wants
        // it afterwards has to call Show again.
        m_splashScreenActivated = false;
        m_splashHidePending = false;
        m_splashFading = false;
        Hide();
      });
}

// --- black screen ------------------------------------------------------------------------------------------

BlackScreen* BlackScreen::singleton() { return Black(); }

BlackScreen& BlackScreen::Create(Scene& scene) {
  if (Black()) return *Black();
  GameObject& root = OverlayCanvas(scene, "BlackScreen", 950);
  GameObject& imageObject = FullScreen(scene, "BlackScreenImage", root.transform());
  auto& image = imageObject.AddComponent<Engine::UI::Image>();
  image.SetColor({0, 0, 0, 0});
  // Starts clear and inactive, so it covers nothing until the first Show.
  imageObject.SetActive(false);
  auto& self = root.AddComponent<BlackScreen>();
  self.m_image = &image;
  return self;
}

void BlackScreen::Awake() {
  // Same rule as the loading screen: the first instance keeps the Ref and a later one removes
  // itself.
  if (Black() && Black() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  s_blackRef = this;
}

void BlackScreen::OnDestroy() {
  if (Black() == this) s_blackRef.Reset();
}

void BlackScreen::Show(float fadeTime, std::function<void()> onShowComplete) {
  if (!Black()) return;
  Engine::UI::Image* image = Black()->m_image.Get();
  if (!image) return;
  // A call without a callback keeps the one already waiting, and a call with one replaces it.
  // Show(0.3f, f) followed by Show(0.3f) before black still runs f, once.
  if (onShowComplete) Black()->m_onShowComplete = std::move(onShowComplete);
  // The new fade starts from the current alpha, so calling this halfway through a Hide darkens
  // again without a jump.
  Tween::KillByTarget(image);
  image->gameObject().SetActive(true);
  BlackScreen* self = Black();
  Tween::To(
      image, [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, 1.0f, fadeTime)
      .SetUpdate(true)
      .OnComplete([self] {
        // The callback is moved out and the member emptied before it runs, so it can call Show
        // with a new callback without having that one wiped here.
        std::function<void()> done = std::move(self->m_onShowComplete);
        self->m_onShowComplete = nullptr;
        if (done) done();
      });
}

void BlackScreen::Hide(float fadeTime) {
  if (!Black()) return;
  Engine::UI::Image* image = Black()->m_image.Get();
  if (!image) return;
  // Stops a Show still in progress, which would otherwise pull the alpha the other way.
  Tween::KillByTarget(image);
  Tween::To(
      image, [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, 0.0f, fadeTime)
      .SetUpdate(true)
      .OnComplete([image] { image->gameObject().SetActive(false); });
}

bool BlackScreen::IsShowing() {
  // The image is active from the start of the fade in to the end of the fade out, so this is true
  // during both, not just at full black.
  return Black() && Black()->m_image && Black()->m_image->gameObject().activeInHierarchy();
}

} // namespace Quillo::UI

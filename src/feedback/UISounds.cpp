#include "feedback/UISounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"

namespace Quillo::Feedback {

UISounds* UISounds::singleton = nullptr;

void UISounds::Start() {
  // The first instance to start stays. A later one destroys its whole game object, including the
  // child objects that hold its sources.
  if (singleton && singleton != this) {
    Engine::Log::Debug("feedback", "a second interface sound player removes itself");
    Engine::GameObject::Destroy(&gameObject());
    return;
  }
  singleton = this;
}

void UISounds::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not clear the pointer to the
  // instance still in use.
  if (singleton == this) singleton = nullptr;
}

// Takes a pointer to a member instead of a source, so callers can name the field without an
// instance; it is resolved after the singleton is known to exist. A source that was not set is
// skipped.
void UISounds::Play(Engine::Audio::AudioSource* UISounds::*source) {
  if (!singleton) return;
  if (Engine::Audio::AudioSource* s = singleton->*source) s->Play();
}

void UISounds::PlayClickSound() { Play(&UISounds::m_clicSound); }
void UISounds::PlayCoinGainSound() { Play(&UISounds::m_coinGainSound); }
void UISounds::PlayEndGameSound() { Play(&UISounds::m_endGameSound); }
void UISounds::PlayJaugePerfectSound() { Play(&UISounds::m_jaugePerfectSound); }
void UISounds::PlayJaugeNonPerfectSound() { Play(&UISounds::m_jaugeNonPerfectSound); }
void UISounds::PlayCongratulationSound() { Play(&UISounds::m_congratulationSound); }
void UISounds::PlayJackpotSound() { Play(&UISounds::m_jackpotSound); }
void UISounds::PlayWheelSound() { Play(&UISounds::m_wheelSound); }
void UISounds::PlayUnlockSound() { Play(&UISounds::m_unlockSound); }

void UISounds::PlayBirdSound(int birdType) {
  if (!singleton || !singleton->m_birdSound) return;
  Engine::Audio::AudioSource& s = *singleton->m_birdSound;
  switch (birdType) {
  case 1:
    s.clip = singleton->m_birdyClip;
    break;
  case 2:
    s.clip = singleton->m_eagleClip;
    break;
  case 3:
    s.clip = singleton->m_albatrosClip;
    break;
  default:
    break;
  }
  const std::int64_t frame = singleton->app().time().frameCount();
  if (birdType >= 1 && birdType <= 3 && frame == singleton->m_birdFrame && birdType == singleton->m_birdType) return;
  singleton->m_birdFrame = frame;
  singleton->m_birdType = birdType;
  s.Play();
}

// Puts each source on its own child object under `parent`, so it belongs to the parent's
// hierarchy. A null clip leaves the source empty for the caller to fill, as the music and the hole
// jingle do. The returned pointer does not own the source.
Engine::Audio::AudioSource* UISounds::AddSource(Engine::GameObject& parent, const char* name, const char* clip,
                                                float volume) {
  Engine::GameObject& o = parent.scene().CreateObject(name, &parent.transform());
  auto& source = o.AddComponent<Engine::Audio::AudioSource>();
  if (clip) source.clip = Engine::Audio::AudioClip::Load(clip);
  source.volume = volume;
  return &source;
}

UISounds& UISounds::Build(Engine::GameObject& object) {
  auto& ui = object.AddComponent<UISounds>();
  ui.m_clicSound = AddSource(object, "Click", "audio/click", 0.6f);
  ui.m_coinGainSound = AddSource(object, "CoinGain", "audio/coin", 0.8f);
  ui.m_endGameSound = AddSource(object, "EndGame", "audio/end_game", 0.7f);
  ui.m_jaugePerfectSound = AddSource(object, "GaugePerfect", "audio/gauge_perfect", 0.8f);
  ui.m_jaugeNonPerfectSound = AddSource(object, "GaugePlain", "audio/gauge_plain", 0.7f);
  ui.m_congratulationSound = AddSource(object, "Congratulation", "audio/congratulation", 0.8f);
  ui.m_birdyClip = Engine::Audio::AudioClip::Load("audio/birdie");
  ui.m_eagleClip = Engine::Audio::AudioClip::Load("audio/eagle");
  ui.m_albatrosClip = Engine::Audio::AudioClip::Load("audio/albatros");
  ui.m_birdSound = AddSource(object, "HoleJingle", nullptr, 0.9f);
  // Gives the jingle source a starting clip, so a first call with a value outside 1..3 still has
  // one to play.
  ui.m_birdSound->clip = ui.m_birdyClip;
  ui.m_jackpotSound = AddSource(object, "Jackpot", "audio/jackpot", 0.8f);
  ui.m_wheelSound = AddSource(object, "WheelTick", "audio/wheel_tick", 0.6f);
  ui.m_unlockSound = AddSource(object, "Unlock", "audio/unlock", 0.8f);
  return ui;
}

} // namespace Quillo::Feedback

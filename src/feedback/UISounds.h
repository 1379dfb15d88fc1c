#pragma once
// The interface's sounds, reached class-wide so any panel or button plays one without a reference: the click,
// coins, the end-of-game sting, the aim arrow's stop (perfect or not), the congratulation for rewards and
// unlocks, the hole-score jingle, the jackpot and gift-wheel sounds. Every operation does nothing until an
// instance has reached its first frame; the first instance stays the one for the life of the process (a
// second one removes its own object), and one that is destroyed is forgotten so a call never reaches it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace Engine::Audio {
class AudioSource;
}

namespace Quillo::Feedback {

class UISounds final : public Engine::Component {
public:
  static UISounds* singleton;

  Engine::Audio::AudioSource* m_clicSound = nullptr;
  Engine::Audio::AudioSource* m_coinGainSound = nullptr;
  Engine::Audio::AudioSource* m_endGameSound = nullptr;
  Engine::Audio::AudioSource* m_jaugePerfectSound = nullptr;
  Engine::Audio::AudioSource* m_jaugeNonPerfectSound = nullptr;
  Engine::Audio::AudioSource* m_congratulationSound = nullptr;
  Engine::Audio::AudioSource* m_birdSound = nullptr;
  Engine::Audio::AudioClipPtr m_birdyClip, m_eagleClip, m_albatrosClip;
  // Beyond the interface's usual set: the jackpot's spin, the gift wheel's tick and a new golfer or world.
  Engine::Audio::AudioSource* m_jackpotSound = nullptr;
  Engine::Audio::AudioSource* m_wheelSound = nullptr;
  Engine::Audio::AudioSource* m_unlockSound = nullptr;

  static void PlayClickSound();
  static void PlayCoinGainSound();
  static void PlayEndGameSound();
  static void PlayJaugePerfectSound();
  static void PlayJaugeNonPerfectSound();
  static void PlayCongratulationSound();
  // `birdType` is a hole score: 1 Birdie, 2 Eagle, 3 Albatros pick their jingle; any other value replays the
  // jingle last set. A hole is sung once: the game's sounds and the game panel both answer the landing, and a
  // second call in the same frame with the same score is the same hole.
  static void PlayBirdSound(int birdType);
  static void PlayJackpotSound();
  static void PlayWheelSound();
  static void PlayUnlockSound();
  // The button hook's short name.
  static void Click() { PlayClickSound(); }

  void Start() override;
  void OnDestroy() override;

  // Builds an instance with every source loaded from the synthesised clips under `parent`'s scene object.
  static UISounds& Build(Engine::GameObject& object);
  // A child object of `parent` with an audio source playing `clip` (none when null) at `volume`; the game's
  // sound manager builds its sources the same way.
  static Engine::Audio::AudioSource* AddSource(Engine::GameObject& parent, const char* name, const char* clip,
                                               float volume);

private:
  static void Play(Engine::Audio::AudioSource* UISounds::*source);
  std::int64_t m_birdFrame = -1;
  int m_birdType = 0;
};

} // namespace Quillo::Feedback

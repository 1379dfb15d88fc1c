#pragma once
// The game's own sounds that belong to no single gameplay object: the swing's woosh, the ball settling in
// sand, the hole-score jingle when a hole is scored, and each world's looping music with its fades (in at the
// start of a world, out as the orbit shot leaves). Volumes follow the player's settings through the mixer's
// "Music" and "Sfx" groups; the music source is the one the game manager fades.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine::Audio {
class AudioSource;
}
#include "gameplay/GameManager.h"

namespace Quillo::Feedback {

class SoundManager final : public Engine::Component {
public:
  static constexpr float MusicVolume = 0.2f;
  static constexpr float MusicFadeIn = 1.0f;
  static constexpr int WorldMusicCount = 4;

  Engine::Audio::AudioSource* m_musicSource = nullptr;
  Engine::Audio::AudioSource* m_wooshSource = nullptr;
  Engine::Audio::AudioSource* m_sandSource = nullptr;
  Quillo::GameManager* m_gameManager = nullptr; // its hole scores play the jingle

  // The world's piece from its start, faded in to MusicVolume. The same world again keeps playing.
  void PlayWorldMusic(int worldId);
  void PlaySand();
  int currentWorldMusic() const { return m_world; }

  // Builds the sources from the synthesised clips on `object`.
  static SoundManager& Build(Engine::GameObject& object);

  void Start() override;
  void OnDestroy() override;

private:
  int m_world = -1;
  Engine::EventHandle m_woosh = 0, m_hole = 0;
  Engine::Ref<Quillo::GameManager> m_holeSource;
};

} // namespace Quillo::Feedback

/*
 * Connects game events to sounds and runs the world music. Build creates the sources but leaves
 * m_gameManager unset; it has to be assigned before Start for the hole jingle to be subscribed.
 * OnDestroy leaves both events again.
 */
#include "feedback/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "feedback/UISounds.h"
#include "gameplay/GameManager.h"
#include "gameplay/Golfer.h"

#include <string>

namespace Quillo::Feedback {

void SoundManager::Start() {
  m_woosh = Golfer::onStartWoosh().Subscribe([this] {
    if (m_wooshSource) m_wooshSource->Play();
  });
  m_holeSource = m_gameManager;
  if (m_gameManager)
    m_hole = m_gameManager->onHoleLanding.Subscribe(
        [](GameManager::HoleScores score) { UISounds::PlayBirdSound(static_cast<int>(score)); });
}

void SoundManager::OnDestroy() {
  // The handler captures `this`, so it must leave the event before the component goes, or a later
  // swing would call into a destroyed object.
  Golfer::onStartWoosh().Unsubscribe(m_woosh);
  // The game manager may already be gone with the scene; the handle then has nothing to leave.
  if (GameManager* gm = m_holeSource.Get(); gm && m_hole) gm->onHoleLanding.Unsubscribe(m_hole);
  m_woosh = m_hole = 0;
}

void SoundManager::PlayWorldMusic(int worldId) {
  if (!m_musicSource) return;
  // The second modulo handles negative ids: 5 gives piece 1, and -1 gives 3.
  const int piece = ((worldId % WorldMusicCount) + WorldMusicCount) % WorldMusicCount;
  if (piece == m_world && m_musicSource->isPlaying()) {
    // The piece is not restarted, but its volume may have been faded down, so it is brought back
    // up.
    Engine::Tweening::Tween::To(m_musicSource, m_musicSource->volume, MusicVolume, MusicFadeIn);
    return;
  }
  m_world = piece;
  m_musicSource->clip = Engine::Audio::AudioClip::Load("audio/music_world" + std::to_string(piece));
  m_musicSource->loop = true;
  // Silenced before Play, so the fade starts from nothing and the piece does not begin at its old
  // volume.
  m_musicSource->volume = 0;
  m_musicSource->Play();
  Engine::Tweening::Tween::To(m_musicSource, m_musicSource->volume, MusicVolume, MusicFadeIn);
}

void SoundManager::PlaySand() {
  if (m_sandSource) m_sandSource->Play();
}

SoundManager& SoundManager::Build(Engine::GameObject& object) {
  auto& sm = object.AddComponent<SoundManager>();
  // Created without a clip; PlayWorldMusic loads the piece when a world asks for it.
  sm.m_musicSource = UISounds::AddSource(object, "Music", nullptr, 0);
  sm.m_musicSource->outputAudioMixerGroup = Engine::Audio::OutputGroup::Music;
  sm.m_wooshSource = UISounds::AddSource(object, "Woosh", "audio/woosh", 0.7f);
  sm.m_sandSource = UISounds::AddSource(object, "Sand", "audio/sand", 0.8f);
  return sm;
}

} // namespace Quillo::Feedback

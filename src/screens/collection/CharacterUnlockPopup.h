#pragma once
// Presents a golfer a distance goal has just unlocked: a strip of the golfers still locked at scene start
// slides sideways and stops on the new one, which comes out of its locked silhouette and starts to sway,
// while "New golfer!" pops in letter by letter. The player takes the new golfer or keeps the current one.
// The back key cannot close the popup before the slide has ended.
#include "screens/collection/CollectionWidgets.h"
#include "ui/UIPanel.h"

#include <map>
#include <string>

namespace Engine {
class Scene;
class Transform;
class GameObject;
} // namespace Engine
namespace Engine::UI {
class Text;
}
namespace Quillo::UI {
class PushButton;
}
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

class CharacterUnlockPopup final : public Quillo::UI::AClosablePopup {
public:
  static CharacterUnlockPopup& Build(Engine::Scene& scene, Engine::Transform& parent,
                                     Quillo::Screens::IMainScene& main);
  // Once at scene start: one preview per golfer not yet unlocked.
  void Init();
  // Right after opening: presents `golferId` (a frame later). An id without a preview (-1 when none was left,
  // or a golfer unlocked before the scene started) slides nothing; the buttons still work.
  void AnimateSlide(int golferId);
  bool IsClosable() const override { return m_isAnimationComplete; }
  void ChooseGolfer();
  void KeepGolfer();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool HasPreview(int golferId) const { return m_characterPreview.count(golferId) > 0; }
  int presented() const { return m_characterUnlocked; }
  bool animationComplete() const { return m_isAnimationComplete; }
  std::string wordShown() const;
  float stripX() const;

private:
  void StartSlide();
  void Reveal();

  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::Scene* m_scene = nullptr;
  Engine::GameObject* m_characterPreviewContainer = nullptr;
  struct Preview {
    Engine::GameObject* holder = nullptr;
    CollectionWidgets::Picture picture;
  };
  std::map<int, Preview> m_characterPreview; // by golfer id
  Engine::UI::Text* m_word = nullptr;
  std::string m_wordFull;
  float m_wordTime = -1;
  Engine::GameObject* m_unlockedParticles = nullptr;
  Quillo::UI::PushButton *m_chooseGolfer = nullptr, *m_keepGolfer = nullptr;
  int m_characterUnlocked = -1;
  int m_pending = -2; // the id AnimateSlide asked for, presented on the next frame (-2: none)
  bool m_isAnimationComplete = false;
  bool m_initialised = false;
};

} // namespace Quillo::Scene::MainScene::UI

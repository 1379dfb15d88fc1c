/*
 * Assembles a golfer from catalogue data as a tree of bones with tinted pictures hung on them.
 * Build creates the root, the scaled rig and then each bone with its pictures, parents before
 * children, and last adds the animator and the Golfer component that drives it. BuildFor picks the
 * body by prefab name, while the look supplies colours, hat and accessory. RegisterPrefabs wraps
 * Build in one prefab per named golfer, so figures are made on demand.
 */
#include "gameplay/GolferRig.h"

#include "data/GameAssets.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Golfer.h"

#include <set>

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// The pictures are drawn at 200 pixels per unit of the golfer's design.
constexpr float PixelsPerUnit = 200.0f;

// Where each joint sits in its picture (normalised, y up), so bones turn the pictures about the right point.
constexpr Vec2 HeadPivot{0.5f, 0.05f};   // 80 x 80, the neck at (40, 76)
// The pixel positions count down from the top while pivots count up, so y is 1 - 62/64 = 0.031 and
// x is 40/80 = 0.5.
constexpr Vec2 TorsoPivot{0.5f, 0.031f}; // 80 x 64, the hips at (40, 62)
constexpr Vec2 ArmsPivot{0.5f, 0.9f};    // 80 x 80, the shoulders' middle at (40, 8)
// 12/40 = 0.3 and 1 - 6/80 = 0.925: the pivot is the grip, so turning the bone swings the club
// from the hands.
constexpr Vec2 ClubPivot{0.3f, 0.925f};  // 40 x 80, the hands at (12, 6)
constexpr Vec2 LegsPivot{0.5f, 0.952f};  // 80 x 84, the hips at (40, 4)
constexpr Vec2 ShoesPivot{0.5f, 0.2f};   // 100 x 20, the soles at y 16
constexpr Vec2 Centre{0.5f, 0.5f};

// Bones, in design units.
constexpr Vec3 HipsAt{0, 0.40f, 0};
// Each offset is from the parent bone. The neck stands at 0.40 + 0.255 = 0.655 design units, about
// 0.85 in the world after Scale; the hands, with the arms unturned, at 0.40 + 0.24 - 0.28 = 0.36.
constexpr Vec3 HeadAt{0, 0.255f, 0};
constexpr Vec3 ArmsAt{0, 0.24f, 0};
constexpr Vec3 ClubAt{0, -0.28f, 0};
constexpr float ClubAddress = 8.0f; // degrees: the club rests behind the ball

// Drawing order inside the figure.
// The head draws over the arms and the club: at the top of the swing and at its finish the arms pass under
// the chin and the club lies behind the head.
enum Layer : int {
  // The position in this list is added to BaseOrder, so the shadow draws at 20 and the hat
  // accessory at 36. A new entry shifts all those after it and must keep the last one below the
  // ball.
  ShadowLayer,
  HairBackLayer,
  LegsSkinLayer,
  LegsLayer,
  ShoesLayer,
  TorsoLayer,
  TorsoAccessoryLayer,
  ClubLayer,
  ArmsSkinLayer,
  SleevesLayer,
  GloveLayer,
  FaceLayer,
  HairLayer,
  BeardLayer,
  HeadAccessoryLayer,
  HatLayer,
  HatAccessoryLayer,
};

// The characters drawn with their own build; the rest wear the standard one.
struct Build {
  const char* hair = "hair_short";
  // Null means there is no separate picture behind the head.
  const char* hairBack = nullptr;
  const char* torso = "torso";
  const char* legs = "legs_trousers";
  bool bareLegs = false;
  bool beard = false;
  bool glove = true;
};

// The match is on the exact prefab name; any other name, an empty one included, gets the defaults
// above.
Build BuildFor(const std::string& prefab) {
  Build b;
  if (prefab == "Golfer_BirdieBea") {
    b.hair = "hair_bob_front";
    b.hairBack = "hair_ponytail_back";
    b.torso = "torso_slim";
    b.legs = "legs_skirt";
    b.bareLegs = true;
  } else if (prefab == "Golfer_CaptainChip") {
    b.torso = "torso_round";
    b.beard = true;
    b.glove = false;
  }
  return b;
}

// The name becomes part of the path by which the animations find the bone, so it has to agree with
// the path constants in GolferRig.
GameObject& Bone(Engine::Scene& scene, const char* name, Engine::Transform& parent, Vec3 at) {
  GameObject& go = scene.CreateObject(name, &parent);
  go.transform().SetLocalPosition(at);
  return go;
}

void Picture(Engine::Scene& scene, const char* name, Engine::Transform& bone, const std::string& art, Vec2 pivot,
             int layer, Color tint = Color::White()) {
  // The picture stays at the bone's origin, and its pivot alone decides which point of the drawing
  // lies on the joint.
  GameObject& go = scene.CreateObject(name, &bone);
  auto& sprite = go.AddComponent<Engine::Render::SpriteRenderer>(
      Engine::Render::Sprite::Load("art/golfer/" + art, PixelsPerUnit, pivot));
  sprite.color = tint;
  sprite.sortingOrder = GolferRig::BaseOrder + layer;
}

// Each name here needs a matching "hat_" picture. Checking the style against this list first turns
// a misspelt one into a warning rather than a request for a picture by that name.
const std::set<std::string>& KnownHats() {
  static const std::set<std::string> hats{"cap", "visor", "beanie", "bucket", "headband", "crown", "helmet"};
  return hats;
}

} // namespace

GameObject& GolferRig::Build(Engine::Scene& scene, Engine::Transform* parent, const Quillo::GolferData& golfer) {
  const Quillo::GolferLook& look = golfer.look;
  // The leading :: is needed: inside this method a plain Build means the member function, not the
  // struct.
  const ::Build build = BuildFor(golfer.prefab);
  GameObject& root = scene.CreateObject(golfer.prefab.empty() ? "Golfer" : golfer.prefab, parent);

  GameObject& rig = Bone(scene, "Rig", root.transform(), {0, 0, 0});
  // The scale goes on the rig, so the root keeps a scale of its own that callers can set.
  rig.transform().SetLocalScale({Scale, Scale, 1});
  Engine::Transform& r = rig.transform();
  Picture(scene, "Shadow", r, "shadow", Centre, ShadowLayer);
  Picture(scene, "Shoes", r, "shoes", ShoesPivot, ShoesLayer, look.shoes);

  // The legs share the hips' position but not their bone, so the torso, head and arms can turn
  // over legs that stand still.
  GameObject& legs = Bone(scene, "Legs", r, HipsAt);
  if (build.bareLegs) Picture(scene, "Skin", legs.transform(), "legs_bare", LegsPivot, LegsSkinLayer, look.skin);
  Picture(scene, "Trousers", legs.transform(), build.legs, LegsPivot, LegsLayer, look.trousers);

  GameObject& hips = Bone(scene, "Hips", r, HipsAt);
  Engine::Transform& h = hips.transform();
  Picture(scene, "Torso", h, build.torso, TorsoPivot, TorsoLayer, look.shirt);

  GameObject& head = Bone(scene, "Head", h, HeadAt);
  Engine::Transform& hd = head.transform();
  const std::string& hat = look.hatStyle;
  const bool helmet = hat == "helmet";
  // A helmet covers the hair, front and back; the beard below still shows.
  if (build.hairBack && !helmet) Picture(scene, "HairBack", hd, build.hairBack, HeadPivot, HairBackLayer, look.hair);
  Picture(scene, "Face", hd, "face", HeadPivot, FaceLayer, look.skin);
  if (!helmet) Picture(scene, "Hair", hd, build.hair, HeadPivot, HairLayer, look.hair);
  if (build.beard) Picture(scene, "Beard", hd, "beard", HeadPivot, BeardLayer, look.hair);
  if (KnownHats().count(hat))
    Picture(scene, "Hat", hd, "hat_" + hat, HeadPivot, HatLayer, look.hat);
  else if (hat != "none" && !hat.empty())
    Engine::Log::Warn("golfer", "{}: unknown hat '{}', bare-headed", golfer.name, hat);

  const std::string& accessory = look.accessory;
  // The accessory decides both bone and layer: glasses and moustache sit on the head under the
  // hat, the antenna above it, while scarf and camera follow the torso. The moustache takes the
  // hair's colour and the scarf the hat's.
  if (accessory == "glasses" || accessory == "moustache") {
    Picture(scene, "Accessory", hd, "acc_" + accessory, HeadPivot, HeadAccessoryLayer,
            accessory == "moustache" ? look.hair : Color::White());
  } else if (accessory == "antenna") {
    Picture(scene, "Accessory", hd, "acc_antenna", HeadPivot, HatAccessoryLayer);
  } else if (accessory == "scarf" || accessory == "camera") {
    Picture(scene, "Accessory", h, "acc_" + accessory, TorsoPivot, TorsoAccessoryLayer,
            accessory == "scarf" ? look.hat : Color::White());
  } else if (accessory != "none" && !accessory.empty()) {
    Engine::Log::Warn("golfer", "{}: unknown accessory '{}', left out", golfer.name, accessory);
  }

  GameObject& arms = Bone(scene, "Arms", h, ArmsAt);
  Engine::Transform& a = arms.transform();
  Picture(scene, "Skin", a, "arms_skin", ArmsPivot, ArmsSkinLayer, look.skin);
  Picture(scene, "Sleeves", a, "arms_sleeves", ArmsPivot, SleevesLayer, look.shirt);
  if (build.glove) Picture(scene, "Glove", a, "glove", ArmsPivot, GloveLayer);

  GameObject& club = Bone(scene, "Club", a, ClubAt);
  club.transform().SetLocalRotationZ(ClubAddress);
  Picture(scene, "Shaft", club.transform(), "club_driver", ClubPivot, ClubLayer);

  auto& animator = root.AddComponent<Engine::Anim::Animator>();
  animator.LoadController(Controller);
  auto& g = root.AddComponent<Golfer>();
  g.m_animator = &animator;
  g.club = &club;
  return root;
}

void GolferRig::RegisterPrefabs(const Quillo::GameAssets& assets) {
  auto add = [](const Quillo::GolferData& data) {
    // A golfer without a prefab name has no key to register under.
    if (data.prefab.empty()) return;
    // The builder holds its own copy of the data, so it does not depend on `assets` when a figure
    // is made later.
    Engine::PrefabRegistry::Shared().Register(
        data.prefab,
        [data](Engine::Scene& scene, Engine::Transform* parent) -> GameObject& { return Build(scene, parent, data); });
  };
  for (const auto& g : assets.golfers)
    add(g);
  for (const auto& g : assets.premiumGolfers)
    add(g);
  add(assets.instagramGolfer);
}

#pragma once
// Tweens: values that glide from where they are to where they should be over some seconds, shaped by an ease.
// The game uses them for every bit of motion that is not physics: panels sliding in, buttons bouncing,
// badges punching, cameras shaking, the time scale recovering after a slow motion.
//
//   using namespace Engine::Tweening;
//   Tween::To(this, [this] { return m_zoom; }, [this](float z) { m_zoom = z; }, -0.8f, 1.0f).SetEase(Ease::OutQuad);
//   Tween::To(this, m_zoom, -0.8f, 1.0f);                    // a float field of an object, written directly
//   Tween::LocalMove(transform(), Vec3{0, 120, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Sequence::Create();
//   s.Append(Tween::Scale(card, 1.0f, 0.4f)).Join(Tween::LocalRotate(card, 360, 0.4f)).AppendInterval(1)
//    .AppendCallback([] { ... }).SetLoops(-1);
//
// A tween starts on its own at the next tween update (after its delay) and, once done, frees itself. The
// handle it returns is a small value that may be copied and kept; once the tween is gone every call on it is
// ignored and IsActive() reads false. A tween stops quietly, without callbacks, when its target object is
// destroyed. Callbacks may start, kill and complete other tweens.
//
// Time: a tween advances by the game clock (stretched by the time scale, frozen at time scale 0) unless
// SetUpdate(true) puts it on the unscaled clock.
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {
class Object;
class Transform;
} // namespace Engine

namespace Engine::Tweening {

class TweenManager;
class Tween;
class Sequence;

// Restart jumps back to the start each loop; Yoyo plays forward then backward; Incremental carries on from
// where the last loop ended (a relative turn of 360° looping Incremental spins forever).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };
// For rotations to an absolute angle: Beyond360 turns by exactly end − start (720 is two full turns);
// Shortest takes the short way round (never more than 180°). Relative rotations always turn by the amount given.
enum class RotateMode : std::uint8_t { Beyond360, Shortest };
// How a shake picks its directions: Full varies direction and strength freely within the randomness;
// Harmonic swings back and forth more evenly with a steadier strength.
enum class ShakeRandomness : std::uint8_t { Full, Harmonic };

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// Values travel through the tween machinery as up to four floats.
template <TweenValue T> constexpr int ComponentCount = 1;
template <> inline constexpr int ComponentCount<Vec2> = 2;
template <> inline constexpr int ComponentCount<Vec3> = 3;
template <> inline constexpr int ComponentCount<Color> = 4;
inline void Pack(float v, float* o) { o[0] = v; }
inline void Pack(const Vec2& v, float* o) { o[0] = v.x, o[1] = v.y; }
inline void Pack(const Vec3& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
inline void Pack(const Color& v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
template <TweenValue T> T Unpack(const float* v) {
  if constexpr (std::same_as<T, float>)
    return v[0];
  else if constexpr (std::same_as<T, Vec2>)
    return {v[0], v[1]};
  else if constexpr (std::same_as<T, Vec3>)
    return {v[0], v[1], v[2]};
  else
    return {v[0], v[1], v[2], v[3]};
}

// What a factory asks the manager to build. Game code does not need it; the factories below fill it in.
struct TweenRecipe {
  enum class Property : std::uint8_t {
    None,       // no value: delayed calls and sequences
    FloatField, // a float written directly
    Custom,     // through read / write
    Position,
    Position2,
    PositionAxis, // world position: all, x and y, one axis
    LocalPosition,
    LocalPosition2,
    LocalPositionAxis, // local position
    RotationZ,
    LocalRotationZ,
    LocalEuler, // degrees
    LocalScale,
    LocalScaleAxis,
  };
  enum class Shape : std::uint8_t { Tween, Punch, Shake };

  Property property = Property::None;
  Shape shape = Shape::Tween;
  std::uint8_t components = 1;
  std::uint8_t axis = 0;
  RotateMode rotateMode = RotateMode::Beyond360;
  Object* target = nullptr; // lifetime and identity: the tween dies with it
  float* field = nullptr;
  Transform* transform = nullptr;
  std::function<void(float*)> read;
  std::function<void(const float*)> write;
  float end[4]{}; // the end value; a punch's punch, a shake's strength
  float duration = 0;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool fadeOut = true;
  ShakeRandomness randomnessMode = ShakeRandomness::Full;
};

// Identifies one tween of one manager; the generation tells a reused slot from the tween it once held.
struct TweenId {
  std::uint32_t manager = 0;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool operator==(const TweenId&) const = default;
};

// What every handle can do with its tween (or sequence).
class TweenBase {
public:
  // Alive: not killed, not finished and freed. A tween kept with SetAutoKill(false) stays active when complete.
  bool IsActive() const;
  // Active, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop, or of all loops (infinity for endless loops); delays are not counted.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the start (after the delay), over all loops.
  float Elapsed() const;
  int CompletedLoops() const;

  // Stops the tween where it is. With `complete`, first jumps to the end (final value, OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end: final value, OnComplete, then the tween frees itself unless SetAutoKill(false).
  // An endless loop ends at the end of its current loop.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start values and playing again; with includeDelay the delay is waited again.
  void Restart(bool includeDelay = true);
  // Back to the start values, paused.
  void Rewind(bool includeDelay = true);

  explicit operator bool() const { return IsActive(); }
  const TweenId& id() const { return m_id; }
  bool operator==(const TweenBase& o) const { return m_id == o.m_id; }

protected:
  TweenBase() = default;
  explicit TweenBase(TweenId id) : m_id(id) {}
  void SetEaseImpl(Ease ease, float overshootOrAmplitude, float period);
  void SetDelayImpl(float seconds);
  void SetLoopsImpl(int loops, LoopType type);
  void SetUpdateImpl(bool ignoreTimeScale);
  void SetAutoKillImpl(bool autoKill);
  void SetTargetImpl(Object* target);
  enum class Hook : std::uint8_t { Start, Update, StepComplete, Complete, Kill };
  void SetHookImpl(Hook hook, std::function<void()> callback);

  TweenId m_id;
};

// The chainable settings, shared by tweens and sequences. Settings that change timing (delay, loops) are for
// before a tween starts or is put into a sequence.
template <typename Self> class TweenSettings : public TweenBase {
public:
  Self& SetEase(Ease ease) { return SetEase(ease, -1.0f, 0.0f); }
  // Back: overshoot. Elastic: amplitude and period.
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
    SetEaseImpl(ease, overshootOrAmplitude, period);
    return Me();
  }
  // By name, as data files give it; an unknown name is logged and leaves the ease as it was.
  Self& SetEase(std::string_view easeName) {
    if (auto e = ParseEase(easeName)) return SetEase(*e);
    EaseFromName(easeName, Ease::Linear); // logs it
    return Me();
  }
  Self& SetDelay(float seconds) {
    SetDelayImpl(seconds);
    return Me();
  }
  // loops: how many times it plays; -1 = forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    SetLoopsImpl(loops, type);
    return Me();
  }
  // true: advance by unscaled time, so it runs while the time scale is 0.
  Self& SetUpdate(bool ignoreTimeScale) {
    SetUpdateImpl(ignoreTimeScale);
    return Me();
  }
  // false: keep the finished tween (paused at its end) so it can be replayed with Restart().
  Self& SetAutoKill(bool autoKill) {
    SetAutoKillImpl(autoKill);
    return Me();
  }
  // The object the tween belongs to, for KillByTarget and lifetime (ignored on tweens of a transform, which
  // belong to its game object).
  Self& SetTarget(Object* target) {
    SetTargetImpl(target);
    return Me();
  }
  // When it first starts (after the delay).
  Self& OnStart(std::function<void()> f) { return AddHook(Hook::Start, std::move(f)); }
  // After every update that moved it.
  Self& OnUpdate(std::function<void()> f) { return AddHook(Hook::Update, std::move(f)); }
  // At the end of every loop (the last one included).
  Self& OnStepComplete(std::function<void()> f) { return AddHook(Hook::StepComplete, std::move(f)); }
  // When it reaches its end (not when killed).
  Self& OnComplete(std::function<void()> f) { return AddHook(Hook::Complete, std::move(f)); }
  // When it is killed or frees itself after completing; not when its target was destroyed.
  Self& OnKill(std::function<void()> f) { return AddHook(Hook::Kill, std::move(f)); }

protected:
  using TweenBase::TweenBase;
  Self& Me() { return static_cast<Self&>(*this); }
  Self& AddHook(TweenBase::Hook h, std::function<void()> f) {
    SetHookImpl(h, std::move(f));
    return Me();
  }
};

class Tween final : public TweenSettings<Tween> {
public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenSettings(id) {}
  Tween(const Sequence& sequence); // a sequence handled through the common controls

  // The end value is an offset from the value at the start.
  Tween& SetRelative(bool relative = true);
  // Values are rounded to whole numbers.
  Tween& SetSnapping(bool snapping = true);
  // Plays from the given value to the current one instead; the target jumps to the given value now.
  // Call it right after creating the tween. With `relative` the given value is an offset from the current one.
  Tween& From(bool relative = false);

  // --- Any value through a getter and a setter. `target` (may be null) owns them: the tween stops with it.
  template <typename Get, typename Set>
  static Tween To(Object* target, Get getter, Set setter, std::decay_t<std::invoke_result_t<Get&>> end, float duration);
  // A value field of `owner` written directly (the fastest form); `owner` may be null when the field outlives
  // the tween by construction.
  template <TweenValue T> static Tween To(Object* owner, T& field, std::type_identity_t<T> end, float duration);
  // The alpha of a colour reached through a getter and a setter (sprites, images, texts).
  template <typename Get, typename Set>
  static Tween ToAlpha(Object* target, Get getter, Set setter, float alpha, float duration);

  // --- Transforms: they belong to their game object.
  static Tween Move(Transform& t, const Vec3& end, float duration); // world position
  static Tween Move(Transform& t, const Vec2& end, float duration); // world x and y; z stays
  static Tween MoveX(Transform& t, float x, float duration);
  static Tween MoveY(Transform& t, float y, float duration);
  static Tween LocalMove(Transform& t, const Vec3& end, float duration);
  static Tween LocalMove(Transform& t, const Vec2& end, float duration); // local x and y; z stays
  static Tween LocalMoveX(Transform& t, float x, float duration);
  static Tween LocalMoveY(Transform& t, float y, float duration);
  static Tween LocalMoveZ(Transform& t, float z, float duration);
  static Tween Rotate(Transform& t, float degreesZ, float duration, RotateMode mode = RotateMode::Beyond360);
  static Tween LocalRotate(Transform& t, float degreesZ, float duration, RotateMode mode = RotateMode::Beyond360);
  static Tween LocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Beyond360);
  static Tween Scale(Transform& t, const Vec3& end, float duration);
  static Tween Scale(Transform& t, float uniform, float duration);
  static Tween ScaleX(Transform& t, float x, float duration);
  static Tween ScaleY(Transform& t, float y, float duration);

  // --- Punches: a push by `punch` that springs back and settles where it started. `vibrato` is the number of
  // swings per second (0 = one push out and back); `elasticity` 0…1 is how far each swing goes past the start.
  static Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform& t, const Vec3& punchEuler, float duration, int vibrato = 10,
                             float elasticity = 1);

  // --- Shakes: random jolts of up to `strength` around the start, back at the start when done. `vibrato` is
  // jolts per second, `randomness` (0…180 degrees) how far each jolt's direction strays from straight back,
  // `fadeOut` lets the jolts die down. Directions come from the application's seeded random generator.
  static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  // A uniform strength shakes x and y only: z orders drawing.
  static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  static Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  // A single strength turns about z, the axis that is drawn.
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);

  // Calls `callback` after `delay` seconds (a tween with no value: SetUpdate(true) for real time).
  static Tween DelayedCall(float delay, std::function<void()> callback);

  // --- By target: every tween whose target is `target` (a transform's tweens belong to its game object).
  // Kill reaches tweens inside sequences too (the sequence carries on without them); complete, pause and play
  // act on top-level tweens and sequences only. Each returns how many it touched.
  static int KillByTarget(const Object* target, bool complete = false);
  static int KillByTarget(const Transform& target, bool complete = false);
  static int CompleteByTarget(const Object* target);
  static int CompleteByTarget(const Transform& target);
  static int PauseByTarget(const Object* target);
  static int PlayByTarget(const Object* target);
  static bool IsTweening(const Object* target);

  // Builds a tween in the current application's manager (the factories above all come here).
  static Tween Make(TweenRecipe recipe);

private:
  static Tween MakeTransform(Transform& t, TweenRecipe::Property p, const float* end, int components, float duration,
                             int axis = 0, RotateMode mode = RotateMode::Beyond360);
};

// A timeline of tweens, intervals and callbacks that plays as one tween: it can be delayed, eased, looped,
// paused, completed and killed like any other. Build it right away (adding to a sequence that has started is
// refused), and give each tween its delay and loops before adding it; endless loops inside a sequence play once.
class Sequence final : public TweenSettings<Sequence> {
public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenSettings(id) {}
  static Sequence Create();

  // At the end of the sequence so far.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence) { return Append(Tween(sequence)); }
  // At the same time as the last tween added.
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence) { return Join(Tween(sequence)); }
  // At `time` seconds from the sequence's start.
  Sequence& Insert(float time, const Tween& tween);
  Sequence& Insert(float time, const Sequence& sequence) { return Insert(time, Tween(sequence)); }
  // A pause at the end.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float time, std::function<void()> callback);
};

// --- templates -------------------------------------------------------------------------------------------

template <typename Get, typename Set>
Tween Tween::To(Object* target, Get getter, Set setter, std::decay_t<std::invoke_result_t<Get&>> end, float duration) {
  using T = std::decay_t<std::invoke_result_t<Get&>>;
  static_assert(TweenValue<T>, "a tween's getter must return float, Vec2, Vec3 or Color");
  static_assert(std::invocable<Set&, T>, "a tween's setter must take the getter's type");
  TweenRecipe r;
  r.property = TweenRecipe::Property::Custom;
  r.components = ComponentCount<T>;
  r.target = target;
  r.read = [g = std::move(getter)](float* out) mutable { Pack(static_cast<T>(g()), out); };
  r.write = [s = std::move(setter)](const float* in) mutable { s(Unpack<T>(in)); };
  Pack(end, r.end);
  r.duration = duration;
  return Make(std::move(r));
}

template <TweenValue T> Tween Tween::To(Object* owner, T& field, std::type_identity_t<T> end, float duration) {
  TweenRecipe r;
  r.target = owner;
  r.components = ComponentCount<T>;
  if constexpr (std::same_as<T, float>) {
    r.property = TweenRecipe::Property::FloatField;
    r.field = &field;
  } else {
    r.property = TweenRecipe::Property::Custom;
    r.read = [&field](float* out) { Pack(field, out); };
    r.write = [&field](const float* in) { field = Unpack<T>(in); };
  }
  Pack(end, r.end);
  r.duration = duration;
  return Make(std::move(r));
}

template <typename Get, typename Set>
Tween Tween::ToAlpha(Object* target, Get getter, Set setter, float alpha, float duration) {
  static_assert(std::same_as<std::decay_t<std::invoke_result_t<Get&>>, Color>, "ToAlpha needs a Color getter");
  TweenRecipe r;
  r.property = TweenRecipe::Property::Custom;
  r.components = 1;
  r.target = target;
  // The setter gets the colour as it is now with only its alpha changed, so a colour set meanwhile is kept.
  auto shared = std::make_shared<std::pair<Get, Set>>(std::move(getter), std::move(setter));
  r.read = [shared](float* out) { out[0] = shared->first().a; };
  r.write = [shared](const float* in) {
    Color c = shared->first();
    c.a = in[0];
    shared->second(c);
  };
  r.end[0] = alpha;
  r.duration = duration;
  return Make(std::move(r));
}

} // namespace Engine::Tweening

#pragma once
// Where a game object sits: a node in the scene's hierarchy with a local position (z orders drawing), a local
// rotation in Euler degrees (z is the one drawn) and a local scale. World matrices are derived on demand and
// cached until this node or an ancestor changes: a change stamps only the node that changed, and a read checks
// the stamps up the chain, so turning a ring does not visit the many objects it carries.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The transforms that changed since a system last took them, among those it watches and their ancestors, so it
// can look below those instead of walking everything it keeps (the physics world and its colliders). A ring
// that turns is listed once, not each object it carries: the system finds what it watches below it.
class TransformMoves final {
public:
  TransformMoves() = default;
  TransformMoves(const TransformMoves&) = delete;
  TransformMoves& operator=(const TransformMoves&) = delete;
  ~TransformMoves();

  // The transforms that changed (their own values or parent) at or above a watched one, each once, in the
  // order they first changed (entries of transforms destroyed since are null); the list starts again empty.
  void Take(std::vector<Transform*>& into);
  // Forgets what changed (the caller looks at everything instead).
  void Clear();
  std::size_t size() const { return m_moved.size(); }

private:
  friend class Transform;
  void Fit();
  std::vector<Transform*> m_moved;
  std::size_t m_watched = 0; // transforms pointing here
};

class Transform final {
public:
  explicit Transform(GameObject& owner) : m_gameObject(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return m_gameObject; }

  // Hierarchy. With worldPositionStays the object keeps its world position, rotation and scale.
  Transform* parent() const { return m_parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return m_children; }
  std::size_t childCount() const { return m_children.size(); }
  Transform* GetChild(std::size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  Transform* Find(const std::string& name) const; // a direct child by name, or a path "a/b/c"
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  // Local values.
  const Vec3& localPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vec3& p);
  const Vec3& localEulerAngles() const { return m_localEuler; }
  void SetLocalEulerAngles(const Vec3& e);
  float localRotationZ() const { return m_localEuler.z; }
  void SetLocalRotationZ(float degrees) { SetLocalEulerAngles({m_localEuler.x, m_localEuler.y, degrees}); }
  const Vec3& localScale() const { return m_localScale; }
  void SetLocalScale(const Vec3& s);

  // World values.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  // Rotation about z in world space (sum of the chain's z rotations, as drawn).
  float rotationZ() const;
  void SetRotationZ(float degrees);
  Vec3 lossyScale() const;
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }

  const Mat4& localToWorldMatrix() const;
  // The x and y rows of the world matrix (each column's first two entries), exactly as localToWorldMatrix has
  // them, derived from the parent's rows alone when the full matrix is not wanted (the physics of a 2D world).
  struct Rows2D {
    Vec2 col[4];
  };
  const Rows2D& worldRows2D() const { return m_rowsStamp == version() ? m_rows : DeriveRows2D(); }
  Mat4 worldToLocalMatrix() const;
  Mat4 LocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const; // rotation only, unit length kept
  Vec3 InverseTransformDirection(const Vec3& d) const;

  void Translate(const Vec3& delta) { SetLocalPosition(m_localPosition + delta); }
  void RotateZ(float degrees) { SetLocalRotationZ(m_localEuler.z + degrees); }

  // Changes every time this node's world matrix may have changed (for caches kept by renderers and physics):
  // the latest change stamp of this node and its ancestors (brings the world matrix up to date).
  std::uint64_t version() const { return m_checkedAt == s_stamps ? m_version : FindVersion(); }
  // Changes every time this node's own local position, rotation, scale or parent changes (not its ancestors').
  std::uint64_t localVersion() const { return m_localVersion; }
  // Changes every time any transform anywhere is given another parent (for caches of what lies above a node).
  static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

  // Each change from now on of this transform or an ancestor lists the one that changed in `moves` (once until
  // it is taken). Watches are counted: every Watch is matched by an Unwatch, and one hierarchy is watched into
  // one list at a time.
  void Watch(TransformMoves& moves);
  void Unwatch();
  // Watches on this node and below it.
  int watchesBelow() const { return m_watchBelow; }
  // Changes whenever a node joins or leaves the subtree under this one, or a watch there starts or ends (for
  // what a system keeps about a subtree).
  std::uint64_t subtreeVersion() const { return m_subtreeVersion; }

private:
  friend class TransformMoves;
  friend class GameObject;
  friend class Scene;
  // This node's own values or parent changed: a new stamp, and a listing when something is watched below.
  void Changed();
  std::uint64_t FindVersion() const;
  const Rows2D& DeriveRows2D() const;
  const Mat4& CachedLocalMatrix() const;
  void DetachFromParent();
  // Adds `delta` watches to every node from this one up, and marks their subtrees changed.
  void CountWatches(int delta);
  void TouchSubtree();
  static std::uint64_t NextStamp() { return ++s_stamps; }

  GameObject& m_gameObject;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vec3 m_localPosition{0, 0, 0};
  Vec3 m_localEuler{0, 0, 0};
  Vec3 m_localScale{1, 1, 1};
  mutable Mat4 m_world{1.0f};
  // The stamp of this node's last change; the latest stamp up the chain (the version) as found when the last
  // stamp given out anywhere was m_checkedAt; and the versions m_world and m_rows were derived at (0 = never).
  std::uint64_t m_stamp = NextStamp();
  mutable std::uint64_t m_version = 0;
  mutable std::uint64_t m_checkedAt = 0;
  mutable std::uint64_t m_worldStamp = 0;
  mutable std::uint64_t m_rowsStamp = 0;
  mutable Rows2D m_rows{};
  TransformMoves* m_moves = nullptr;  // where changes are listed while something below is watched
  TransformMoves* m_listed = nullptr; // the list that holds this transform now
  int m_watchBelow = 0;               // watches on this node and below
  std::uint64_t m_subtreeVersion = NextStamp();
  std::uint64_t m_localVersion = 1;
  // The local matrix, kept until the local values change: an ancestor moving every frame (a turning ring)
  // re-derives its children's world matrices without re-deriving their own turns.
  mutable Mat4 m_localMatrix{1.0f};
  mutable std::uint64_t m_localMatrixVersion = 0;
  int m_watches = 0;
  static inline std::uint64_t s_hierarchyVersion = 1;
  static inline std::uint64_t s_stamps = 0;
};

} // namespace Engine

#pragma once
// Where a game object sits: a node in the scene's hierarchy with a local position (z orders drawing), a local
// rotation in Euler degrees (z is the one drawn) and a local scale. World matrices are derived on demand and
// cached until this node or an ancestor changes.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The transforms a system watches that changed (their version moved on) since the system last took them, so it
// can look at those instead of walking everything it keeps (the physics world and its colliders).
class TransformMoves final {
public:
  TransformMoves() = default;
  TransformMoves(const TransformMoves&) = delete;
  TransformMoves& operator=(const TransformMoves&) = delete;
  ~TransformMoves();

  // The watched transforms that changed, each once, in the order they first changed (entries of transforms
  // destroyed since are null); the list starts again empty.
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
  Mat4 worldToLocalMatrix() const;
  Mat4 LocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const; // rotation only, unit length kept
  Vec3 InverseTransformDirection(const Vec3& d) const;

  void Translate(const Vec3& delta) { SetLocalPosition(m_localPosition + delta); }
  void RotateZ(float degrees) { SetLocalRotationZ(m_localEuler.z + degrees); }

  // Changes every time this node's world matrix may have changed (for caches kept by renderers and physics).
  std::uint64_t version() const { return m_version; }
  // Changes every time this node's own local position, rotation, scale or parent changes (not its ancestors').
  std::uint64_t localVersion() const { return m_localVersion; }
  // Changes every time any transform anywhere is given another parent (for caches of what lies above a node).
  static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

  // Each change from now on lists this transform in `moves` (once until it is taken). Watches are counted:
  // every Watch is matched by an Unwatch, and one transform is watched into one list at a time.
  void Watch(TransformMoves& moves);
  void Unwatch();

private:
  friend class TransformMoves;
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void DetachFromParent();

  GameObject& m_gameObject;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vec3 m_localPosition{0, 0, 0};
  Vec3 m_localEuler{0, 0, 0};
  Vec3 m_localScale{1, 1, 1};
  mutable Mat4 m_world{1.0f};
  mutable bool m_dirty = true;
  bool m_listed = false; // in m_moves's list now
  mutable std::uint64_t m_version = 1;
  TransformMoves* m_moves = nullptr; // where a change lists this transform (read with the version)
  std::uint64_t m_localVersion = 1;
  // The local matrix, kept until the local values change: an ancestor moving every frame (a turning ring)
  // re-derives its children's world matrices without re-deriving their own turns.
  mutable Mat4 m_localMatrix{1.0f};
  mutable std::uint64_t m_localMatrixVersion = 0;
  int m_watches = 0;
  void LeaveMoves();
  static inline std::uint64_t s_hierarchyVersion = 1;
};

} // namespace Engine

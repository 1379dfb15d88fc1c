#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

namespace Engine {
namespace {
// Rotation applied z first, then x, then y, the usual order for Euler angles in game editors.
Mat4 RotationMatrix(const Vec3& euler) {
  Mat4 m(1.0f);
  if (euler.x == 0 && euler.y == 0) {
    // The 2D case the game lives in: one turn about z.
    if (euler.z != 0) {
      const float a = euler.z * Deg2Rad, c = std::cos(a), s = std::sin(a);
      m[0][0] = c;
      m[0][1] = s;
      m[1][0] = -s;
      m[1][1] = c;
    }
    return m;
  }
  // glm::rotate multiplies on the right, so the call made last is the first to act on a vector;
  // swapping these lines changes the rotation order.
  if (euler.y != 0) m = glm::rotate(m, euler.y * Deg2Rad, Vec3(0, 1, 0));
  if (euler.x != 0) m = glm::rotate(m, euler.x * Deg2Rad, Vec3(1, 0, 0));
  if (euler.z != 0) m = glm::rotate(m, euler.z * Deg2Rad, Vec3(0, 0, 1));
  return m;
}
} // namespace

void Transform::Changed() {
  m_stamp = NextStamp();
  if (m_watchBelow > 0 && m_moves && !m_listed) {
    m_listed = m_moves;
    m_moves->m_moved.push_back(this);
  }
}

// Called when some stamp was given out since the version was last found (else it stands).
std::uint64_t Transform::FindVersion() const {
  m_version = m_parent ? std::max(m_parent->version(), m_stamp) : m_stamp;
  m_checkedAt = s_stamps;
  return m_version;
}

void Transform::TouchSubtree() {
  for (Transform* t = this; t; t = t->m_parent)
    t->m_subtreeVersion = NextStamp();
}

void Transform::CountWatches(int delta) {
  for (Transform* t = this; t; t = t->m_parent) {
    t->m_watchBelow += delta;
    if (delta > 0) t->m_moves = m_moves;
    t->m_subtreeVersion = NextStamp();
  }
}

Transform::~Transform() {
  if (m_listed)
    for (Transform*& t : m_listed->m_moved)
      if (t == this) t = nullptr;
  if (m_moves && m_watches > 0) --m_moves->m_watched;
  // Watches left below (a watcher that never unwatched): the nodes above stop counting them.
  if (m_watchBelow > 0 && m_parent) m_parent->CountWatches(-m_watchBelow);
}

void Transform::Watch(TransformMoves& moves) {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t->m_watchBelow > 0 && t->m_moves && t->m_moves != &moves) return; // watched into another list already
  if (m_watches == 0) {
    ++moves.m_watched;
    moves.Fit();
  }
  ++m_watches;
  m_moves = &moves;
  CountWatches(1);
}

void Transform::Unwatch() {
  if (m_watches == 0) return;
  if (--m_watches == 0 && m_moves) --m_moves->m_watched;
  CountWatches(-1);
}

TransformMoves::~TransformMoves() {
  // Nobody should still watch into a list that goes (the owner unwatches first); those listed now forget it.
  for (Transform* t : m_moved)
    if (t) t->m_listed = nullptr;
}

void TransformMoves::Fit() {
  // A change lists the transform that changed, at most once, and only one with something watched at or below
  // it: with room for as many as are watched, marking one as moved seldom allocates in the middle of a frame.
  if (m_moved.capacity() < m_watched) m_moved.reserve(std::max(m_watched, m_moved.capacity() * 2));
}

void TransformMoves::Take(std::vector<Transform*>& into) {
  into.swap(m_moved);
  m_moved.clear();
  Fit();
  for (Transform* t : into)
    if (t) t->m_listed = nullptr;
}

void TransformMoves::Clear() {
  for (Transform* t : m_moved)
    if (t) t->m_listed = nullptr;
  m_moved.clear();
}

Mat4 Transform::LocalMatrix() const { return CachedLocalMatrix(); }

const Mat4& Transform::CachedLocalMatrix() const {
  if (m_localMatrixVersion == m_localVersion) return m_localMatrix;
  // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
  Mat4 m = RotationMatrix(m_localEuler);
  m[0] *= m_localScale.x;
  m[1] *= m_localScale.y;
  m[2] *= m_localScale.z;
  m[3] = Vec4(m_localPosition, 1.0f);
  m_localMatrix = m;
  m_localMatrixVersion = m_localVersion;
  return m_localMatrix;
}

const Mat4& Transform::localToWorldMatrix() const {
  const std::uint64_t v = version();
  if (m_worldStamp != v) {
    m_world = m_parent ? m_parent->localToWorldMatrix() * CachedLocalMatrix() : CachedLocalMatrix();
    m_worldStamp = v;
  }
  return m_world;
}

const Transform::Rows2D& Transform::DeriveRows2D() const {
  const std::uint64_t v = version();
  if (m_worldStamp == v) {
    for (int j = 0; j < 4; ++j)
      m_rows.col[j] = {m_world[j][0], m_world[j][1]};
  } else {
    const Mat4& local = CachedLocalMatrix();
    if (!m_parent) {
      for (int j = 0; j < 4; ++j)
        m_rows.col[j] = {local[j][0], local[j][1]};
    } else {
      // The sums of the matrix product, term by term in its order, for the two rows alone.
      const Rows2D& p = m_parent->worldRows2D();
      for (int j = 0; j < 4; ++j) {
        const Vec4& l = local[j];
        m_rows.col[j] = {p.col[0].x * l[0] + p.col[1].x * l[1] + p.col[2].x * l[2] + p.col[3].x * l[3],
                         p.col[0].y * l[0] + p.col[1].y * l[1] + p.col[2].y * l[2] + p.col[3].y * l[3]};
      }
    }
  }
  m_rowsStamp = v;
  return m_rows;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const Vec3& p) {
  if (p == m_localPosition) return;
  m_localPosition = p;
  ++m_localVersion;
  Changed();
}
void Transform::SetLocalEulerAngles(const Vec3& e) {
  if (e == m_localEuler) return;
  m_localEuler = e;
  ++m_localVersion;
  Changed();
}
void Transform::SetLocalScale(const Vec3& s) {
  if (s == m_localScale) return;
  m_localScale = s;
  ++m_localVersion;
  Changed();
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
  if (!m_parent) return SetLocalPosition(p);
  SetLocalPosition(m_parent->InverseTransformPoint(p));
}

float Transform::rotationZ() const {
  float z = m_localEuler.z;
  for (Transform* t = m_parent; t; t = t->m_parent)
    z += t->m_localEuler.z;
  return z;
}

void Transform::SetRotationZ(float degrees) {
  float parentZ = m_parent ? m_parent->rotationZ() : 0.0f;
  SetLocalRotationZ(degrees - parentZ);
}

Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorldMatrix();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::TransformDirection(const Vec3& d) const {
  Mat4 r = RotationMatrix(m_localEuler);
  Vec3 out = Vec3(r * Vec4(d, 0.0f));
  return m_parent ? m_parent->TransformDirection(out) : out;
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  Vec3 in = m_parent ? m_parent->InverseTransformDirection(d) : d;
  // The transpose of a pure rotation is its inverse. Ancestors are undone first, the reverse of
  // the order in TransformDirection.
  return Vec3(glm::transpose(RotationMatrix(m_localEuler)) * Vec4(in, 0.0f));
}

void Transform::DetachFromParent() {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  // From the back: a parent taking down its children removes the last one each time.
  auto it = std::find(siblings.rbegin(), siblings.rend(), this);
  if (it != siblings.rend()) siblings.erase(std::next(it).base());
  Transform* parent = m_parent;
  m_parent = nullptr;
  if (m_watchBelow > 0)
    parent->CountWatches(-m_watchBelow);
  else
    parent->TouchSubtree();
  m_stamp = NextStamp();
  ++m_localVersion;
  ++s_hierarchyVersion;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return; // would make a cycle
  Mat4 world = localToWorldMatrix();
  bool wasActive = m_gameObject.activeInHierarchy();
  DetachFromParent();
  m_parent = parent;
  if (parent) {
    parent->m_children.push_back(this);
    if (m_watchBelow > 0) {
      if (m_moves) parent->m_moves = m_moves;
      parent->CountWatches(m_watchBelow);
    } else {
      parent->TouchSubtree();
    }
  }
  if (worldPositionStays) {
    Mat4 local = parent ? parent->worldToLocalMatrix() * world : world;
    // Decompose translation, z rotation and scale (the 2D case the game uses).
    m_localPosition = Vec3(local[3]);
    Vec3 sx = Vec3(local[0]), sy = Vec3(local[1]), sz = Vec3(local[2]);
    float scaleX = glm::length(sx), scaleY = glm::length(sy), scaleZ = glm::length(sz);
    if (glm::determinant(Mat4(local)) < 0) scaleX = -scaleX;
    m_localScale = {scaleX, scaleY, scaleZ};
    if (scaleX != 0) m_localEuler = {0, 0, std::atan2(sx.y / scaleX, sx.x / scaleX) * Rad2Deg};
  }
  ++m_localVersion;
  ++s_hierarchyVersion;
  Changed();
  m_gameObject.OnParentChanged(wasActive);
}

Transform* Transform::Find(const std::string& name) const {
  std::size_t slash = name.find('/');
  std::string head = name.substr(0, slash);
  for (Transform* c : m_children) {
    if (c->m_gameObject.name() == head) {
      if (slash == std::string::npos) return c;
      // A failed search goes on to the next child of the same name: of two children "a", the one
      // that holds "b" is found for "a/b".
      if (Transform* t = c->Find(name.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  // The index counts places after this node is taken out: moving a in [a, b, c] to 1 gives [b, a,
  // c]. Too large an index ends up last.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent)
    t = t->m_parent;
  return *t;
}

} // namespace Engine

// Contacts and trigger overlaps: what Box2D reports (and kinematic overlaps, which it does not), recorded
// inside the step and delivered to components afterwards, and the contact queries of bodies and colliders.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Engine::Physics {

void PhysicsWorld::FindKinematicOverlaps() {
  auto& previous = m_impl->kinematicOverlaps;
  bool anyKinematic = false;
  for (Rigidbody2D* rb : MovingBodies())
    if (rb->m_body && rb->m_body->GetType() == b2_kinematicBody) anyKinematic = true;
  if (!anyKinematic && previous.empty()) return;

  const b2World& world = m_impl->world;
  std::map<PairKey, std::pair<Collider2D*, Collider2D*>> now;
  for (Rigidbody2D* rb : MovingBodies()) {
    if (!rb->m_body || rb->m_body->GetType() != b2_kinematicBody || !rb->m_body->IsEnabled()) continue;
    const b2Body* body = rb->m_body;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* cf = ColliderOf(f);
      if (!cf) continue;
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        QueryProxies(world, f->GetAABB(child), [&](b2Fixture* g, int32 gChild) {
          const b2Body* other = g->GetBody();
          Collider2D* cg = ColliderOf(g);
          if (other == body || !cg || other->GetType() == b2_dynamicBody || !other->IsEnabled()) return true;
          if (!f->IsSensor() && !g->IsSensor()) return true;
          if (!((m_layerMasks[cf->m_cachedLayer] >> cg->m_cachedLayer) & 1u)) return true;
          PairKey key = MakeKey(cf->m_serial, cg->m_serial, true);
          if (now.count(key)) return true;
          if (b2TestOverlap(f->GetShape(), child, g->GetShape(), gChild, body->GetTransform(), other->GetTransform()))
            now.emplace(key, std::make_pair(cf, cg));
          return true;
        });
      }
    }
  }
  for (const auto& [key, colliders] : now)
    if (!previous.count(key)) RecordBeginPair(*colliders.first, *colliders.second, true, nullptr);
  for (const auto& [key, colliders] : previous)
    if (!now.count(key)) RecordEnd(key);
  previous = std::move(now);
}

// ---- contact recording (called from inside Box2D: no changes to the world here) -----------------

void PhysicsWorld::RecordBegin(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  RecordBeginPair(*ca, *cb, trigger, contact);
}

void PhysicsWorld::RecordBeginPair(Collider2D& x, Collider2D& y, bool trigger, b2Contact* contact) {
  bool xFirst = x.m_serial < y.m_serial;
  Collider2D& a = xFirst ? x : y;
  Collider2D& b = xFirst ? y : x;
  PairKey key{a.m_serial, b.m_serial, trigger};
  auto& pairs = m_impl->pairs;
  auto it = pairs.find(key);
  const bool inserted = it == pairs.end();
  if (inserted) {
    if (m_impl->spareNodes.empty()) {
      it = pairs.try_emplace(key).first;
    } else {
      auto node = std::move(m_impl->spareNodes.back());
      m_impl->spareNodes.pop_back();
      node.key() = key;
      node.mapped() = PairState{};
      it = pairs.insert(std::move(node)).position;
    }
  }
  PairState& s = it->second;
  if (inserted) {
    s.a = Ref<Collider2D>(&a);
    s.b = Ref<Collider2D>(&b);
    s.bodyA = Ref<Rigidbody2D>(a.m_rigidbody);
    s.bodyB = Ref<Rigidbody2D>(b.m_rigidbody);
    s.trigger = trigger;
  }
  ++s.touching;
  if (!s.dirty) {
    s.dirty = true;
    m_impl->dirtyPairs.push_back(key);
  }
  if (s.touchingAtFlush > 0) return; // already in touch: no enter to describe
  if (!s.began) {
    s.began = true;
    s.bodyA = Ref<Rigidbody2D>(a.m_rigidbody);
    s.bodyB = Ref<Rigidbody2D>(b.m_rigidbody);
    s.velocityA = a.m_rigidbody ? a.m_rigidbody->m_preStepVelocity : Vec2{0, 0};
    s.velocityB = b.m_rigidbody ? b.m_rigidbody->m_preStepVelocity : Vec2{0, 0};
    s.pointCount = 0;
  }
  if (trigger || !contact || s.pointCount >= Collision2D::MaxContacts) return;
  int n = contact->GetManifold()->pointCount;
  if (n <= 0) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  // Box2D's normal points from its fixture A to B.
  bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == &a;
  if (s.pointCount == 0) s.normalAB = aIsFixtureA ? V(wm.normal) : -V(wm.normal);
  for (int i = 0; i < n && s.pointCount < Collision2D::MaxContacts; ++i) {
    s.points[static_cast<std::size_t>(s.pointCount)] = V(wm.points[i]);
    s.separations[static_cast<std::size_t>(s.pointCount)] = wm.separations[i];
    ++s.pointCount;
  }
}

// Lowers the count and queues the key, but leaves the state in the map: DeliverContacts still
// needs it to build the exit event.
void PhysicsWorld::RecordEnd(const PairKey& key) {
  auto it = m_impl->pairs.find(key);
  if (it == m_impl->pairs.end()) return;
  PairState& s = it->second;
  if (s.touching > 0) --s.touching;
  if (!s.dirty) {
    s.dirty = true;
    m_impl->dirtyPairs.push_back(key);
  }
}

// ---- delivery ---------------------------------------------------------------------------------

void PhysicsWorld::DeliverContacts() {
  Borrowed<ContactEvent> borrowedEvents(m_impl->spareEvents);
  Borrowed<PairKey> borrowedKeys(m_impl->spareKeys);
  std::vector<ContactEvent>& events = borrowedEvents.items;
  std::vector<PairKey>& keys = borrowedKeys.items;
  keys.swap(m_impl->dirtyPairs);
  for (const PairKey& key : keys) {
    auto it = m_impl->pairs.find(key);
    if (it == m_impl->pairs.end()) continue;
    PairState& s = it->second;
    s.dirty = false;
    int before = s.touchingAtFlush, after = s.touching;
    bool brief = before == 0 && after == 0 && s.began; // touched and parted within one delivery
    bool enter = (before == 0 && after > 0) || brief;
    bool exit = (before > 0 && after == 0) || brief;
    auto make = [&](bool isEnter) {
      ContactEvent e;
      e.enter = isEnter;
      e.trigger = s.trigger;
      e.a = s.a;
      e.b = s.b;
      e.bodyA = s.bodyA;
      e.bodyB = s.bodyB;
      if (isEnter) {
        e.velocityA = s.velocityA;
        e.velocityB = s.velocityB;
        e.normalAB = s.normalAB;
        e.points = s.points;
        e.separations = s.separations;
        e.pointCount = s.pointCount;
      } else {
        Rigidbody2D* ra = s.bodyA.Get();
        Rigidbody2D* rb = s.bodyB.Get();
        e.velocityA = ra ? ra->velocity() : Vec2{0, 0};
        e.velocityB = rb ? rb->velocity() : Vec2{0, 0};
      }
      return e;
    };
    if (enter) events.push_back(make(true));
    if (exit) events.push_back(make(false));
    s.touchingAtFlush = after;
    s.began = false;
    s.pointCount = 0;
    if (after == 0) {
      // The node is kept for the next pair that touches (its references let go now, as an erase would).
      auto node = m_impl->pairs.extract(it);
      node.mapped() = PairState{};
      m_impl->spareNodes.push_back(std::move(node));
    }
  }
  for (const ContactEvent& e : events)
    Deliver(e);
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider2D>& selfRef = side == 0 ? e.a : e.b;
    const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
    const Ref<Rigidbody2D>& selfBodyRef = side == 0 ? e.bodyA : e.bodyB;
    const Ref<Rigidbody2D>& otherBodyRef = side == 0 ? e.bodyB : e.bodyA;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef) return; // one of them is gone: nothing sensible to tell

    // Everyone who hears about it, fixed before the first hook runs (hooks may add or remove components).
    Borrowed<Ref<Component>> borrowedListeners(m_impl->spareListeners);
    std::vector<Ref<Component>>& listeners = borrowedListeners.items;
    auto addObject = [&](GameObject& object) {
      for (const auto& c : object.components())
        listeners.emplace_back(c.get());
    };
    addObject(self->gameObject());
    if (Rigidbody2D* body = selfBodyRef.Get(); body && &body->gameObject() != &self->gameObject())
      addObject(body->gameObject());

    Vec2 vSelf = side == 0 ? e.velocityA : e.velocityB;
    Vec2 vOther = side == 0 ? e.velocityB : e.velocityA;
    Vec2 normal = side == 0 ? -e.normalAB : e.normalAB; // from the other collider towards this one
    for (const Ref<Component>& ref : listeners) {
      Component* component = ref.Get();
      Collider2D* me = selfRef.Get();
      Collider2D* other = otherRef.Get();
      if (!me || !other) return;
      if (!component || !component->isActiveAndEnabled()) continue;
      if (e.trigger) {
        if (e.enter)
          component->OnTriggerEnter2D(*other);
        else
          component->OnTriggerExit2D(*other);
        continue;
      }
      Collision2D collision;
      collision.collider = other;
      collision.otherCollider = me;
      collision.rigidbody = otherBodyRef.Get();
      collision.otherRigidbody = selfBodyRef.Get();
      collision.relativeVelocity = vOther - vSelf;
      collision.m_contactCount = e.pointCount;
      for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint2D& cp = collision.m_contacts[static_cast<std::size_t>(i)];
        cp.point = e.points[static_cast<std::size_t>(i)];
        cp.separation = e.separations[static_cast<std::size_t>(i)];
        cp.normal = normal;
        cp.relativeVelocity = collision.relativeVelocity;
        cp.collider = other;
        cp.otherCollider = me;
        cp.rigidbody = collision.rigidbody;
        cp.otherRigidbody = collision.otherRigidbody;
      }
      if (e.enter)
        component->OnCollisionEnter2D(collision);
      else
        component->OnCollisionExit2D(collision);
    }
  }
}

// ---- contact queries --------------------------------------------------------------------------

namespace {
// Picks the fixture across the contact from self, or from the body when self is null. Returns null
// when the contact belongs to another collider of the same body; selfIsA is then left unset, so
// callers must check the result first.
const b2Fixture* OtherFixture(const b2Contact* contact, const b2Body* body, const Collider2D* self, bool& selfIsA) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  if (self) {
    if (ColliderOf(fa) == self) {
      selfIsA = true;
      return fb;
    }
    if (ColliderOf(fb) == self) {
      selfIsA = false;
      return fa;
    }
    return nullptr;
  }
  selfIsA = fa->GetBody() == body;
  return selfIsA ? fb : fa;
}
} // namespace

bool PhysicsWorld::Touching(const b2Body* body, const Collider2D* self, const Collider2D* other,
                            std::uint32_t layerMask) {
  if (!body) return false;
  for (const b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    const b2Contact* contact = ce->contact;
    // The body's list also holds contacts whose boxes overlap while the shapes are apart.
    if (!contact->IsTouching()) continue;
    bool selfIsA = false;
    const b2Fixture* of = OtherFixture(contact, body, self, selfIsA);
    if (!of) continue;
    const Collider2D* oc = ColliderOf(of);
    if (!oc) continue;
    // A given collider is matched by identity and the mask is ignored; the mask counts only when
    // other is null.
    if (other ? oc == other : (LayerBit(oc->gameObject().layer()) & layerMask) != 0) return true;
  }
  return false;
}

// Fills the span from the front and returns how many entries were written, stopping when it is
// full. Entries past that count are left untouched.
int PhysicsWorld::CollectContacts(const b2Body* body, const Collider2D* self, std::span<ContactPoint2D> out) {
  if (!body) return 0;
  int count = 0;
  for (const b2ContactEdge* ce = body->GetContactList(); ce && count < static_cast<int>(out.size()); ce = ce->next) {
    const b2Contact* contact = ce->contact;
    if (!contact->IsTouching() || !contact->IsEnabled()) continue;
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
    int n = contact->GetManifold()->pointCount;
    if (n <= 0) continue;
    bool selfIsA = false;
    const b2Fixture* of = OtherFixture(contact, body, self, selfIsA);
    if (!of) continue;
    const b2Fixture* sf = selfIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    Collider2D* me = ColliderOf(sf);
    Collider2D* oc = ColliderOf(of);
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal runs from fixture A to B, so it is negated when self is A, to point from the
    // other collider towards this one as in Deliver.
    Vec2 normal = selfIsA ? -V(wm.normal) : V(wm.normal);
    // Uses the bodies' current linear velocities, without the part that spin adds at the contact
    // point, unlike the pre-step velocities of an enter event.
    Vec2 rel = V(of->GetBody()->GetLinearVelocity()) - V(sf->GetBody()->GetLinearVelocity());
    for (int i = 0; i < n && count < static_cast<int>(out.size()); ++i) {
      ContactPoint2D& cp = out[static_cast<std::size_t>(count++)];
      cp.point = V(wm.points[i]);
      cp.normal = normal;
      cp.separation = wm.separations[i];
      cp.relativeVelocity = rel;
      cp.collider = oc;
      cp.otherCollider = me;
      cp.rigidbody = oc ? oc->attachedRigidbody() : nullptr;
      cp.otherRigidbody = me ? me->attachedRigidbody() : nullptr;
    }
  }
  return count;
}

} // namespace Engine::Physics

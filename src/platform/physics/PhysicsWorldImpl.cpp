/*
 * Puts rigid bodies and colliders into a Box2D world, takes them out again and keeps the Box2D
 * objects matching the component settings. Each Box2D object points back to its component through
 * user data, and the component's native record points to the Box2D object. Colliders go through
 * Attach, which finds the nearest live body above them or makes a static one, then places and
 * builds the outline; Detach undoes this and leaves the collider registered. Changes to a body's
 * fixtures or material end in UpdateMass, because Box2D recomputes mass from density. Lengths and
 * angles are converted from world units and degrees to metres and radians on the way in.
 */
#include "PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "physics/Collider2D.h"
#include "physics/CollisionListener.h"
#include "physics/Rigidbody2D.h"
#include "physics/TriggerListener.h"
#include "units.h"

namespace purrfall {

namespace {

// Box2D refuses shapes without area (and asserts on them); a collider scaled to nothing keeps a speck.
constexpr float MIN_EXTENT_METRES = 0.001f;



// Turns a point counter-clockwise about the origin: {1, 0} by 90 degrees gives {0, 1}. Zero
// degrees returns the point untouched, so unrotated shapes pick up no rounding.
Vec2 Rotate(Vec2 p, float degrees) {
    if (degrees == 0.0f) return p;
    const float c = std::cos(ToRadians(degrees));
    const float s = std::sin(ToRadians(degrees));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The Box2D shape of a placed outline, in metres on its body.
struct Box2DShape {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    // Points at the member that Build filled, inside this same struct, so a copy would still point
    // into the original.
    b2Shape* shape = nullptr;
};

// Points are scaled first, then turned, then moved to the collider's place on the body, and
// converted to metres last. Any other order would shear or misplace offset shapes under uneven
// scale.
void Build(const PlacedShape& placed, Box2DShape& out) {
    const ColliderShape& s = placed.shape;
    const Vec2 scale = placed.scale;
    auto onBody = [&](Vec2 local) {
        return ToMetres(Rotate({local.x * scale.x, local.y * scale.y}, placed.rotation) + placed.position);
    };
    switch (s.kind) {
        case ColliderShape::Kind::Circle: {
            // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale
            // {100, 60} gives 50 world units. The absolute value keeps a mirrored object's radius
            // positive.
            const float grow = std::max(std::abs(scale.x), std::abs(scale.y));
            out.circle.m_p = onBody(s.center);
            out.circle.m_radius = std::max(s.radius * grow * METRES_PER_UNIT, MIN_EXTENT_METRES);
            out.shape = &out.circle;
            break;
        }
        case ColliderShape::Kind::Box: {
            // SetAsBox takes half extents, so a width of 1 at scale 100 becomes 50 units before
            // conversion. A negative scale still gives a positive extent, while the centre is
            // mirrored through onBody.
            const float hx =
                std::max(std::abs(s.size.x * scale.x) * 0.5f * METRES_PER_UNIT, MIN_EXTENT_METRES);
            const float hy =
                std::max(std::abs(s.size.y * scale.y) * 0.5f * METRES_PER_UNIT, MIN_EXTENT_METRES);
            out.polygon.SetAsBox(hx, hy, onBody(s.center), ToRadians(placed.rotation));
            out.shape = &out.polygon;
            break;
        }
        case ColliderShape::Kind::Edge: {
            const b2Vec2 a = onBody(s.start);
            b2Vec2 b = onBody(s.end);
            // Compares squared lengths to avoid a square root. An edge whose ends nearly coincide
            // is stretched to the minimum length along x.
            if ((b - a).LengthSquared() < MIN_EXTENT_METRES * MIN_EXTENT_METRES)
                b.x = a.x + MIN_EXTENT_METRES;
            out.edge.SetTwoSided(a, b);
            out.shape = &out.edge;
            break;
        }
    }
}

// Copies a freshly built outline into the fixture's own shape, so the fixture and its contacts live on.
void Reshape(b2Fixture& fixture, const Box2DShape& built) {
    // The case is chosen by the fixture's existing type, so the collider must keep the same shape
    // kind for as long as the fixture lives; for another kind, the member copied here would be one
    // that Build never filled.
    b2Shape* target = fixture.GetShape();
    switch (target->GetType()) {
        case b2Shape::e_circle:
            *static_cast<b2CircleShape*>(target) = built.circle;
            break;
        case b2Shape::e_polygon:
            *static_cast<b2PolygonShape*>(target) = built.polygon;
            break;
        case b2Shape::e_edge:
            *static_cast<b2EdgeShape*>(target) = built.edge;
            break;
        default:
            break;
    }
}

// Guards both the index into layerMasks and the bit shifts made with a layer number.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT;
}


// A body definition at the object's place, which becomes the place the body is known to be synced to. An
// object placed at infinity (a broken tween) gets a body at the origin rather than one Box2D refuses.
b2BodyDef BodyAt(const GameObject& object, Vec2& syncedPosition, float& syncedRotation) {
    Vec2 position = object.Position().XY();
    float rotation = object.Rotation();
    syncedPosition = position;
    syncedRotation = rotation;
    // The synced values above keep the object's raw place, even when the body itself goes to the
    // origin.
    if (!IsPlacementFinite(position, rotation)) position = {}, rotation = 0.0f;
    b2BodyDef def;
    def.position = ToMetres(position);
    def.angle = ToRadians(rotation);
    return def;
}


// Removes the first match and keeps the order of the rest; an item that is not in the list is
// ignored.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e), world(ToMetres(PhysicsWorld::GRAVITY)) {
    // Layer pairs collide until SetLayerCollision clears their bits.
    layerMasks.fill(PhysicsWorld::ALL_LAYERS);
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The engine removes every object before its services, so this is only a safety net: forget the
    // Box2D objects the b2World is about to free.
    world.SetContactListener(nullptr);
    // With the pointer cleared, a component that outlives the world falls back to its stored
    // fields instead of reading a freed body.
    for (Rigidbody2D* body : bodies) Native(*body).body = nullptr;
    for (Collider2D* collider : colliders) Native(*collider) = ColliderNative{};
}

// The record sits behind a pointer, so a const component still gives out a mutable record.
BodyNative& PhysicsWorldImpl::Native(const Rigidbody2D& body) {
    return *body.native;
}

ColliderNative& PhysicsWorldImpl::Native(const Collider2D& collider) {
    return *collider.native;
}

// ---- bodies

void PhysicsWorldImpl::AddBody(Rigidbody2D& rb) {
    BodyNative& n = Native(rb);
    if (n.body) return;
    b2BodyDef def = BodyAt(rb.Object(), n.syncedPosition, n.syncedRotation);
    def.type = rb.bodyType == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
    // RemoveBody stores the velocities in these fields, so a body switched off and on again
    // resumes its motion.
    def.linearVelocity = ToMetres(rb.velocity);
    def.angularVelocity = ToRadians(rb.angularVelocity);
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    def.fixedRotation = rb.freezeRotation;
    def.bullet = rb.detectionMode == CollisionDetectionMode::Continuous;
    def.enabled = rb.simulated;
    def.gravityScale = rb.gravityScale;
    // RigidbodyOf reads this back. The static bodies made in Attach leave it unset, so the same
    // lookup yields null for them.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    // Must be set before the colliders are looked at below, since FindBody passes over a rigid
    // body without a Box2D body.
    n.body = world.CreateBody(&def);
    bodies.push_back(&rb);

    // Colliders of this object and of its children that were static (or on a farther body) now ride on it.
    std::vector<Collider2D*> below;
    std::vector<const GameObject*> open{&rb.Object()};
    // Walks the object and its whole subtree with an explicit stack; handles that no longer
    // resolve to an object are skipped.
    while (!open.empty()) {
        const GameObject* object = open.back();
        open.pop_back();
        for (Collider2D* collider : object->GetComponents<Collider2D>()) below.push_back(collider);
        for (ObjectHandle child : object->Children())
            if (const GameObject* c = engine.Get(child)) open.push_back(c);
    }
    for (Collider2D* collider : below) {
        ColliderNative& cn = Native(*collider);
        // A collider below a nearer live body still finds that one and stays put. Colliders
        // without a fixture are out of the world and are left alone.
        if (cn.fixture && FindBody(*collider) != cn.rigidbody) {
            Detach(*collider);
            Attach(*collider);
        }
    }
    // Attach already updates the mass for the colliders it moves; this call also covers a body
    // that gained none.
    UpdateMass(rb);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody2D& rb) {
    BodyNative& n = Native(rb);
    if (!n.body) return;
    // Saved before the Box2D body goes, so that the getters and a later AddBody continue from the
    // last simulated values.
    rb.velocity = ToUnits(n.body->GetLinearVelocity());
    rb.angularVelocity = ToDegrees(n.body->GetAngularVelocity());

    // Collected up front because Detach clears the rigidbody pointer that identifies the riders.
    // They are detached before DestroyBody, which would otherwise free their fixtures and leave
    // the records dangling.
    std::vector<Collider2D*> riders;
    for (Collider2D* collider : colliders)
        if (Native(*collider).rigidbody == &rb) riders.push_back(collider);
    for (Collider2D* collider : riders) Detach(*collider);
    world.DestroyBody(n.body);
    // Cleared before the riders are attached again, so that FindBody looks past this body.
    n.body = nullptr;
    EraseOne(bodies, &rb);

    // A body switched off on a live object leaves its colliders behind, static or on a farther body.
    for (Collider2D* collider : riders)
        if (!collider->Object().IsDestroying()) Attach(*collider);
}

// The search starts at the collider's own object and climbs; the first rigid body that has a Box2D
// body wins.
Rigidbody2D* PhysicsWorldImpl::FindBody(const Collider2D& collider) const {
    for (GameObject* object = &collider.Object(); object; object = object->Parent())
        if (auto* rb = object->GetComponent<Rigidbody2D>(); rb && Native(*rb).body) return rb;
    return nullptr;
}

void PhysicsWorldImpl::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = Native(rb).body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Starts from the fixtures' densities on each call, so repeated calls do not compound an
    // earlier scaling.
    body->ResetMassData();
    if (rb.useAutoMass) return;
    // The chosen mass replaces the colliders' own; the rotational inertia scales with it.
    b2MassData data;
    body->GetMassData(&data);
    // Box2D gives inertia about the body origin, so the share due to the centre's distance is
    // taken off before scaling and added back after. With mass 2, inertia 3 and a centre 1 m away,
    // the central part is 1; a chosen mass of 4 makes it 2, and the result is 2 + 4 * 1 = 6.
    const float offset = b2Dot(data.center, data.center);
    float central = data.I - data.mass * offset;
    central = data.mass > 0.0f ? central * rb.mass / data.mass : 0.0f;
    // Box2D subtracts the offset share again and asserts that the rest is positive. When the
    // central part is too small to survive float rounding, zero is passed instead, and the body
    // then does not turn under torque. A body with fixed rotation also ends here.
    data.I = central > 1e-4f * rb.mass * offset && central > 0.0f ? central + rb.mass * offset : 0.0f;
    data.mass = rb.mass;
    body->SetMassData(&data);
}

// ---- colliders

void PhysicsWorldImpl::AddCollider(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    if (n.registered) return;
    // Registered means that the collider belongs to the world; its fixture can still come and go
    // through Detach and Attach.
    n.registered = true;
    colliders.push_back(&collider);
    Attach(collider);
}

void PhysicsWorldImpl::RemoveCollider(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    if (!n.registered) return;
    Detach(collider);
    n.registered = false;
    EraseOne(colliders, &collider);
}

// A new fixture starts with no contacts, so the old ones end and overlaps begin again.
// RefreshShape keeps them instead.
void PhysicsWorldImpl::RebuildCollider(Collider2D& collider) {
    if (!Native(collider).fixture) return;
    Detach(collider);
    Attach(collider);
}

void PhysicsWorldImpl::Attach(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    GameObject& object = collider.Object();
    // Set before Place is called, which reads it to decide what the outline is relative to.
    n.rigidbody = FindBody(collider);
    if (n.rigidbody) {
        n.body = Native(*n.rigidbody).body;
    } else {
        b2BodyDef def = BodyAt(object, n.syncedPosition, n.syncedRotation);
        def.type = b2_staticBody;
        n.body = world.CreateBody(&def);
    }
    n.placed = Place(collider);
    Box2DShape built;
    Build(n.placed, built);
    b2FixtureDef def;
    def.shape = built.shape;
    def.density = collider.density;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.isSensor = collider.trigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    // Box2D clones the shape, so the local outline may go out of scope afterwards.
    n.fixture = n.body->CreateFixture(&def);
    n.layer = object.Layer();
    // CreateFixture recomputes the body's mass from its fixtures when the density is above zero,
    // so a chosen mass has to be put back.
    if (n.rigidbody) UpdateMass(*n.rigidbody);
    if (collider.trigger) WakeOverlapping(*n.fixture);
}

void PhysicsWorldImpl::Refilter(b2Fixture& fixture) {
    // Flags the existing contacts for filtering and lets the broad phase look for pairs that were
    // refused before. The wake below is needed because Box2D does not update a contact while both
    // its bodies sleep.
    fixture.Refilter();
    FindContactsAtNextStep(*fixture.GetBody());
    WakeOverlapping(fixture);
}

void PhysicsWorldImpl::FindContactsAtNextStep(b2Body& body) {
    // Moving a body onto itself raises Box2D's "new contacts" flag.
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

void PhysicsWorldImpl::WakeOverlapping(b2Fixture& fixture) {
    // Box2D leaves a new trigger pair untouched while its body sleeps (a ball at rest on the pile); woken,
    // the body tells the trigger it is there.
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* found) override {
            // The query compares bounding boxes, so a near neighbour that does not truly touch may
            // be woken too. Returning true continues the search.
            found->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (int i = 0; i < fixture.GetShape()->GetChildCount(); ++i) {
        b2AABB box;
        fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), i);
        world.QueryAABB(&waker, box);
    }
    fixture.GetBody()->SetAwake(true);
}

void PhysicsWorldImpl::Detach(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    if (!n.fixture) return;
    // Box2D ends the fixture's touching contacts here; trigger pairs become exits in the queue.
    if (n.rigidbody) {
        // A shared body loses just this fixture, and its mass is then worked out again. A static
        // body belongs to this collider alone, so destroying it frees the fixture as well.
        n.body->DestroyFixture(n.fixture);
        UpdateMass(*n.rigidbody);
    } else {
        world.DestroyBody(n.body);
    }
    n.fixture = nullptr;
    n.body = nullptr;
    n.rigidbody = nullptr;
}

PlacedShape PhysicsWorldImpl::Place(const Collider2D& collider) const {
    const ColliderNative& n = Native(collider);
    const GameObject& object = collider.Object();
    PlacedShape placed;
    placed.shape = collider.LocalShape();
    const Vec3 scale = object.LossyScale();
    placed.scale = {scale.x, scale.y};
    // A collider on the body's own object, or on its own static body, keeps a zero place because
    // the body already sits where the object is.
    if (n.rigidbody && &n.rigidbody->Object() != &object) {
        const GameObject& owner = n.rigidbody->Object();
        const float ownerRotation = owner.Rotation();
        // The world offset is turned back into the owner's frame. With the owner at {10, 0} turned
        // 90 degrees and the object at {10, 5} turned 120, the offset {0, 5} becomes {5, 0} and
        // the rotation 30.
        placed.position = Rotate(object.Position().XY() - owner.Position().XY(), -ownerRotation);
        placed.rotation = object.Rotation() - ownerRotation;
    }
    return placed;
}

void PhysicsWorldImpl::RefreshShape(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    if (!n.fixture) return;
    const PlacedShape placed = Place(collider);
    // An unchanged outline returns here, so that repeated calls do not keep waking the body.
    if (placed == n.placed) return;
    n.placed = placed;
    Box2DShape built;
    Build(placed, built);
    Reshape(*n.fixture, built);
    // Moving the body onto itself refreshes the broad phase with the new bounds; waking it lets the solver
    // push apart what the change made overlap. Contacts are kept, so no contact begins anew.
    n.body->SetTransform(n.body->GetPosition(), n.body->GetAngle());
    n.body->SetAwake(true);
    if (n.rigidbody) UpdateMass(*n.rigidbody);
}

void PhysicsWorldImpl::RefreshMaterial(Collider2D& collider) {
    ColliderNative& n = Native(collider);
    if (!n.fixture) return;
    n.fixture->SetFriction(collider.friction);
    n.fixture->SetRestitution(collider.bounciness);
    n.fixture->SetDensity(collider.density);
    // A contact stores its mixed friction and restitution when it is created, so existing ones
    // must be reset to see the new values. The list covers the whole body, hence the test for this
    // fixture.
    for (b2ContactEdge* edge = n.body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() != n.fixture && contact->GetFixtureB() != n.fixture) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
    // SetDensity does not change the body's mass by itself.
    if (n.rigidbody) UpdateMass(*n.rigidbody);
}

// ---- layers and queries

void PhysicsWorldImpl::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Layer collision refused for layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // Both masks are written to keep the matrix symmetric: turning off layers 2 and 5 clears bit 5
    // in mask 2 and bit 2 in mask 5.
    auto set = [collide](std::uint32_t& mask, int bit) {
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
    };
    set(layerMasks[layerA], layerB);
    set(layerMasks[layerB], layerA);
    for (Collider2D* collider : colliders)
        if (b2Fixture* fixture = Native(*collider).fixture) Refilter(*fixture);
}

bool PhysicsWorldImpl::LayersCollide(int layerA, int layerB) const {
    // An out-of-range layer has no mask and counts as colliding with everything.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return true;
    return (layerMasks[layerA] >> layerB) & 1u;
}

std::vector<Collider2D*> PhysicsWorldImpl::OverlapCircle(Vec2 center, float radius,
                                                         std::uint32_t layerMask) const {
    std::vector<Collider2D*> found;
    if (!IsFinite(center) || !std::isfinite(radius)) return found;
    b2CircleShape probe;
    // A negative radius is treated as zero, which probes a single point.
    probe.m_radius = std::max(radius, 0.0f) * METRES_PER_UNIT;
    const b2Transform at(ToMetres(center), b2Rot(0.0f));

    struct Query final : b2QueryCallback {
        const b2CircleShape& probe;
        const b2Transform& at;
        std::uint32_t layerMask;
        std::vector<Collider2D*>& found;
        Query(const b2CircleShape& p, const b2Transform& t, std::uint32_t m, std::vector<Collider2D*>& f)
            : probe(p), at(t), layerMask(m), found(f) {}
        // Triggers are reported like solid colliders, while objects being destroyed are left out.
        // A collider on an out-of-range layer matches only a query for all layers.
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = ColliderOf(fixture);
            const GameObject& object = collider->Object();
            if (object.IsDestroying()) return true;
            const int layer = object.Layer();
            const bool inMask =
                ValidLayer(layer) ? ((layerMask >> layer) & 1u) != 0 : layerMask == PhysicsWorld::ALL_LAYERS;
            // The broad phase returns candidates by enlarged boxes, so the exact outlines are
            // tested here. Child index 0 is enough because circles, boxes and single edges have
            // one child.
            if (inMask &&
                b2TestOverlap(&probe, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform()))
                found.push_back(collider);
            return true;
        }
    } query(probe, at, layerMask, found);

    b2AABB box;
    box.lowerBound = at.p - b2Vec2(probe.m_radius, probe.m_radius);
    box.upperBound = at.p + b2Vec2(probe.m_radius, probe.m_radius);
    world.QueryAABB(&query, box);
    return found;
}

}  // namespace purrfall

namespace purrfall {

// Takes a snapshot with one view per fixture, static bodies included. Shape and mass centres are
// in the body's own frame in world units, while the angle stays in radians.
std::vector<PhysicsWorld::FixtureView> PhysicsWorldImpl::Fixtures() const {
    std::vector<PhysicsWorld::FixtureView> views;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = const_cast<b2Body*>(body)->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            PhysicsWorld::FixtureView view;
            if (const auto* collider = reinterpret_cast<const Collider2D*>(fixture->GetUserData().pointer))
                view.object = collider->Object().Name();
            view.circle = fixture->GetType() == b2Shape::e_circle;
            view.sensor = fixture->IsSensor();
            view.dynamic = body->GetType() == b2_dynamicBody;
            if (view.circle)
                view.shapeCenter = ToUnits(static_cast<const b2CircleShape*>(fixture->GetShape())->m_p);
            view.massCenter = ToUnits(body->GetLocalCenter());
            view.bodyAngle = body->GetAngle();
            views.push_back(std::move(view));
        }
    }
    return views;
}

}  // namespace purrfall

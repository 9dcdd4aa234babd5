// Internal to the physics folder: the Box2D side of PhysicsWorld. It owns the b2World, keeps the bodies and
// colliders that are in it, filters pairs by layer, collects contact and trigger events while Box2D steps
// and delivers them once it is unlocked.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "physics/ColliderShape.h"
#include "physics/PhysicsWorld.h"
#include "units.h"

namespace purrfall {

class Collider2D;
class GameObject;
class Rigidbody2D;

// The component a fixture or its body belongs to, and whether a place is one Box2D can take.
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}
inline Rigidbody2D* RigidbodyOf(b2Fixture* fixture) {
    return reinterpret_cast<Rigidbody2D*>(fixture->GetBody()->GetUserData().pointer);
}
inline bool IsPlacementFinite(Vec2 position, float rotation) {
    return IsFinite(position) && std::isfinite(rotation);
}

// A collider's outline as it sits on its Box2D body: the local outline, the object's world scale and the
// object's place relative to the body (world units, degrees).
struct PlacedShape {
    ColliderShape shape;
    Vec2 scale{1.0f, 1.0f};
    Vec2 position;
    float rotation = 0.0f;

    bool operator==(const PlacedShape&) const = default;
};

struct BodyNative {
    b2Body* body = nullptr;
    // The object's placement as the world last saw or wrote it; anything else means the game moved it.
    Vec2 syncedPosition;
    float syncedRotation = 0.0f;
};

struct ColliderNative {
    bool registered = false;
    Rigidbody2D* rigidbody = nullptr;  // null: the collider has a static body of its own
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    PlacedShape placed;
    int layer = 0;
    Vec2 syncedPosition;  // own static body only
    float syncedRotation = 0.0f;
};

class PhysicsWorldImpl final : public b2ContactListener, public b2ContactFilter {
public:
    explicit PhysicsWorldImpl(Engine& engine);
    ~PhysicsWorldImpl() override;
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // The engine's world (made on first use), for the components of this folder.
    static PhysicsWorldImpl& Of(Engine& engine);

    // ---- membership (components call these from OnEnable / OnDisable and their setters)
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // A setting that Box2D only takes at creation (trigger flag) changed: build the fixture again.
    void RebuildCollider(Collider2D& collider);
    void RefreshShape(Collider2D& collider);
    void RefreshMaterial(Collider2D& collider);
    void UpdateMass(Rigidbody2D& body);

    // ---- the step
    void Step(float dt);
    // Hands the collected events to the listeners; a no-op while already delivering (the running
    // delivery takes what is added meanwhile). Exits caused by the game between steps wait for the next
    // step's delivery, so that no callback runs inside the game's own call, unless a body or collider is
    // about to be deleted: its OnDestroy delivers what is pending while every component still exists.
    void Deliver();

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const;
    std::size_t BodyCount() const { return static_cast<std::size_t>(world.GetBodyCount()); }
    std::vector<PhysicsWorld::FixtureView> Fixtures() const;

    // b2ContactListener, b2ContactFilter: called by Box2D, also while it is locked.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    // Box2D looks for the pairs of a body whose type, filter or activity changed only after its next
    // solve, one step late; this has it look at the start of the next step instead.
    static void FindContactsAtNextStep(b2Body& body);

    static BodyNative& Native(const Rigidbody2D& body);
    static ColliderNative& Native(const Collider2D& collider);

private:
    struct Event {
        enum class Kind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
        Kind kind = Kind::CollisionEnter;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Rigidbody2D* bodyA = nullptr;  // the bodies as they were when the event happened
        Rigidbody2D* bodyB = nullptr;
        // Contact begins only: world units, normal from a to b, centre velocities in units/s.
        int pointCount = 0;
        std::array<Vec2, 2> points;
        Vec2 normal;
        Vec2 velocityA;
        Vec2 velocityB;
    };

    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    // Asks Box2D to filter the fixture's pairs again (its layer or the matrix changed).
    void Refilter(b2Fixture& fixture);
    void WakeOverlapping(b2Fixture& fixture);
    Rigidbody2D* FindBody(const Collider2D& collider) const;
    PlacedShape Place(const Collider2D& collider) const;
    void RemoveDestroyed();
    void SyncFromObjects();
    void WriteBack();
    void CollectStays();
    Event MakeEvent(Event::Kind kind, b2Contact* contact) const;
    void DeliverSide(const Event& event, bool sideA);

    Engine& engine;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::array<std::uint32_t, PhysicsWorld::LAYER_COUNT> layerMasks;
    std::deque<Event> pending;
    bool delivering = false;
};

}  // namespace purrfall

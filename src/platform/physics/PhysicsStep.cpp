// A physics step of the world: objects moved by the game go to their bodies, Box2D steps, the bodies'
// places come back to their objects, and the contacts and trigger events collected meanwhile are delivered
// to the listeners in order once the world is unlocked.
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

// Calls every enabled listener of type L on the object, unless the object is being destroyed (also when
// an earlier listener of the same call destroyed it). A throwing listener is logged; the others still hear.
template <class L, class F>
void Notify(GameObject& object, F&& call) {
    // An inactive object hears nothing, even if the event was queued while it was active.
    if (!object.ActiveInHierarchy()) return;
    std::vector<L*> listeners;  // taken first: a listener may add components to its object
    for (const auto& component : object.Components())
        if (component->Enabled())
            if (auto* listener = dynamic_cast<L*>(component.get())) listeners.push_back(listener);
    for (L* listener : listeners) {
        if (object.IsDestroying()) return;
        try {
            call(*listener);
        } catch (const std::exception& e) {
            Log::Error("Exception in a physics callback of " + object.Name() + ": " + e.what());
        }
    }
}

}  // namespace

// ---- the step

void PhysicsWorldImpl::Step(float dt) {
    // The order matters. Doomed objects leave before anything is synced or simulated, and game
    // moves reach the bodies before Box2D steps. Box2D locks the world during its step, so
    // contacts are queued then, and listeners run last, when they see the written-back positions
    // and may change the world. Stays are collected after the step, which places them behind its
    // enters and exits.
    RemoveDestroyed();
    SyncFromObjects();
    world.Step(dt, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    WriteBack();
    CollectStays();
    Deliver();
}

void PhysicsWorldImpl::RemoveDestroyed() {
    // An exit delivered here may destroy more objects; go on until none is left in the world.
    while (true) {
        // Both lists are filled before anything is removed, so the loops over bodies and colliders
        // do not run while those change.
        std::vector<Rigidbody2D*> doomedBodies;
        for (Rigidbody2D* body : bodies)
            if (body->Object().IsDestroying()) doomedBodies.push_back(body);
        std::vector<Collider2D*> doomedColliders;
        for (Collider2D* collider : colliders)
            if (collider->Object().IsDestroying()) doomedColliders.push_back(collider);
        if (doomedBodies.empty() && doomedColliders.empty()) return;
        for (Rigidbody2D* body : doomedBodies) RemoveBody(*body);
        for (Collider2D* collider : doomedColliders) RemoveCollider(*collider);
    }
}

void PhysicsWorldImpl::SyncFromObjects() {
    // Objects the game moved or turned since the last step take their bodies with them.
    auto follow = [](const GameObject& object, b2Body& body, Vec2& syncedPosition, float& syncedRotation) {
        const Vec2 position = object.Position().XY();
        const float rotation = object.Rotation();
        // WriteBack records what it wrote, so a body's own motion compares equal here and only a
        // move from outside passes.
        if (position == syncedPosition && rotation == syncedRotation) return;
        syncedPosition = position;
        syncedRotation = rotation;
        // A NaN or infinite placement never reaches Box2D; the body keeps its last one.
        if (!IsPlacementFinite(position, rotation)) return;
        body.SetTransform(ToMetres(position), ToRadians(rotation));
        // SetTransform does not wake a sleeping body, which would otherwise hang unsimulated at
        // its new place.
        body.SetAwake(true);
    };
    for (Rigidbody2D* rb : bodies) {
        BodyNative& n = Native(*rb);
        follow(rb->Object(), *n.body, n.syncedPosition, n.syncedRotation);
    }
    for (Collider2D* collider : colliders) {
        ColliderNative& n = Native(*collider);
        if (!n.fixture) continue;
        const int layer = collider->Object().Layer();
        if (layer != n.layer) {
            // Box2D filters a pair once, when it is found; a new layer has to ask again.
            n.layer = layer;
            Refilter(*n.fixture);
        }
        // A collider with a rigidbody moves with the body handled in the first loop; one without
        // follows its own object.
        if (!n.rigidbody) follow(collider->Object(), *n.body, n.syncedPosition, n.syncedRotation);
        // Done on each step because a change to the object's transform does not pass through the
        // setters that call ShapeChanged.
        RefreshShape(*collider);
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (Rigidbody2D* rb : bodies) {
        BodyNative& n = Native(*rb);
        const b2Body& body = *n.body;
        // A sleeping or disabled body was not moved by the solver, so its object is left as it is.
        if (!body.IsEnabled() || !body.IsAwake()) continue;
        const Vec2 position = ToUnits(body.GetPosition());
        const float rotation = ToDegrees(body.GetAngle());
        GameObject& object = rb->Object();
        if (const GameObject* parent = object.Parent()) {
            object.SetPosition({position.x, position.y, object.Position().z});
            // Local rotation is what remains after the parent's: a body at 90 degrees under a
            // parent at 30 gets 60.
            object.transform.localRotation = rotation - parent->Rotation();
            // Read back from the object, not taken from the body, because the trip through the
            // parent's space can round. A stored value that differed slightly would look like a
            // game move on the next step.
            n.syncedPosition = object.Position().XY();
            n.syncedRotation = object.Rotation();
        } else {
            // Without a parent, local and world placement are the same; z is not touched.
            object.transform.localPosition.x = position.x;
            object.transform.localPosition.y = position.y;
            object.transform.localRotation = rotation;
            n.syncedPosition = position;
            n.syncedRotation = rotation;
        }
    }
}

void PhysicsWorldImpl::CollectStays() {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D's list also holds pairs whose bounding boxes overlap while the shapes do not
        // touch.
        if (!contact->IsTouching()) continue;
        // Solid pairs get no stay events. A sensor pair that began touching in this step gets its
        // enter and a stay in the same delivery.
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) continue;
        pending.push_back(MakeEvent(Event::Kind::TriggerStay, contact));
    }
}

// ---- events

PhysicsWorldImpl::Event PhysicsWorldImpl::MakeEvent(Event::Kind kind, b2Contact* contact) const {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    Event event;
    event.kind = kind;
    event.a = ColliderOf(a);
    event.b = ColliderOf(b);
    event.bodyA = RigidbodyOf(a);
    event.bodyB = RigidbodyOf(b);
    return event;
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Event event = MakeEvent(trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, contact);
    if (!trigger) {
        // Points, normal and velocities are copied now, because the contact may have changed or
        // gone by the time of delivery. Box2D reports the contact before solving it, so the
        // velocities are those of the approach.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
        for (int i = 0; i < event.pointCount; ++i) event.points[i] = ToUnits(manifold.points[i]);
        event.normal = {manifold.normal.x, manifold.normal.y};
        event.velocityA = ToUnits(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
        event.velocityB = ToUnits(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    }
    pending.push_back(event);
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
    // Solid pairs queue nothing when they part. Box2D also calls this when a touching fixture is
    // destroyed, so exits can arrive outside a step.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        pending.push_back(MakeEvent(Event::Kind::TriggerExit, contact));
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Replaces Box2D's default category and mask test, so the objects' layers decide.
    return LayersCollide(ColliderOf(fixtureA)->Object().Layer(), ColliderOf(fixtureB)->Object().Layer());
}

void PhysicsWorldImpl::Deliver() {
    // A listener can lead back here, for example by destroying a collider. The inner call returns
    // at once, and the outer loop delivers whatever was added, in queue order.
    if (delivering) return;
    delivering = true;
    struct Done {
        bool& flag;
        // The destructor clears the flag even if an exception escapes a listener; Notify catches
        // only those derived from std::exception. A flag left set would stop all later deliveries.
        ~Done() { flag = false; }
    } done{delivering};
    while (!pending.empty()) {
        // Copied and popped before the listeners run, since they may append to the queue.
        const Event event = pending.front();
        pending.pop_front();
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
}

void PhysicsWorldImpl::DeliverSide(const Event& event, bool sideA) {
    Collider2D& self = *(sideA ? event.a : event.b);
    Collider2D& other = *(sideA ? event.b : event.a);
    Rigidbody2D* selfBody = sideA ? event.bodyA : event.bodyB;
    GameObject* receivers[2] = {&self.Object(), nullptr};
    // When the rigidbody sits on another object, such as a parent of the collider's, both objects
    // hear the event; when it is the same object, it hears once.
    if (selfBody && &selfBody->Object() != &self.Object()) receivers[1] = &selfBody->Object();

    if (event.kind == Event::Kind::CollisionEnter) {
        Collision collision;
        collision.ownCollider = &self;
        collision.otherCollider = &other;
        collision.otherObject = &other.Object();
        collision.otherBody = sideA ? event.bodyB : event.bodyA;
        collision.contactCount = event.pointCount;
        // Box2D's normal points from A to B. With A below B it is (0, 1), so A receives (0, -1)
        // and B receives (0, 1).
        const Vec2 normal = sideA ? event.normal * -1.0f : event.normal;  // from the other towards self
        for (int i = 0; i < event.pointCount; ++i) collision.contacts[i] = {event.points[i], normal};
        collision.relativeVelocity =
            sideA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
        for (GameObject* receiver : receivers)
            if (receiver)
                Notify<CollisionListener>(*receiver,
                                          [&](CollisionListener& l) { l.OnCollisionEnter(collision); });
        return;
    }
    for (GameObject* receiver : receivers) {
        if (!receiver) continue;
        Notify<TriggerListener>(*receiver, [&](TriggerListener& l) {
            switch (event.kind) {
                case Event::Kind::TriggerEnter:
                    l.OnTriggerEnter(other);
                    break;
                case Event::Kind::TriggerStay:
                    l.OnTriggerStay(other);
                    break;
                // TriggerExit is what remains here, as CollisionEnter returned above.
                default:
                    l.OnTriggerExit(other);
                    break;
            }
        });
    }
}

}  // namespace purrfall

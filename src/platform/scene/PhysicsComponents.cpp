/*
 * Teaches the scene loader to make rigidbodies and three kinds of collider. Each registration
 * gives the registry a factory that works in two stages: it reads and checks the settings while
 * the scene is being parsed, then returns a builder holding copies of the checked values. The
 * builder runs later, once for each object made, and touches no JSON. The colliders share one
 * path, which reads a common set of surface settings next to the outline settings of each kind.
 */
#include "PhysicsComponents.h"

#include <functional>

#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "scene/ComponentRegistry.h"
#include "scene/SceneError.h"

namespace purrfall {

namespace {

struct Material {
    bool trigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    // Each member is passed as its own fallback, so the initialisers above are the defaults for
    // absent fields.
    static Material Read(ComponentReader& r) {
        Material m;
        m.trigger = r.Bool("isTrigger", m.trigger);
        m.offset = r.Vector2("offset", m.offset);
        m.friction = r.Float("friction", m.friction);
        m.bounciness = r.Float("bounciness", m.bounciness);
        m.density = r.Float("density", m.density);
        return m;
    }
    void Apply(Collider2D& c) const {
        c.SetIsTrigger(trigger);
        c.SetOffset(offset);
        c.SetFriction(friction);
        c.SetBounciness(bounciness);
        c.SetDensity(density);
    }
};

// Every collider reads the material; readShape reads the collider's own outline and gives what sets it.
template <class T, class ReadShape>
void RegisterCollider(ComponentRegistry& registry, const char* type, ReadShape readShape) {
    // The registry keeps this lambda after RegisterCollider returns, so readShape is captured by
    // copy.
    registry.Register(type, [readShape](ComponentReader& r) -> ComponentRegistry::Builder {
        const Material m = Material::Read(r);
        // Runs at load time, so a bad outline is refused with the file; only the function it
        // returns goes into the builder.
        const std::function<void(T&)> shape = readShape(r);
        return [m, shape](GameObject& o) {
            auto& c = o.AddComponent<T>();
            m.Apply(c);
            shape(c);
        };
    });
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register("Rigidbody2D", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string type = r.String("bodyType", "dynamic");
        // Two words pass, which lets the builder below treat anything other than "kinematic" as
        // dynamic.
        if (type != "dynamic" && type != "kinematic")
            ComponentReader::Fail("bodyType", "expected \"dynamic\" or \"kinematic\"");
        const std::string detection = r.String("collisionDetection", "discrete");
        if (detection != "discrete" && detection != "continuous")
            ComponentReader::Fail("collisionDetection", "expected \"discrete\" or \"continuous\"");
        const float gravityScale = r.Float("gravityScale", 1.0f);
        const bool autoMass = r.Bool("useAutoMass", false);
        // Read and checked even with useAutoMass on: a mass of 5 is then accepted but not applied,
        // and a mass of 0 still fails the load. Skipping the read would make CheckAllRead report
        // the field as unknown.
        const float mass = r.Float("mass", 1.0f);
        if (mass <= 0.0f) ComponentReader::Fail("mass", "expected a mass above 0");
        const float linearDamping = r.Float("linearDamping", 0.0f);
        const float angularDamping = r.Float("angularDamping", 0.05f);
        const bool freezeRotation = r.Bool("freezeRotation", false);
        const bool simulated = r.Bool("simulated", true);
        // Captures by value because the reader is gone by the time the builder runs.
        return [=](GameObject& o) {
            auto& body = o.AddComponent<Rigidbody2D>();
            body.SetType(type == "kinematic" ? BodyType::Kinematic : BodyType::Dynamic);
            body.SetDetectionMode(detection == "continuous" ? CollisionDetectionMode::Continuous
                                                            : CollisionDetectionMode::Discrete);
            body.SetGravityScale(gravityScale);
            body.SetUseAutoMass(autoMass);
            if (!autoMass) body.SetMass(mass);
            body.SetLinearDamping(linearDamping);
            body.SetAngularDamping(angularDamping);
            body.SetFreezeRotation(freezeRotation);
            body.SetSimulated(simulated);
        };
    });
    RegisterCollider<CircleCollider2D>(registry, "CircleCollider2D", [](ComponentReader& r) {
        const float radius = r.Float("radius", 0.5f);
        if (radius <= 0.0f) ComponentReader::Fail("radius", "expected a radius above 0");
        return [radius](CircleCollider2D& c) { c.SetRadius(radius); };
    });
    RegisterCollider<BoxCollider2D>(registry, "BoxCollider2D", [](ComponentReader& r) {
        const Vec2 size = r.Vector2("size", {1.0f, 1.0f});
        // Both sides must be positive, so [2, 0] is refused.
        if (size.x <= 0.0f || size.y <= 0.0f)
            ComponentReader::Fail("size", "expected a width and height above 0");
        return [size](BoxCollider2D& c) { c.SetSize(size); };
    });
    RegisterCollider<EdgeCollider2D>(registry, "EdgeCollider2D", [](ComponentReader& r) {
        const Vec2 start = r.Vector2("start", {-0.5f, 0.0f});
        const Vec2 end = r.Vector2("end", {0.5f, 0.0f});
        // The check covers defaults too: a file giving only "start": [0.5, 0] meets the default
        // end and fails.
        if (start == end) ComponentReader::Fail("end", "an edge needs two different points");
        return [start, end](EdgeCollider2D& c) { c.SetPoints(start, end); };
    });
}

}  // namespace purrfall

#include "PhysicsComponents.h"

#include <map>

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

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register("Rigidbody2D", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const std::string type = r.String("bodyType", "dynamic");
        if (type != "dynamic" && type != "kinematic")
            ComponentReader::Fail("bodyType", "expected \"dynamic\" or \"kinematic\"");
        const std::string detection = r.String("collisionDetection", "discrete");
        if (detection != "discrete" && detection != "continuous")
            ComponentReader::Fail("collisionDetection", "expected \"discrete\" or \"continuous\"");
        const float gravityScale = r.Float("gravityScale", 1.0f);
        const bool autoMass = r.Bool("useAutoMass", false);
        const float mass = r.Float("mass", 1.0f);
        if (mass <= 0.0f) ComponentReader::Fail("mass", "expected a mass above 0");
        const float linearDamping = r.Float("linearDamping", 0.0f);
        const float angularDamping = r.Float("angularDamping", 0.05f);
        const bool freezeRotation = r.Bool("freezeRotation", false);
        const bool simulated = r.Bool("simulated", true);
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
    registry.Register("CircleCollider2D", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const Material m = Material::Read(r);
        const float radius = r.Float("radius", 0.5f);
        if (radius <= 0.0f) ComponentReader::Fail("radius", "expected a radius above 0");
        return [=](GameObject& o) {
            auto& c = o.AddComponent<CircleCollider2D>();
            m.Apply(c);
            c.SetRadius(radius);
        };
    });
    registry.Register("BoxCollider2D", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const Material m = Material::Read(r);
        const Vec2 size = r.Vector2("size", {1.0f, 1.0f});
        if (size.x <= 0.0f || size.y <= 0.0f)
            ComponentReader::Fail("size", "expected a width and height above 0");
        return [=](GameObject& o) {
            auto& c = o.AddComponent<BoxCollider2D>();
            m.Apply(c);
            c.SetSize(size);
        };
    });
    registry.Register("EdgeCollider2D", [](ComponentReader& r) -> ComponentRegistry::Builder {
        const Material m = Material::Read(r);
        const Vec2 start = r.Vector2("start", {-0.5f, 0.0f});
        const Vec2 end = r.Vector2("end", {0.5f, 0.0f});
        if (start == end) ComponentReader::Fail("end", "an edge needs two different points");
        return [=](GameObject& o) {
            auto& c = o.AddComponent<EdgeCollider2D>();
            m.Apply(c);
            c.SetPoints(start, end);
        };
    });
}

}  // namespace purrfall

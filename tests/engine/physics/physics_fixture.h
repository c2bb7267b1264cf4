#pragma once
// A scene with builders for the shapes the physics tests use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"

namespace engine::test {

/// Counts the notifications its object receives, naming the other collider's object.
class EventLog : public Component {
public:
    std::vector<std::string> enters, exits, collisions;
    std::vector<Collision> collisionData;
    void OnTriggerEnter(Collider& other) override { enters.push_back(other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->name());
        collisionData.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Physics::Shutdown();
    }
    void TearDown() override {
        scene.Clear();
        Physics::Shutdown();
    }

    GameObject* Object(const std::string& name, const Vec3& pos, int layer = layers::Default,
                       Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent, false);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        return go;
    }
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size,
                    int layer = layers::Default, bool trigger = false) {
        GameObject* go = Object(name, pos, layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        go->SetActive(true);
        return go;
    }
    GameObject* Sphere(const std::string& name, const Vec3& pos, float radius,
                       int layer = layers::Default, bool trigger = false) {
        GameObject* go = Object(name, pos, layer);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        go->SetActive(true);
        return go;
    }
    /// An upright capsule with its base at `feet`.
    CapsuleCollider* Capsule(GameObject* go, float radius, float height,
                             const Vec3& center = Vec3(0)) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetCenter(center);
        return c;
    }
    /// A 40 x 1 x 40 m ground slab whose top is at y = 0.
    GameObject* Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}, layers::City); }

    /// Runs frames of 1/50 s (one fixed step each).
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) scene.RunFrame(0.02f);
    }

    Scene scene;
};

}  // namespace engine::test

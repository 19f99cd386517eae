#pragma once
// Shared pieces of the collision-world tests: a component that writes down every physics
// notification it hears, box builders, and a fixture on a fresh engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine;

// "TriggerEnter:Cone" style lines, one per notification, in order.
class Recorder : public Component {
  public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o.gameObject()); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o.gameObject()); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o.gameObject()); }
    void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c); }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }
    // Events other than stays, which repeat every step.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find("Stay") == std::string::npos)
                out.push_back(e);
        return out;
    }
    void Clear() {
        events.clear();
        collisions.clear();
    }

  private:
    void Note(const char* what, GameObject& other) {
        events.push_back(std::string(what) + ":" + other.name());
    }
    void NoteCollision(const char* what, const Collision& c) {
        Note(what, *c.gameObject);
        collisions.push_back(c);
    }
};

// Counts the physics steps the engine ran (FixedUpdate comes once per step).
class StepCounter : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Counts colliders tagged "AI" inside its volume, as a spawn point does.
class Occupancy : public Component {
  public:
    std::vector<GameObject*> inside;
    void OnTriggerEnter(Collider& o) override {
        if (o.gameObject().CompareTag("AI"))
            inside.push_back(&o.gameObject());
    }
    void OnTriggerExit(Collider& o) override {
        if (o.gameObject().CompareTag("AI"))
            inside.erase(std::remove(inside.begin(), inside.end(), &o.gameObject()), inside.end());
    }
};

inline BoxCollider* AddBox(GameObject* go, Vector3 size = {1, 1, 1}, bool trigger = false,
                           Vector3 center = {}) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger(trigger);
    return box;
}

inline GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                           bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().position(position);
    AddBox(go, size, trigger);
    return go;
}

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        clock_ = GameObject::Create("Clock")->AddComponent<StepCounter>();
    }
    void TearDown() override { Engine::Reset(); }

    // Runs frames of exactly one physics step each; returns how many steps ran.
    int Steps(int n) {
        int before = clock_->steps;
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(Time::fixedDeltaTime());
        return clock_->steps - before;
    }
    int Step() { return Steps(1); }

    StepCounter* clock_ = nullptr;
};

}  // namespace physics_test

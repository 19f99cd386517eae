#pragma once
// Camera rigs a scene may use to follow a target. The race's own chase camera is the car
// model's camera carrier, moved between mounts by the race controller; these are independent.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

// Locks onto a target every frame; Move() makes it glide there for 0.12 s first.
class CamFollow : public engine::Component {
  public:
    static engine::Ref<CamFollow> instance;
    engine::Transform* target = nullptr;
    bool f = true;
    bool move = false;
    float time = 0;

    void Awake() override;
    void LateUpdate() override;
    void Move();
};

// A damped chase camera behind the object tagged "Player" (its "Body/FollowPos" point), with a
// field of view that widens with speed.
class CamFollowWlt : public engine::Component {
  public:
    engine::Camera* currentCamera = nullptr;
    engine::Transform* target = nullptr;
    engine::Rigidbody* carRigidBody = nullptr;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    engine::Vector3 offset;
    float minFov = 60;
    float maxFov = 74;
    float speed = 0;
    float speedDamp = 30;

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Task FindTarget();
};

// Rides level with a car at a fixed distance behind it; with no car it drifts forward.
class CameraContiner : public engine::Component {
  public:
    static engine::Ref<CameraContiner> Instance;
    engine::Transform* car = nullptr;
    float distance = 0;

    void Awake() override;
    void LateUpdate() override;
};

#pragma once
// The player's car (or motorbike). It does not use the physics engine to move: every physics
// step the driver input calls Move, the car changes its scalar speed by simple rules, clamps it
// between 28 km/h and its top speed and translates itself along its own axes. Around that it
// animates body lean, steering wheel and dashboard needles (the wheels turn by content's
// WheelSpin), and turns contacts with traffic and walls into sounds, slow-downs and crashes.

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"
#include "traffic/BodyBox.h"

class LineCarAudio;
class TriggerStarFont;

class LineCarControl : public engine::Component {
  public:
    // Model parts (set by the car model's builder).
    bool isMoto = false;
    engine::Transform* cameraTransform = nullptr;
    engine::Transform* cameraFollow1 = nullptr;
    engine::Transform* cameraFollow2 = nullptr;
    engine::Transform* cameraFollow3 = nullptr;
    engine::Transform* cameraContnier = nullptr;
    engine::Transform* shadow = nullptr;
    engine::GameObject* light = nullptr;
    engine::GameObject* backCamera = nullptr;
    TriggerStarFont* tsf = nullptr;  // the front crash zone registers itself here
    LineCarAudio* lineCarAudio = nullptr;
    engine::Rigidbody* rigi = nullptr;
    engine::Collider* collider = nullptr;
    traffic::BodyBox bodyBox;  // the world box of `collider` as last placed
    engine::Transform* Body = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* rearLight = nullptr;
    engine::GameObject* fontLight = nullptr;
    std::vector<engine::Transform*> wheelMesh;
    engine::Transform* steeringWheel = nullptr;
    float steery = 0.0f;
    engine::Transform* speedPointer = nullptr;
    engine::Transform* gearPointer = nullptr;
    engine::AudioSource* fullAudioSource = nullptr;
    engine::GameObject* flame = nullptr;
    float maxSteerAngle = 45.0f;

    // Driving state.
    float speed = 0.0f;  // units per second
    float Brake = 0.0f, Acc = 0.0f, Fuel = 0.0f, MaxSpeed = 0.0f;
    int m_GearNum = 0;
    float m_GearFactor = 0.0f;
    static int NoOfGears;
    float Revs = 0.0f;
    float overZ = 0.0f;
    bool useFull = false;
    int full = 0;
    float bodyRotationX = 0.0f, bodyRotationY = 3.0f, bodyRotationZ = 1.5f;
    float bodyRotationSpeed = 4.0f;
    float pitch = 0.6f;
    float camerZ = 0.3f;
    float f = 0.0f;
    engine::Quaternion target, wheelTarget;
    bool wheelControl = false;
    int Xspeed = 25;
    float motoX = 0.0f, motoY = 0.0f, motoZ = 0.0f;
    float speedPointerAngleZ = 0.0f;
    float gearPoniterAngleZ = 0.0f;
    float gear1AngleZ = 96.5f, gear2AngleZ = 62.5f, gear3AngleZ = 28.5f, gear4AngleZ = -4.5f;
    float timer = 0.0f;
    // How fast the car really moved along the road (world z) in its last step, units per
    // second: what a crash test compares, since the chase view's forward factor and the
    // sideways motion make it differ from `speed`.
    float roadSpeed = 0.0f;

    // The boost's top-speed bonus, given at most once at a time and taken back exactly once:
    // whether it ends by release or by running dry, and whoever noticed first.
    static constexpr float kBoostBonus = 20.0f;  // km/h
    bool HasBoostBonus() const { return boostBonus_; }
    void GiveBoostBonus();
    void TakeBoostBonus();
    // A fresh run: the statistics were just copied in, so no bonus is held.
    void ForgetBoostBonus() { boostBonus_ = false; }

    // The speed shown in km/h.
    float CurrentSpeed() const { return speed * 3.6f; }

    void Awake() override;
    void Start() override;

    // One physics step of driving: steer -1..1, accel 0..1, brake 0 or 1.
    void Move(float steer, float accel, int brake);
    void CalculateRevs();
    void GearChanging();
    void SetPointerAngle();

    static float CurveFactor(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
    static float ULerp(float from, float to, float value) {
        return (1.0f - value) * from + value * to;
    }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

  private:
    float step_ = 0.02f;
    // A touching barrier stops sideways motion toward it: the engine only detects contacts,
    // it does not push the car back, and without this the car would leave the road.
    bool wallLeft_ = false, wallRight_ = false;
    bool boostBonus_ = false;

    void ApplyDrivingState(float accel, int brake);
    void NoteWall(const engine::Collision& collision);
    void PlayAt(const char* clip) const;
    void Play(const char* clip) const;
};

/*
 * Three independent camera rigs, each of which moves its own transform in LateUpdate. The first
 * locks onto a target or glides to it, the second finds the player's car in a coroutine and chases
 * it with damping, and the third keeps a fixed gap in z behind a car. The two rigs that publish a
 * shared reference do so in Awake, and the last one to wake holds it.
 */
#include "race/CamFollow.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "traffic/Types.h"

using engine::Quaternion;
using engine::Vector3;

engine::Ref<CamFollow> CamFollow::instance;
engine::Ref<CameraContiner> CameraContiner::Instance;

namespace {
// Interpolates between two angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t) {
    // fmod keeps the sign and leaves a difference between -360 and 360, which is then folded into
    // half a turn either way. From 350 to 10 the difference is -340, which becomes 20, so t = 0.5
    // gives 360, the same heading as 0.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d < -180.0f)
        d += 360.0f;
    return a + d * engine::Mathf::Clamp01(t);
}
}  // namespace

void CamFollow::Awake() {
    instance = this;
}

void CamFollow::LateUpdate() {
    // The lock copies the position only; the rotation changes only during a glide.
    if (target && f)
        transform().position(target->position());
    if (move && target) {
        const float dt = engine::Time::deltaTime();
        time += dt;
        transform().position(Vector3::Lerp(transform().position(), target->position(), 10 * dt));
        transform().rotation(Quaternion::Lerp(transform().rotation(), target->rotation(), 10 * dt));
        // At 60 frames a second the glide ends on the eighth frame (about 0.133 s). The lock then
        // takes over, and time returns to zero so that the next glide gets its full length.
        if (time > 0.12f) {
            f = true;
            move = false;
            time = 0;
        }
    }
}

// Drops the lock so that LateUpdate eases instead of snapping. The timer is not reset here, so a
// second call during a glide does not lengthen it.
void CamFollow::Move() {
    f = false;
    move = true;
}

void CamFollowWlt::Start() {
    currentCamera = GetComponent<engine::Camera>();
    StartCoroutine(FindTarget());
}

engine::Task CamFollowWlt::FindTarget() {
    // Waits out the frame before searching, so a player object set up during it can be found.
    // Until the search succeeds, LateUpdate returns early.
    co_await engine::WaitForEndOfFrame();
    auto players = engine::GameObject::FindGameObjectsWithTag(Tag::Player);
    if (players.empty())
        co_return;
    engine::Transform& root = players.front()->transform();
    carRigidBody = root.gameObject().GetComponent<engine::Rigidbody>();
    target = root.Find("Body/FollowPos");
}

void CamFollowWlt::LateUpdate() {
    if (!target || !carRigidBody)
        return;
    const float dt = engine::Time::deltaTime();
    const float bodySpeed = carRigidBody->velocity().magnitude();
    speed = bodySpeed * 2.2369363f;
    if (currentCamera) {
        // With the default limits, a speed of 50 aims at 60 + 10 = 70 degrees, and from 70 upwards
        // the clamp holds the view at 74.
        float fov = engine::Mathf::Lerp(currentCamera->fieldOfView,
                                        minFov + std::fabs(speed / 5.0f), dt * speedDamp);
        currentCamera->fieldOfView = engine::Mathf::Clamp(fov, minFov, maxFov);
    }
    // Only the target's yaw turns the offset, so the car's pitch and roll do not swing the camera.
    const float wantedYaw = target->eulerAngles().y;
    const Vector3 wantedPoint = target->position() + Quaternion::Euler(0, wantedYaw, 0) * offset;
    // The yaw damping is recomputed each frame from the body speed, replacing the field's initial
    // value. At rest it is 0, so the camera keeps its yaw while the car stands still.
    rotationDamping = engine::Mathf::Lerp(0.0f, 580.0f, bodySpeed * 3.0f / 40.0f);
    const float yaw = LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h =
        engine::Mathf::Lerp(transform().position().y, wantedPoint.y + height, heightDamping * dt);
    // Steps back from the aim point along the smoothed yaw, then swaps in the separately damped
    // height. LookAt has to come last because it depends on the final position.
    Vector3 pos = wantedPoint - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    pos.y = h;
    transform().position(pos);
    transform().LookAt(wantedPoint);
}

void CameraContiner::Awake() {
    Instance = this;
}

void CameraContiner::LateUpdate() {
    if (car) {
        const Vector3 c = car->position();
        transform().position({c.x, transform().position().y, c.z - distance});
    } else {
        transform().Translate(Vector3::forward() * (10 * engine::Time::deltaTime()));
    }
}

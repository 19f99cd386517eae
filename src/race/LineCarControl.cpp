/*
 * Moves the player's car and derives its pose, revs, gear and needles from its speed. Move is the
 * entry for a physics step: ApplyDrivingState changes the speed, the car is translated, and the
 * revs, gear and needles follow from the result. The helpers share Move's step length through
 * step_. Collision callbacks raise wall flags that the next Move uses and clears, slow the car
 * along a wall, and end the run on a hard crash.
 */
#include "race/LineCarControl.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "race/GameMgr.h"
#include "race/LineCarAudio.h"
#include "race/MusicName.h"
#include "race/SoundManager.h"
#include "savedstate/MapManager.h"
#include "traffic/CarAI.h"
#include "traffic/RaceQueries.h"
#include "traffic/RoadBodies.h"
#include "traffic/TriggerStarFont.h"
#include "traffic/Types.h"

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

int LineCarControl::NoOfGears = 5;

namespace {
constexpr float kMinSpeed = 7.77778f;  // 28 km/h
constexpr float kKmhToUnits = 0.27778f;

bool InRaceScene() {
    return engine::Engine::Get().activeScene().name != "Garage";
}
}  // namespace

void LineCarControl::Awake() {
    lineCarAudio = GetComponent<LineCarAudio>();
    if (speedPointer)
        speedPointerAngleZ = speedPointer->localEulerAngles().z;
    // The boost sound has its own source, so it can be stopped when the fuel runs out without
    // silencing the engine loop.
    fullAudioSource = gameObject().AddComponent<engine::AudioSource>();
    rigi = GetComponent<engine::Rigidbody>();
    collider = GetComponent<engine::Collider>();
    if (InRaceScene()) {
        if (auto* t = transform().Find("Body/Light")) {
            fontLight = &t->gameObject();
            fontLight->SetActive(false);
        }
        if (auto* t = transform().Find("Light")) {
            light = &t->gameObject();
            light->SetActive(false);
        }
        if (lineCarAudio) {
            lineCarAudio->enabled(true);
            if (lineCarAudio->source) {
                lineCarAudio->source->enabled(true);
                // The template's source was disabled when the engine sound set itself up, so
                // its Play did nothing then; start the loop now that it can play.
                if (!lineCarAudio->source->isClipPlaying())
                    lineCarAudio->SetUpEngineAudioSource(lineCarAudio->m_AudioClip);
            }
        }
    } else {
        if (cameraContnier)
            cameraContnier->gameObject().SetActive(false);
        if (shadow)
            shadow->gameObject().SetActive(false);
        if (hand)
            hand->SetActive(false);
    }
    // Scales the sideways motion in Move, so a motorcycle crosses the road faster than a car for
    // the same steering.
    Xspeed = isMoto ? 40 : 25;
}

void LineCarControl::Start() {
    std::string dir = SoundManager::Instance ? SoundManager::Instance->ResDir : "Sounds/";
    if (fullAudioSource)
        fullAudioSource->clip(engine::Resources::LoadClip(dir + MusicName::dq));
    if (Body)
        Body->localPosition(Vector3::zero());
}

// The flag makes repeated calls harmless to MaxSpeed: the bonus is added once, and TakeBoostBonus
// removes it only if it was given.
void LineCarControl::GiveBoostBonus() {
    if (boostBonus_)
        return;
    boostBonus_ = true;
    MaxSpeed += kBoostBonus;
}

void LineCarControl::TakeBoostBonus() {
    if (!boostBonus_)
        return;
    boostBonus_ = false;
    MaxSpeed -= kBoostBonus;
}

void LineCarControl::Move(float steer, float accel, int brake) {
    const float dt = engine::Time::deltaTime();
    const float startZ = transform().position().z;
    step_ = dt;
    steer = Clamp(steer, -1.0f, 1.0f);
    accel = Clamp(accel, 0.0f, 1.0f);
    const Quaternion carRot = transform().rotation();
    // The steering wheel is a display only: a run that draws nothing leaves it where it is.
    const bool seen = traffic::SceneIsSeen();

    // Steering wheel or handlebar.
    if (steeringWheel && seen) {
        if (wheelControl) {
            wheelTarget = carRot * Quaternion::Euler(21.0f, 0.0f, -steer * maxSteerAngle);
            steeringWheel->rotation(
                Quaternion::Lerp(steeringWheel->rotation(), wheelTarget, 5 * dt));
        } else if (isMoto) {
            steeringWheel->rotation(carRot *
                                    Quaternion::Euler(motoX, motoY, steer * maxSteerAngle + motoZ));
        } else {
            steeringWheel->rotation(carRot *
                                    Quaternion::Euler(21.0f, steery, -steer * maxSteerAngle));
        }
    }
    if (!wheelControl && isMoto && cameraTransform) {
        Vector3 lp = cameraTransform->localPosition();
        cameraTransform->localPosition({Lerp(lp.x, steer * 0.08f, 20 * dt), 0.0f, 0.0f});
        cameraTransform->localRotation(Quaternion::Lerp(
            cameraTransform->localRotation(), Quaternion::Euler(0, 0, steer * -8.0f), 2 * dt));
    }

    ApplyDrivingState(accel, brake);
    // Any full throttle, brake or boost makes this 1 and coasting makes it 0, so a coasting body
    // eases back to no pitch.
    f = Clamp(accel + static_cast<float>(brake) + static_cast<float>(full), 0.0f, 1.0f);

    GameMgr* mgr = GameMgr::Instance;
    if (mgr && mgr->over) {
        // Crashed: the body slides back while the car eases to a crawl.
        overZ += 20 * dt;
        if (Body)
            Body->localPosition({0.0f, 0.0f, -overZ});
        // This branch skips the minimum speed below, which is why a crashed car can slow to 2
        // units per second.
        speed = Lerp(speed, 2.0f, 5 * dt);
        transform().Translate(Vector3::forward() * (dt * speed));
    } else {
        // The limit is applied after ApplyDrivingState, so when a boost bonus ends, a car above
        // its normal top speed drops to it in the same step. The floor after it keeps the car
        // rolling at 28 km/h even under full brake.
        if (speed * 3.6f >= MaxSpeed)
            speed = MaxSpeed * kKmhToUnits;
        speed = std::max(speed, kMinSpeed);

        const int mount = mgr ? mgr->currentCameraParentIndex : 0;
        // The wheels' turn is set each frame from the road covered (content's WheelSpin).
        if (mount != 0) {
            transform().Translate(Vector3::forward() * (dt * speed));
        } else {
            // Camera mount 0 covers more road for the same speed: with no steering acos(0) is
            // 1.57, so a speed of 20 moves the car 31.4 units per second. The speed field itself
            // is not changed.
            const float k = std::acos(steer * 16.0f / 360.0f * 6.28f);
            transform().Translate(Vector3::forward() * (dt * speed * k));
        }

        // At full lock a car gets asin(0.436), about 0.45, so a speed of 20 gives 9 units per
        // second sideways. Xspeed must stay at 57 or below, or full lock leaves the range of asin.
        float side = dt * speed * std::asin(steer * static_cast<float>(Xspeed) / 360.0f * 6.28f);
        // Only motion towards the touched wall is cancelled; steering away from it still works.
        if ((side > 0 && wallRight_) || (side < 0 && wallLeft_))
            side = 0;
        transform().Translate(Vector3::right() * side);

        // The sign of bodyRotationX was set by ApplyDrivingState earlier in this step; f scales
        // only the pitch, while yaw and roll follow the steering.
        target = Quaternion::Euler(bodyRotationX * f, steer * bodyRotationY, steer * bodyRotationZ);
        if (Body)
            Body->rotation(Quaternion::Lerp(Body->rotation(), target, dt * bodyRotationSpeed));
        if (cameraFollow1)
            cameraFollow1->localPosition(
                Vector3::Lerp(cameraFollow1->localPosition(), {0, 0, camerZ}, 10 * dt));
    }
    // Wall contact counts for one step. The collision callbacks raise the flags again while the
    // car still touches, so no exit callback is needed to free the steering.
    wallLeft_ = wallRight_ = false;
    // Measured from startZ within this call, so it includes the mount factor, and a shift of the
    // scene origin between steps does not appear as motion. A zero step keeps the last value.
    if (dt > 0)
        roadSpeed = (transform().position().z - startZ) / dt;
    // Traffic and the police keep out of the car by where it is now.
    if (collider)
        traffic::RoadBodies::Now().Moved(bodyBox, *collider, roadSpeed);

    // The revs use the gear held from the previous step; a shift made by GearChanging reaches them
    // one step later.
    CalculateRevs();
    GearChanging();
    SetPointerAngle();
}

void LineCarControl::ApplyDrivingState(float accel, int brake) {
    const float dt = step_;
    // The two fields still carry the sign from the last step, so the magnitudes are taken first
    // and each branch sets its own sign.
    const float X = std::fabs(bodyRotationX);
    const float cz = std::fabs(camerZ);
    auto pushPitch = [&](float toward) {
        if (lineCarAudio)
            lineCarAudio->p = Lerp(lineCarAudio->p, toward, 10 * dt);
    };
    // Boost comes first and overrides both pedals. The other branches compare for exactly 0 or 1,
    // the values the pedal calls send; a half throttle matches none of them and leaves speed,
    // pitch and camera offset as they were.
    if (useFull) {
        // One second of boost adds 10 units per second and burns 1 of Fuel, so Fuel is the number
        // of boost seconds left.
        speed += 10 * dt;
        Fuel -= dt;
        full = 1;
        bodyRotationX = -X;
        camerZ = cz;
        if (Fuel <= 0) {
            // The tank ran dry: the boost ends and takes its top-speed bonus back.
            useFull = false;
            TakeBoostBonus();
            if (fullAudioSource)
                fullAudioSource->Stop();
            full = 0;
            bodyRotationX = X;
            if (flame)
                flame->SetActive(false);
        }
    } else if (brake == 0 && accel == 1.0f) {
        speed += Acc * dt;
        bodyRotationX = -X;
        pushPitch(pitch);
        camerZ = cz;
    } else if (brake == 1 && accel == 0.0f) {
        speed -= Brake * dt;
        bodyRotationX = -X;
        pushPitch(0);
        camerZ = -cz;
    } else if (brake == 0 && accel == 0.0f) {
        speed -= 2 * dt;
        bodyRotationX = -X;
        pushPitch(0);
        camerZ = -cz;
    } else if (brake == 1 && accel == 1.0f) {
        // With both pedals down the brake decides the speed, while the camera offset stays that of
        // acceleration.
        speed -= Brake * dt;
        bodyRotationX = X;
        pushPitch(0);
        camerZ = cz;
    }
}

// Finds how far the speed is through the current gear's band and eases m_GearFactor towards it.
// With 5 gears, MaxSpeed 200 and 100 km/h, s is 0.5; gear 2 spans 0.4 to 0.6, so the target is
// 0.5. Revs then lie halfway between CurveFactor(0.4) and 1 once the factor has settled.
void LineCarControl::CalculateRevs() {
    const float dt = step_;
    const float s = MaxSpeed != 0 ? std::fabs(speed * 3.6f / MaxSpeed) : 0.0f;
    const float band = 1.0f / static_cast<float>(NoOfGears);
    const float g = static_cast<float>(m_GearNum);
    m_GearFactor =
        Lerp(m_GearFactor, engine::Mathf::InverseLerp(band * g, band * (g + 1), s), 5 * dt);
    const float gf = g / static_cast<float>(NoOfGears);
    Revs = ULerp(CurveFactor(gf), 1.0f, m_GearFactor);
}

// Gears run from 0 to NoOfGears - 1 and change by one per call at most. With 5 gears, s falling to
// 0.1 in gear 4 takes four calls to reach gear 0. A value exactly on a band edge keeps the gear.
void LineCarControl::GearChanging() {
    const float s = MaxSpeed != 0 ? std::fabs(speed * 3.6f / MaxSpeed) : 0.0f;
    const float band = 1.0f / static_cast<float>(NoOfGears);
    const int G = m_GearNum;
    if (G > 0 && s < band * static_cast<float>(G))
        m_GearNum = G - 1;
    if (s > band * static_cast<float>(G + 1) && m_GearNum < NoOfGears - 1)
        m_GearNum = G + 1;
}

void LineCarControl::SetPointerAngle() {
    // The needles are a display only: a run that draws nothing keeps just the gear angle.
    const bool seen = traffic::SceneIsSeen();
    if (speedPointer && seen) {
        // The needle shows the share of MaxSpeed, not km/h: half of it turns the needle 90 degrees
        // from the angle saved in Awake. A boost bonus raises MaxSpeed, so the same speed then
        // reads lower.
        const float sp = MaxSpeed != 0 ? speed * 3.6f / MaxSpeed : 0.0f;
        Vector3 e = speedPointer->localEulerAngles();
        speedPointer->localEulerAngles({e.x, e.y, speedPointerAngleZ + sp * 180.0f});
    }
    float angle;
    switch (m_GearNum) {
        case 0:
            angle = Lerp(131.0f, -70.0f, 1.0f - m_GearFactor);
            break;
        case 1:
            angle = Lerp(gear1AngleZ, -70.0f, m_GearFactor);
            break;
        case 2:
            angle = Lerp(gear2AngleZ, -70.0f, m_GearFactor);
            break;
        case 3:
            angle = Lerp(gear3AngleZ, -70.0f, m_GearFactor);
            break;
        default:
            angle = Lerp(gear4AngleZ, -70.0f, m_GearFactor);
            break;
    }
    gearPoniterAngleZ = angle;
    if (gearPointer && seen)
        gearPointer->localRotation(Quaternion::Euler(0, 0, angle));
}

void LineCarControl::Play(const char* clip) const {
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio(clip);
}

void LineCarControl::PlayAt(const char* clip) const {
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio(clip, transform().position());
}

// The side comes from the wall object's position, not the contact point, so that position must lie
// on the wall's own side of the car. An equal x counts as left.
void LineCarControl::NoteWall(const engine::Collision& collision) {
    const float wx = collision.gameObject->transform().position().x;
    if (wx > transform().position().x)
        wallRight_ = true;
    else
        wallLeft_ = true;
}

void LineCarControl::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other)
        return;
    if (other->CompareTag(Tag::AI)) {
        Play(engine::Random::Range(0, 2) == 0 ? MusicName::medium_horn_0
                                              : MusicName::medium_horn_1);
        PlayAt(MusicName::ZQ);
        CarAI* ai = other->GetComponentInParent<CarAI>();
        if (!ai)
            return;
        engine::GameObject* car = &ai->gameObject();
        GameMgr* mgr = GameMgr::Instance;
        // Closing speed from the two cars' real motion along the road.
        const bool hard = roadSpeed - ai->RoadSpeed() > 10.0f ||
                          Vector3::Angle(transform().forward(), car->transform().forward()) > 90.0f;
        const bool inZone = tsf && tsf->Check(car);
        // Without a map manager or a current map the run counts as scoring; only a map of type No
        // rules a crash out.
        const bool scoring = !MapManager::Instance || !MapManager::Instance->currentMap ||
                             MapManager::Instance->currentMap->type != Map::Type::No;
        // A contact ends the run only if it is hard, inside the tsf zone and on a scoring map. At
        // 25 against 18 in the same direction the closing speed is 7, below the limit of 10, so
        // the car drives on after the sounds. The over test keeps later contacts from ending the
        // run twice.
        if (hard && inZone && scoring && mgr && !mgr->over) {
            Play(MusicName::Collsion);
            if (lineCarAudio && lineCarAudio->source)
                lineCarAudio->source->Stop();
            mgr->over = true;
            mgr->CarCollisionOver(car);
            // A motorcycle keeps its rigidbody and collider settings after the crash.
            if (!isMoto) {
                // The wreck slides on through traffic.
                if (rigi)
                    rigi->isKinematic(true);
                if (collider)
                    collider->isTrigger(true);
            }
        }
    } else if (other->CompareTag(Tag::Wall)) {
        PlayAt(MusicName::ZQ);
        NoteWall(collision);
    }
}

void LineCarControl::OnCollisionStay(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(Tag::Wall))
        return;
    NoteWall(collision);
    const float dt = engine::Time::deltaTime();
    timer += dt;
    // The scrape sound repeats about every 10 units of travel: at speed 20, every 0.5 s.
    // Subtracting the interval instead of zeroing the timer keeps the remainder, and the speed
    // test avoids dividing by zero.
    if (speed > 0 && timer > 10.0f / speed) {
        PlayAt(MusicName::ZQ);
        timer -= 10.0f / speed;
    }
    // Rubbing along a wall costs 5 units per second each second, but the floor in Move still holds
    // the car at its minimum speed.
    speed -= 5 * dt;
}

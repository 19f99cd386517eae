/*
 * Loads one car's saved state and turns its levels into statistics and upgrade prices. The
 * constructor reads every value once; after that the getters answer from the fields, and each
 * setter changes the field and its key together. The statistics and costs are looked up in
 * GameData from the current levels, so they follow a level change at once. Charging coins is left
 * to the caller.
 */
#include "savedstate/Car.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "race/GameContext.h"
#include "race/PlayShare.h"
#include "savedstate/GameData.h"
#include "savedstate/PrefsStore.h"

namespace {

std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// Saved levels are not range-checked when read (they are handed on as stored), but a table
// lookup must stay inside the table: a tampered level reads the nearest real level.
int Row(int id) {
    return std::clamp(id, 0, GameData::kCars - 1);
}
// The level setters keep any value they are given, so the lookup clamps again although SavedLevel
// has repaired what was read: level 7 reads column 3.
int Column(int level) {
    return std::clamp(level, 0, GameData::kLevels - 1);
}

// A saved level outside 0..3 (a damaged or edited profile) is repaired to the nearest real
// level when read, so the garage charges for, and shows, a change that really happens.
int SavedLevel(const std::string& key) {
    // Only the value in memory is repaired; the stored one stays until a setter writes the key.
    const int stored = PrefsStore::GetInt(key, 0);
    const int level = std::clamp(stored, 0, GameData::kLevels - 1);
    if (level != stored)
        engine::Log::Warning("Car: saved level " + key + " = " + std::to_string(stored) +
                             " is outside 0.." + std::to_string(GameData::kLevels - 1) +
                             "; read as " + std::to_string(level));
    return level;
}

template <class Costs>
int NextCost(const Costs& costs, int level) {
    const int top = static_cast<int>(costs.size()) - 1;
    // A speed level of 1 costs maxspeed[1], 1000 coins, and level 3 gives 0. A caller must
    // therefore read 0 as "no further level", not as a free upgrade.
    return level < top ? costs[static_cast<size_t>(std::max(level, 0))] : 0;
}

}  // namespace

engine::Color Car::ModelColor(int id) {
    GameContext* context = GameContext::gameContext.get();
    // The id is tested for below zero before the cast to size_t, which would turn it into a huge
    // index.
    if (!context || id < 0 || static_cast<size_t>(id) >= context->prefabs.size() ||
        !context->prefabs[static_cast<size_t>(id)])
        return engine::Color::white();
    auto* share =
        context->prefabs[static_cast<size_t>(id)]->asset().GetComponentInChildren<PlayShare>(true);
    if (!share || !share->bodyMaterial)
        return engine::Color::white();
    return share->bodyMaterial->GetColor("_DiffuseColor");
}

// The fields are set in the order the class declares them: name must stay declared before color,
// which uses it as its key. A car without a saved flag starts locked.
Car::Car(int id_)
    : id(id_),
      name(Key(kColorKey, id_)),
      price(GameData::price[static_cast<size_t>(std::clamp(id_, 0, 11))]),
      locked(PrefsStore::GetBool(Key(kLockedKey, id_), true)),
      speedLevel(SavedLevel(Key(kSpeedLevelKey, id_))),
      brakeLevel(SavedLevel(Key(kBrakeLevelKey, id_))),
      fuelLevel(SavedLevel(Key(kFuelLevelKey, id_))),
      accLevel(SavedLevel(Key(kAccLevelKey, id_))),
      color(PrefsStore::GetColor(name, ModelColor(id_))) {}

void Car::Locked(bool value) {
    locked = value;
    PrefsStore::SetBool(Key(kLockedKey, id), value);
    // Unlocking is flushed at once; the level setters below leave that to their caller.
    PrefsStore::Flush();
}
void Car::SpeedLevel(int value) {
    speedLevel = value;
    PrefsStore::SetInt(Key(kSpeedLevelKey, id), value);
}
void Car::BrakeLevel(int value) {
    brakeLevel = value;
    PrefsStore::SetInt(Key(kBrakeLevelKey, id), value);
}
void Car::FuelLevel(int value) {
    fuelLevel = value;
    PrefsStore::SetInt(Key(kFuelLevelKey, id), value);
}
void Car::AccLevel(int value) {
    accLevel = value;
    PrefsStore::SetInt(Key(kAccLevelKey, id), value);
}

float Car::MaxSpeed() const {
    return GameData::carSpeed[Row(id)][Column(speedLevel)];
}
float Car::Brake() const {
    return GameData::carBrake[Row(id)][Column(brakeLevel)];
}
float Car::Fuel() const {
    return GameData::carFuel[Row(id)][Column(fuelLevel)];
}
float Car::Acc() const {
    // Acceleration shares the fuel table but has its own level: car 1 at acceleration level 1
    // reads 5, whatever its fuel level.
    return GameData::carFuel[Row(id)][Column(accLevel)];
}

int Car::NextSpeedCoins() const {
    return NextCost(GameData::maxspeed, speedLevel);
}
int Car::NextBrakeCoins() const {
    return NextCost(GameData::brake, brakeLevel);
}
int Car::NextFuelCoins() const {
    return NextCost(GameData::fuel, fuelLevel);
}
int Car::NextAccCoins() const {
    return NextCost(GameData::acc, accLevel);
}

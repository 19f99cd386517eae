#pragma once
// One car of the garage: whether it is still to be bought, its four upgrade levels and its
// paint, all saved under keys ending in the car id. Level setters write their key at once;
// Locked also saves at once.

#include <string>

#include "platform/math/Vector.h"

class Car {
  public:
    explicit Car(int id);

    bool Locked() const { return locked; }
    void Locked(bool value);
    int SpeedLevel() const { return speedLevel; }
    void SpeedLevel(int value);
    int BrakeLevel() const { return brakeLevel; }
    void BrakeLevel(int value);
    int FuelLevel() const { return fuelLevel; }
    void FuelLevel(int value);
    int AccLevel() const { return accLevel; }
    void AccLevel(int value);

    // Statistics at the current levels.
    float MaxSpeed() const;  // km/h
    float Brake() const;
    float Fuel() const;
    float Acc() const;

    // Coins for the next level of each statistic; 0 once it is at the top level.
    int NextSpeedCoins() const;
    int NextBrakeCoins() const;
    int NextFuelCoins() const;
    int NextAccCoins() const;

    int id = 0;
    std::string name;  // "CarOK" + id, the key of the saved paint
    int price = 0;
    bool locked = true;
    int speedLevel = 0, brakeLevel = 0, fuelLevel = 0, accLevel = 0;
    engine::Color color;

    static constexpr const char* kLockedKey = "C.active";
    static constexpr const char* kSpeedLevelKey = "INT_SPEEDLEVEL";
    static constexpr const char* kBrakeLevelKey = "INT_BRAKELEVEL";
    static constexpr const char* kFuelLevelKey = "INT_FUELLEVEL";
    static constexpr const char* kAccLevelKey = "INT_ACCLEVEL";
    static constexpr const char* kColorKey = "CarOK";

    // The paint a car shows before it was ever painted: the "_DiffuseColor" of the body
    // material of its model in the current scene's bootstrap (white when there is none).
    static engine::Color ModelColor(int id);
};

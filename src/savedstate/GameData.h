#pragma once
// The fixed tables of the car catalogue: per car and level (0 as bought .. 3 the top) the top
// speed in km/h, the brakes and the boost tank; the car prices; and the coin cost of each
// upgrade step (entry L buys level L + 1; the last entry is never charged).

#include <array>

struct GameData {
    static constexpr int kCars = 11;
    static constexpr int kLevels = 4;
    using Table = std::array<std::array<float, kLevels>, kCars>;

    static constexpr std::array<float, kLevels> kTopSpeed5 = {150, 175, 190, 215};
    static constexpr std::array<float, kLevels> kBrake5 = {10, 11.5f, 14.5f, 16.5f};
    static constexpr std::array<float, kLevels> kFuel5 = {5.5f, 7.5f, 9.5f, 10};

    static constexpr Table carSpeed = {{
        {121, 125, 130, 135},
        {127, 132, 137, 142},
        {135, 158, 170, 190},
        {140, 165, 180, 205},
        {145, 170, 185, 210},
        kTopSpeed5,
        kTopSpeed5,
        kTopSpeed5,
        kTopSpeed5,
        kTopSpeed5,
        kTopSpeed5,
    }};
    static constexpr Table carBrake = {{
        {15, 18, 20, 21},
        {6, 9, 12, 14},
        {8, 10, 13, 15},
        {8.5f, 10.5f, 13.5f, 15.5f},
        {9.5f, 11, 14, 16},
        kBrake5,
        kBrake5,
        kBrake5,
        kBrake5,
        kBrake5,
        kBrake5,
    }};
    // Also the acceleration table: a car's acceleration is read here at its acceleration level.
    static constexpr Table carFuel = {{
        {2.5f, 4, 6, 8},
        {3, 5, 7, 9},
        {4, 6, 8, 9.5f},
        {4.5f, 6.5f, 8.5f, 10},
        {5, 7, 9, 10},
        kFuel5,
        kFuel5,
        kFuel5,
        kFuel5,
        kFuel5,
        kFuel5,
    }};

    // Twelve entries: one per car and a twelfth that no car uses.
    static constexpr std::array<int, 12> price = {10000, 10000, 10000, 13000, 20000, 30000,
                                                  32000, 35000, 40000, 50000, 80000, 100000};

    static constexpr std::array<int, kLevels> maxspeed = {600, 1000, 2000, 3000};
    static constexpr std::array<int, kLevels> brake = {500, 800, 1000, 1200};
    static constexpr std::array<int, kLevels> fuel = {700, 800, 900, 1000};
    static constexpr std::array<int, kLevels> acc = {600, 800, 900, 1000};
};

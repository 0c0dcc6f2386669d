// The handling figures of every vehicle of a race, one row per kind (row = Kind + 1).
#pragma once

#include <array>

struct TCarType {
    double MaxSpeed, Acceleration, TurnRate, Grip;
};

constexpr std::array<TCarType, 8> CarTypes{{
    {9.0, 0.03, 0.5, 0.7},   // the player's bike
    {7.0, 0.09, 0.5, 0.85},  // car1
    {7.0, 0.09, 0.38, 0.9},  // car2
    {7.0, 0.09, 0.42, 0.82}, // car3
    {7.0, 0.09, 0.65, 0.8},  // car4
    {7.0, 0.09, 0.45, 0.84}, // car5
    {7.0, 0.09, 0.45, 0.84}, // truck
    {10.0, 0.09, 0.45, 0.84} // police
}};

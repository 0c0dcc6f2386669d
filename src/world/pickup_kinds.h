// The kinds of pickup an opponent can carry, numbered as the race numbers the pickup pictures;
// shared by the game and the art generator, which draws a badge for each. Depends on nothing.
#pragma once

enum TPickupKind : int {
    pkMoney = 0,
    pkShotgun = 1,
    pkRifle = 2,
    pkRepair = 5,
    pkLife = 6,
    pkOil = 7,
    pkBazooka = 9,
    pkShield = 11,
};

// The one place where an opponent slot is seen as a plain vehicle. The bike's contact test and
// the player's shots reach opponents only through TRace::CarAt.
#include "vehicles/car.h"
#include "world/race.h"

TCar* TRace::CarAt(int slot) const {
    if (slot < 0 || slot >= CarSlots || !CarSlotUsed[size_t(slot)]) return nullptr;
    TEnemyCar* car = Cars[size_t(slot)];
    // TEnemyCar derives from TCar alone, so its TCar part starts where it starts. When the
    // opponents' header exists, include it here and let the conversion be implicit.
    return reinterpret_cast<TCar*>(car);
}

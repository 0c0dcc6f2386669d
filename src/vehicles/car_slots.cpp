// The one place where an opponent slot is seen as a plain vehicle. The bike's contact test and
// the player's shots reach opponents only through TRace::CarAt.
#include "vehicles/enemy_car.h"
#include "world/race.h"

TCar* TRace::CarAt(int slot) const {
    if (slot < 0 || slot >= CarSlots || !CarSlotUsed[size_t(slot)]) return nullptr;
    return Cars[size_t(slot)];
}

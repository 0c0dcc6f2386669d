// The three pieces of the game's music, each composed on a score and returned as a module:
// the menu theme, the race music and the short lament of the final score screen.
#pragma once

#include "xm_writer.h"

namespace music {

xm::TModule MenuMusic(); // calm and melodic, D major
xm::TModule GameMusic(); // driving, E minor
xm::TModule LoseMusic(); // short and sad, D minor

} // namespace music

// STUB: outline tests; replaced by the vehicles work.
#include "vehicles/quad.h"

bool PointInQuad(TPointD, const TQuad&) {
    return false;
}
bool QuadsOverlap(const TQuad&, const TQuad&) {
    return false;
}

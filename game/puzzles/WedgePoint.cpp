/*
 * Opening disables the wedge's collider, then calls Opened if set.
 */
#include "game/puzzles/WedgePoint.h"

#include "engine/physics/Collider.h"

namespace game {

void WedgePoint::Open() {
    if (col)
        col->SetEnabled(false);
    if (Opened)
        Opened();
}

}  // namespace game

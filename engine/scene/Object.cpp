/*
 * Gives each object an anchor that outlives it while handles remain.
 */
#include "engine/scene/Object.h"

namespace engine {

Object::Object() : anchor_(new ObjectAnchor{this, 0}) {}

Object::~Object() {
    anchor_->target = nullptr;
    if (anchor_->handles == 0)
        delete anchor_;
}

}  // namespace engine

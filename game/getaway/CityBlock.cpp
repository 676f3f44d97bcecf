/*
 * Moves its object 400 units along world Z when a collider whose own object carries a Car enters
 * its trigger.
 */
#include "game/getaway/CityBlock.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/heist/Car.h"

namespace game {

void CityBlock::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<Car>())
        return;
    engine::Vector3 p = transform().position();
    p.z += kLeap;
    transform().SetPosition(p);
}

}  // namespace game

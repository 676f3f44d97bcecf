#pragma once

#include <cstdint>

#include "content/models/StreetFurniture.h"

namespace engine {
class GameObject;
}

namespace content {

struct StreetBlockSpec {
    std::uint32_t seed = 1;  // picks the buildings, their colours and the small furniture
    float length = street::kBlockLength;
    // A cross street through the block, its centre line at crossZ along the block, running
    // crossReach metres out each way from the main road's centre line.
    bool crossStreet = false;
    float crossZ = 0;
    float crossReach = 40;
    bool lamps = true;
    bool trees = true;
};

// Fills `block` with one block of night street about its origin, from -length/2 to +length/2
// along Z: the road with its markings, kerbs and pavements on both sides, buildings with lit
// windows lining both sides, lamps, trees and kerbside furniture; with a cross street, its road,
// corners, crossings, traffic lights and buildings too. Blocks placed end to end join up.
void BuildStreetBlock(engine::GameObject& block, const StreetBlockSpec& spec);

}  // namespace content

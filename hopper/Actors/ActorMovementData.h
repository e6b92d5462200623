#pragma once

namespace Hopper::Actors {

// How fast an actor walks at full joystick deflection, per world axis.
struct ActorMovementData {
    float SideMoveSpeed = 5;    // along world x
    float ForwardMoveSpeed = 5; // along world z
};

} // namespace Hopper::Actors

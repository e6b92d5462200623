#pragma once

// Parameter names shared by the pupil and teacher state machines; levels set
// them by these names so every controller asset agrees.
namespace AnimParams {

inline constexpr const char* Happy = "Happy"; // trigger (bool for marked papers)
inline constexpr const char* Sad = "Sad";     // trigger (bool for marked papers)
inline constexpr const char* Walk = "Walk";
inline constexpr const char* WalkMust = "WalkMust";
inline constexpr const char* Walking = "Walking"; // bool, also a state name
inline constexpr const char* Give = "Give";
inline constexpr const char* StandIdle = "StandIdle";
inline constexpr const char* RaiseHand = "RaiseHand"; // int: 0 down, 1 or 2 a raised pose
inline constexpr const char* SitIdle = "SitIdle";     // float: 0 standing, 1..3 a seated idle
inline constexpr const char* Cheat = "Cheat";
inline constexpr const char* WritingIdle = "WritingIdle";
inline constexpr const char* Bully = "Bully";
inline constexpr const char* Victim = "Victim";
inline constexpr const char* Slap = "Slap";
inline constexpr const char* SlapHurt = "SlapHurt";
inline constexpr const char* Scale = "Scale";
inline constexpr const char* ScaleHurt = "ScaleHurt";
inline constexpr const char* Fighting = "Fighting";
inline constexpr const char* FightingNum = "FightingNum";
inline constexpr const char* Talking = "Talking";
inline constexpr const char* TalkingNum = "TalkingNum";
inline constexpr const char* SadIdle = "SadIdle";
inline constexpr const char* SadWalk = "SadWalk";
inline constexpr const char* Stun = "Stun";
inline constexpr const char* Fall = "Fall";
inline constexpr const char* Spray = "Spray";
inline constexpr const char* Forward = "Forward";
inline constexpr const char* Backward = "Backward";

} // namespace AnimParams

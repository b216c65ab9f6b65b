// The labels of the game core's own instrumentation counters ("GameCoreCalls"
// and "GameCoreClocks" are the clock's, context/GameClock.h).
#pragma once

namespace tdm::game {

inline constexpr char kCounterGameCoreConstructCalls[] = "GameCoreConstructCalls";
inline constexpr char kCounterGameCoreConstruct[] = "GameCoreConstruct";
inline constexpr char kCounterGameCoreSpeed[] = "GameCoreSpeed";
inline constexpr char kCounterGameStates[] = "GameStates.calls";
inline constexpr char kCounterWorldTestStateCalls[] = "WorldTestState.calls";
inline constexpr char kCounterWorldTestStateArrivals[] = "WorldTestState.arrivals";

}  // namespace tdm::game

// The instrumentation counter labels of the world scripts.
#pragma once

namespace tdm::world {

inline constexpr const char* kCounterScriptConstruct = "world.script-construct";
inline constexpr const char* kCounterScriptDestruct = "world.script-destruct";
inline constexpr const char* kCounterScriptLoad = "world.script-load";

}  // namespace tdm::world

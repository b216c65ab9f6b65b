// The labels of the tuning documents' instrumentation counters.
#pragma once

namespace tdm::content::counters {

// Every game-parameter getter, the table's loading and its release.
inline constexpr const char* kGameParametersCalls = "GameParameters.calls";

}  // namespace tdm::content::counters

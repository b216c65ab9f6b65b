// The slot of the selection marker's bracket frame.
#include "guest/GuestMarker.h"

#include <utility>

namespace tdm::guest {

namespace {

MarkerBracket* g_bracket = nullptr;

}  // namespace

MarkerBracket* GetMarkerBracket() { return g_bracket; }
MarkerBracket* SetMarkerBracket(MarkerBracket* bracket) { return std::exchange(g_bracket, bracket); }

}  // namespace tdm::guest

// The bound's log line.
#include "guest/GuestBounds.h"

#include "foundation/Log.h"

namespace tdm::guest {

void LogGaveUp(std::int32_t guest, const char* what, std::int32_t tries) {
    foundation::LogPrint("guest %d: %s gave up after %d tries", guest, what != nullptr ? what : "", tries);
}

}  // namespace tdm::guest

#include "foundation/LaunchOptions.h"

namespace tdm::foundation {

LaunchOptions& GetLaunchOptions() {
    // Function-local, so that code running during static initialisation (the
    // counters register then) already finds the initial values.
    static LaunchOptions options;
    return options;
}

}  // namespace tdm::foundation

// The platform's exit list.
#include "platform/ExitList.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace tdm::platform {

namespace {

struct ExitList {
    std::mutex mutex;
    std::vector<ExitFunction> functions;
    bool runner_registered = false;
};

// Constructed before the runner is entered in the C run-time's exit list, so
// it is destroyed only after the runner ran.
ExitList& List() {
    static ExitList list;
    return list;
}

void RunExitList() {
    ExitList& list = List();
    for (;;) {
        ExitFunction function = nullptr;
        {
            const std::lock_guard lock(list.mutex);
            if (list.functions.empty()) {
                return;
            }
            function = list.functions.back();
            list.functions.pop_back();
        }
        function();
    }
}

}  // namespace

ExitFunction RegisterExitFunction(ExitFunction function) {
    ExitList& list = List();
    const std::lock_guard lock(list.mutex);
    if (!list.runner_registered) {
        list.runner_registered = std::atexit(&RunExitList) == 0;
    }
    list.functions.push_back(function);
    return function;
}

}  // namespace tdm::platform

// The platform's exit list: functions that run when the process ends.
//
// The first registration enters the list's runner in the C run-time's exit
// list (atexit); at process exit the runner takes the functions off the end of
// the list one by one and calls each, so they run last-registered first. A
// process that ends without the C run-time's exit (the invariant hook's
// immediate stop, a signal) runs none of them.
//
// Registrations happen on the main thread during start-up; the list itself is
// created once, thread-safely, on first use.
#pragma once

namespace tdm::platform {

using ExitFunction = void (*)();

// Appends `function` to the exit list and returns it.
ExitFunction RegisterExitFunction(ExitFunction function);

}  // namespace tdm::platform

/*
 * Holds the process-wide input backend, the drag record and the windowed factory. The backend
 * pointer starts at the no-input backend and is never set to null, so callers can use it before
 * SelectInputBackend has run.
 */
#include "ui/input/InputBackend.h"

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"

namespace tdm::ui {
namespace {

NoInputBackend gNoInput;
InputBackend* gBackend = &gNoInput;
RelativeDrag gDrag;
InputBackendFactory gWindowedFactory = nullptr;

}  // namespace

InputBackend& CurrentInputBackend() { return *gBackend; }

InputBackend* SetInputBackend(InputBackend* backend) {
    InputBackend* previous = gBackend;
    gBackend = backend != nullptr ? backend : &gNoInput;
    return previous;
}

RelativeDrag& ProcessRelativeDrag() { return gDrag; }

void SetWindowedInputBackendFactory(InputBackendFactory factory) { gWindowedFactory = factory; }

bool SelectInputBackend() {
    InputBackend* backend = &gNoInput;
    if (!foundation::GetLaunchOptions().Headless) {
        // An empty slot and a factory that returns null both end in the no-input backend.
        InputBackend* windowed = gWindowedFactory != nullptr ? gWindowedFactory() : nullptr;
        if (windowed != nullptr) {
            backend = windowed;
        } else {
            foundation::LogPrint("input: no windowed input backend, the game reads no input");
        }
    }
    // The backend is already current while its Init runs, and stays so if Init returns false.
    SetInputBackend(backend);
    return backend->Init();
}

}  // namespace tdm::ui

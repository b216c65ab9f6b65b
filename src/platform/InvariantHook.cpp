#include "platform/InvariantHook.h"

#include <unistd.h>

#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"
#include "platform/Symbolizer.h"

namespace tdm::platform {

void InstallInvariantHooks() {
    foundation::InvariantHooks hooks;
    hooks.symbolizer = &SymbolizeCodeAddress;
    hooks.invariant = &UnsupportedInputStop;
    foundation::SetAddressSymbolizer(hooks);
}

void UnsupportedInputStop(const char* check, const char* message) {
    foundation::ConsolePrint("autotest: FAILED unsupported input reached: %s (%s)", check != nullptr ? check : "",
                             message != nullptr ? message : "");
    // Only the low 8 bits reach a parent (222); the constant keeps its full value here.
    ::_exit(static_cast<int>(foundation::kInvariantExitCode));
}

}  // namespace tdm::platform

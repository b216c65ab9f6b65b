// The headless result-line printer.
#include "foundation/SimPrint.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/Log.h"

namespace tdm::foundation {

void SimPrint(const char* format, ...) {
    char text[kSimPrintMax + 1];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to kSimPrintMax characters and still terminated.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::printf("tdm-sim: %s\n", text);
    std::fflush(stdout);
    // The finished text is passed as an argument, so percent signs in it are not formatted again.
    LogPrint("tdm-sim: %s", text);
}

}  // namespace tdm::foundation

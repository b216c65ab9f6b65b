#include "foundation/Fatal.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/SimPrint.h"
#include "foundation/MessageBox.h"
#include "foundation/TextConversion.h"

namespace tdm::foundation {

namespace {

constexpr const char* kErrorCaption = "Tidemoor error";

// Cuts UTF-8 text to at most `limit` bytes without splitting a character, so
// that the box and the log receive valid text.
void CutUtf8(std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return;
    }
    std::size_t end = limit;
    // Step back over continuation bytes to the start of the character that crosses the limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
}

}  // namespace

void ExitNow(int code) { std::exit(code); }

void LogGameExit(const char* name, int code) {
    LogPrint("game exit: code %d (C++ %s)", code, name != nullptr ? name : "");
}

void ExitGame(const char* name, int code) {
    LogGameExit(name, code);
    ExitNow(code);
}

void FatalError(const char* format, ...) {
    char message[kFatalMessageMax + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    LogPrint("FatalError: %s", message);
    if (!GetLaunchOptions().Headless) {
        ExitGame("FatalError", kFatalExitCode);
    }
    SimPrint("FAILED fatal-error %s", message);
    ExitNow(kFatalExitCode);
}

void ShowErrorAndExit(void* window, std::u16string_view message) {
    std::string text = WideToUtf8(message);
    CutUtf8(text, kFatalMessageMax);
    LogPrint("ShowErrorAndExit: %s", text.c_str());
    ShowErrorMessageBox(window, text.c_str(), kErrorCaption);
    ExitGame("ShowErrorAndExit", kFatalExitCode);
}

void RaiseTestAccessViolation() {
    std::raise(SIGSEGV);
    std::abort();
}

}  // namespace tdm::foundation

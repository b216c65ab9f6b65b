/*
 * Sends each box request through one check of the hidden flag and then one call of the current
 * backend. The two show functions differ only in the icon they pass. Flag and backend are separate
 * atomics read anew for each box, so a change reaches the next box but not one already past the
 * check.
 */
#include "foundation/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace tdm::foundation {

namespace {

// Never null: the setter turns null into the standard-error writer, so Show can call it without a
// test.
std::atomic<MessageBoxBackend> g_backend{&WriteMessageBoxToStandardError};
std::atomic<bool> g_hidden{false};

void Show(void* window, const char* text, const char* caption, MessageBoxIcon icon) {
    if (g_hidden.load()) {
        return;
    }
    g_backend.load()(window, text != nullptr ? text : "", caption != nullptr ? caption : "", icon);
}

}  // namespace

void SetMessageBoxBackend(MessageBoxBackend backend) {
    g_backend.store(backend != nullptr ? backend : &WriteMessageBoxToStandardError);
}

void WriteMessageBoxToStandardError(void* /*window*/, const char* text, const char* caption,
                                    MessageBoxIcon /*icon*/) {
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    std::fflush(stderr);
}

void SetMessageBoxesHidden(bool hidden) { g_hidden.store(hidden); }

bool MessageBoxesHidden() { return g_hidden.load(); }

void ShowMessageBox(void* window, const char* text, const char* caption, bool information) {
    Show(window, text, caption, information ? MessageBoxIcon::Information : MessageBoxIcon::None);
}

void ShowErrorMessageBox(void* window, const char* text, const char* caption) {
    Show(window, text, caption, MessageBoxIcon::Error);
}

}  // namespace tdm::foundation

/*
 * Keeps one process-wide finder pointer in an atomic; the release store pairs with the acquire
 * load, and each lookup loads the pointer once, so the null test and the call see the same finder.
 */
#include "content/text/DisplayResolutionLabels.h"

#include <atomic>

namespace tdm::content {

namespace {

std::atomic<DisplayResolutionLabelFinder> g_finder{nullptr};

}  // namespace

void SetDisplayResolutionLabelFinder(DisplayResolutionLabelFinder finder) {
    g_finder.store(finder, std::memory_order_release);
}

const char16_t* FindDisplayResolutionLabel(const char* key) {
    const DisplayResolutionLabelFinder finder = g_finder.load(std::memory_order_acquire);
    if (finder == nullptr || key == nullptr) {
        return nullptr;
    }
    return finder(key);
}

}  // namespace tdm::content

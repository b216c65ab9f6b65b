/*
 * Turns script texts into 32-bit handles and back through one shared table. Interning looks up the
 * address first, then compares the stored copy, and appends a new text when either misses.
 */
#include "object/ScriptStrings.h"

namespace tdm::object {

ScriptStrings& ScriptStrings::Table() {
    static ScriptStrings table;
    return table;
}

std::uint32_t ScriptStrings::Intern(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    ScriptStrings& table = Table();
    const auto found = table.handles_.find(text);
    // The text comparison catches a buffer reused for other words; handle 0x7E000003 checks index
    // 2.
    if (found != table.handles_.end() && table.texts_[(found->second & 0xFFFFFFu) - 1] == text) {
        return found->second;
    }
    table.texts_.emplace_back(text);
    // Counted after the append, so the first text gets 0x7E000001.
    const std::uint32_t handle = kTextHandleBase | static_cast<std::uint32_t>(table.texts_.size());
    table.handles_[text] = handle;
    return handle;
}

const char* ScriptStrings::Resolve(std::uint32_t handle) {
    if (handle < kTextHandleBase || handle > 0x7EFFFFFFu) {
        return nullptr;
    }
    const std::uint32_t n = handle & 0xFFFFFFu;
    const ScriptStrings& table = Table();
    if (n < 1 || n > table.texts_.size()) {
        return nullptr;
    }
    return table.texts_[n - 1].c_str();
}

}  // namespace tdm::object

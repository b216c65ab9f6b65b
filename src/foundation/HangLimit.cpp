/*
 * Keeps the hook it called, so the destructor restores through that one even if HangLimitHook has
 * changed meanwhile.
 */
#include "foundation/HangLimit.h"

namespace tdm::foundation {

HangLimitScope::HangLimitScope(bool raise, std::uint32_t limit_ms) {
    if (raise && HangLimitHook != nullptr) {
        hook_ = HangLimitHook;
        previous_ = hook_(limit_ms);
    }
}

HangLimitScope::~HangLimitScope() {
    if (hook_ != nullptr) {
        hook_(previous_);
    }
}

}  // namespace tdm::foundation

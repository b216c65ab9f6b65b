/*
 * One pass builds the key: a dropped byte only sets a flag, and the next kept byte writes the
 * separator.
 */
#include "save/ContentKey.h"

#include "foundation/AsciiCase.h"

namespace tdm::save {
namespace {

bool IsKeyByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string MakeKey(std::string_view name, bool* clean) {
    std::string key;
    key.reserve(name.size());
    bool separator_pending = false;
    for (const char original : name) {
        const char c = foundation::AsciiLower(original);
        if (!IsKeyByte(c)) {
            separator_pending = true;
            if (clean != nullptr) {
                *clean = false;
            }
            continue;
        }
        // The empty check bars a leading separator, and a trailing run never gets here: " Big -
        // Oak!" gives "big_oak".
        if (separator_pending && !key.empty()) {
            key += '_';
        }
        key += c;
        separator_pending = false;
    }
    return key;
}

}  // namespace tdm::save

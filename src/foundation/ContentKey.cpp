/*
 * Tests explicit character ranges, independent of locale; the empty test is separate because
 * all_of accepts an empty range.
 */
#include "foundation/ContentKey.h"

#include <algorithm>

namespace tdm::foundation {

bool IsContentKey(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace tdm::foundation

// Content keys: the names by which pack documents refer to each other
// (catalogue entries, sprites, animations, guest types, tracks, scenarios ...).
// A key is one or more characters, each a lower-case ASCII letter, a digit or
// "_". A name of the original data becomes a key by lower-casing its ASCII
// letters; any other character makes it no key at all.
#pragma once

#include <string_view>

namespace tdm::foundation {

// True when the text is non-empty and every byte is 'a'-'z', '0'-'9' or '_'.
bool IsContentKey(std::string_view text);

}  // namespace tdm::foundation

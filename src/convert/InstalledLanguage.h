// The text language an installed copy of the original game was set up with.
#pragma once

#include <string>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

// The language code that Lidoria.ini ([Language] Language, a number 0-5 for
// en, fr, it, de, es, pl) names; empty when the file, the section or the key
// is missing, the file is no regular file or above 1 MiB, or the value is not
// one of 0 to 5. Never fails.
std::string ReadInstalledLanguage(const ByteSource& source);

}  // namespace tdm::convert

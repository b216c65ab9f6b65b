/*
 * Lowers a copy of the text first, then swaps the separators in place; the caller's text stays
 * untouched.
 */
#include "convert/source/ScenarioPath.h"

#include "foundation/AsciiCase.h"

namespace tdm::convert {

std::string NormalizeScenarioPath(std::string_view text) {
    std::string path = foundation::AsciiLowerText(text);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

}  // namespace tdm::convert

#include "foundation/SafeRelativePath.h"

namespace tdm::foundation {

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    // A drive ("C:", "C:name") is a root name where paths have drives; a file
    // name of that shape is no content name either.
    const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (path.size() >= 2 && letter && path[1] == ':') {
        return false;
    }
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace tdm::foundation

#include "support/TestPaths.h"

#include <mutex>
#include <set>
#include <string>

namespace tdm::test {

namespace {

// Every path handed out, kept to the end of the process (never destroyed, so
// that a path taken during static destruction stays valid too).
const char* Kept(const char* root, const char* relative) {
    static std::mutex mutex;
    static auto* kept = new std::set<std::string>();
    std::string path(root);
    if (relative != nullptr && *relative != '\0') {
        path.append("/").append(relative);
    }
    const std::lock_guard lock(mutex);
    return kept->insert(std::move(path)).first->c_str();
}

}  // namespace

const char* SourcePath(const char* relative) { return Kept(TDM_TEST_SOURCE_ROOT, relative); }

const char* BuildPath(const char* relative) { return Kept(TDM_TEST_BUILD_ROOT, relative); }

}  // namespace tdm::test

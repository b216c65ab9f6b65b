// The game directory of the media commands and their path check.
#include "harness/media/MediaGameDirectory.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/SafeRelativePath.h"

namespace tdm::test {

namespace {

// Keeps one process-wide directory in a function-local static and turns script words into paths
// below it. The setter, the getter and MediaPath share that object, while the two Require
// functions only judge a word. MediaPath makes no check of its own, so a caller runs a Require
// function first.
std::filesystem::path& Directory() {
    static std::filesystem::path directory{"."};
    return directory;
}

}  // namespace

void SetMediaGameDirectory(const std::filesystem::path& directory) {
    Directory() = directory.empty() ? std::filesystem::path{"."} : directory;
}

const std::filesystem::path& MediaGameDirectory() {
    return Directory();
}

bool RequireSafeMediaPath(std::string_view command, const std::string& word) {
    if (foundation::IsSafeRelativePath(word)) {
        return true;
    }
    foundation::LogPrint("autotest: FAILED %.*s unsafe path %s", static_cast<int>(command.size()),
                         command.data(), word.c_str());
    return false;
}

bool RequireSafeMediaFolder(std::string_view command, const std::string& word) {
    std::string_view folder = word;
    // A lone "/" keeps its character and is judged as written. Only one separator goes, so
    // "music//" is checked as "music/".
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.remove_suffix(1);
    }
    if (foundation::IsSafeRelativePath(folder)) {
        return true;
    }
    return RequireSafeMediaPath(command, word);
}

std::filesystem::path MediaPath(std::string_view word) {
    std::string relative(word);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return Directory() / relative;
}

}  // namespace tdm::test

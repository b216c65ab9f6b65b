#include "foundation/PlatformServices.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/AsciiCase.h"

namespace tdm::foundation {

namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names equal without regard to case still need one fixed order, because the
// case-insensitive lookup takes the first of them: the raw bytes decide.
bool ListingOrder(const DirEntry& a, const DirEntry& b) {
    if (CompareNamesNoCase(a.name, b.name)) {
        return true;
    }
    if (CompareNamesNoCase(b.name, a.name)) {
        return false;
    }
    return a.name < b.name;
}

// Collects the entries, sorted; false when the directory cannot be opened or
// stepping fails (the entries read before a failure are kept).
bool CollectDirectoryEntries(const std::filesystem::path& directory, std::vector<DirEntry>& entries) {
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        return false;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == "..") {
            continue;
        }
        std::error_code status_ec;
        const bool is_directory = it->is_directory(status_ec);
        entries.push_back(DirEntry{std::move(name), is_directory && !status_ec});
    }
    std::sort(entries.begin(), entries.end(), ListingOrder);
    // A failed increment() sets ec and leaves the iterator at its end.
    return !ec;
}

std::vector<DirEntry> ListDirectoryPath(const std::filesystem::path& directory) {
    std::vector<DirEntry> entries;
    CollectDirectoryEntries(directory, entries);
    return entries;
}

// Splits a relative path text at '/' and '\'; empty components (doubled or
// trailing separators) are dropped. Fails for anything that could leave the
// root: a leading separator, a drive prefix, "." or "..", or a NUL byte.
bool SplitRelativePath(std::string_view relative, std::vector<std::string_view>& components) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\' ||
        relative.find('\0') != std::string_view::npos) {
        return false;
    }
    if (relative.size() >= 2 && relative[1] == ':') {
        return false;
    }
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        const std::string_view component = relative.substr(start, end - start);
        if (component == "." || component == "..") {
            return false;
        }
        if (!component.empty()) {
            components.push_back(component);
        }
        start = end + 1;
    }
    return !components.empty();
}

}  // namespace

std::optional<std::string> GetEnvUtf8(const char* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::int64_t SteadyMillis() {
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

std::vector<DirEntry> ListDirectorySorted(std::string_view directory) {
    return ListDirectoryPath(directory.empty() ? std::filesystem::path(".") : PathFromString(directory));
}

std::optional<std::vector<DirEntry>> ListDirectoryChecked(const std::filesystem::path& directory) {
    std::vector<DirEntry> entries;
    if (!CollectDirectoryEntries(directory, entries)) {
        return std::nullopt;
    }
    return entries;
}

bool CompareNamesNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    return a.size() < b.size();
}

bool MatchesPrefixSuffixNoCase(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() < prefix.size() + suffix.size()) {
        return false;
    }
    return EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix) &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - suffix.size()), suffix);
}

std::FILE* OpenFile(std::string_view path, const char* mode) {
    // A NUL inside the text would silently open a different, shorter path.
    if (mode == nullptr || path.find('\0') != std::string_view::npos) {
        return nullptr;
    }
    const std::string native = CopyPathString(path);
    const std::string_view how(mode);
    if (!how.starts_with('r') || how.find('+') != std::string_view::npos) {
        return std::fopen(native.c_str(), mode);
    }
    // A read: the open must not wait (a FIFO waits for a writer), and only a
    // regular file is read (a device such as /dev/zero reads without end).
    const int descriptor = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, mode);
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

std::string CopyPathString(std::string_view path) {
    std::string copy(path);
    std::replace(copy.begin(), copy.end(), '\\', '/');
    return copy;
}

std::filesystem::path PathFromString(std::string_view text) {
    return std::filesystem::path(CopyPathString(text));
}

std::filesystem::path PathFromNarrow(const char* text) {
    return text == nullptr ? std::filesystem::path() : PathFromString(text);
}

std::string CurrentDirectoryString() {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string() : current.string();
}

void EnsureDirectory(std::string_view path) {
    const std::filesystem::path target = PathFromString(path);
    std::error_code ec;
    // A status that could not be read for another reason (no permission, I/O
    // error) is not "nothing there": leave it alone.
    const std::filesystem::file_status status = std::filesystem::status(target, ec);
    if (status.type() != std::filesystem::file_type::not_found) {
        return;
    }
    std::filesystem::create_directory(target, ec);
}

std::optional<std::filesystem::path> FindPathNoCase(const std::filesystem::path& root,
                                                    std::string_view relative) {
    std::vector<std::string_view> components;
    if (!SplitRelativePath(relative, components)) {
        return std::nullopt;
    }
    std::filesystem::path current = root;
    for (const std::string_view component : components) {
        std::filesystem::path exact = current / std::filesystem::path(std::string(component));
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) {
            current = std::move(exact);
            continue;
        }
        const std::vector<DirEntry> entries = ListDirectoryPath(current);
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const DirEntry& entry) {
            return EqualsIgnoringAsciiCase(entry.name, component);
        });
        if (match == entries.end()) {
            return std::nullopt;
        }
        current /= match->name;
    }
    return current;
}

}  // namespace tdm::foundation

// A folder below which new files are written without following any symbolic
// link.
//
// Files extracted from outside data (a cabinet) land below an output folder
// that the user named. Whatever already stands below that folder is not
// trusted: a symbolic link in place of a directory, or at the file's own
// place, could send a write anywhere. Every directory below the folder is
// therefore opened relative to its parent with O_NOFOLLOW and checked with
// fstatat(AT_SYMLINK_NOFOLLOW), the directory-relative lstat, so nothing can
// be swapped between the check and the use; and every file is created with
// O_CREAT | O_EXCL | O_NOFOLLOW after the entry at its place was removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tdm::os {

// A file that LinkFreeFolder::Create made, open for writing. Closed when
// destroyed; Discard removes it again.
class NewFile {
public:
    NewFile() = default;
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Appends all the bytes; false when the system refuses (a full disk).
    [[nodiscard]] bool Write(std::span<const std::uint8_t> bytes);
    // Closes the file (Discard may still remove it); false when closing
    // reports an error or it was closed before.
    [[nodiscard]] bool Close();
    // Closes the file and removes it.
    void Discard();

private:
    friend class LinkFreeFolder;
    NewFile(int directory, int descriptor, std::string name)
        : directory_(directory), descriptor_(descriptor), name_(std::move(name)) {}
    void Release();

    int directory_ = -1;  // the folder that holds the file
    int descriptor_ = -1;
    std::string name_;
};

class LinkFreeFolder {
public:
    // Creates the folder with its missing parents and opens it. The path the
    // user gave may pass through links. Empty with `reason` set (the system's
    // text, "Too many levels of symbolic links" or "File name too long", say)
    // when it cannot be created or opened as a directory.
    [[nodiscard]] static std::optional<LinkFreeFolder> Open(const std::filesystem::path& folder, std::string& reason);

    LinkFreeFolder(LinkFreeFolder&& other) noexcept;
    LinkFreeFolder& operator=(LinkFreeFolder&& other) noexcept;
    LinkFreeFolder(const LinkFreeFolder&) = delete;
    LinkFreeFolder& operator=(const LinkFreeFolder&) = delete;
    ~LinkFreeFolder();

    enum class Outcome {
        kCreated,     // `file` is open on the new, empty file
        kLinked,      // a component is a symbolic link (a link at the file's own place was removed)
        kNotRegular,  // a FIFO, socket or device stood at the file's place; it was removed
        kFailed,      // anything else: a directory at the file's place, a file in place of a directory, no rights
    };

    // Creates the file at `relative` ("/"-separated components, none empty,
    // "." or "..": the caller checks that), making missing directories. An
    // existing regular file at that place is replaced.
    [[nodiscard]] Outcome Create(std::string_view relative, NewFile& file) const;

private:
    explicit LinkFreeFolder(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace tdm::os

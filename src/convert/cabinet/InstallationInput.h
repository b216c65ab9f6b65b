// What an importer command reads: the installation directory it was given,
// or, when that directory is the root of the original CDs, the CD view over it.
//
// A command opens its input once, reads everything through Source() and lets
// the input go before it returns. For a CD root the input also owns the
// directory spool that large cabinet files are extracted into; destroying the
// input removes the view's spool files and then the spool directory itself
// when it is empty, so a command leaves no scratch files behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

class Spool;

// The CD view over the CD root `cd` as the importer's commands open it: a
// memory cache of 64 MiB, large files spooled into `spool`, whose entries
// stay there after the view when `keep_spooled` is set. Null with `error` set
// when the view cannot be opened (OpenCdSource).
[[nodiscard]] std::unique_ptr<ByteSource> OpenImporterCdView(const ByteSource& cd, Spool& spool, bool keep_spooled,
                                                             std::string& error);

class InstallationInput {
public:
    // Opens `directory`. When it is a CD root (IsCdRoot), also a directory
    // spool at `spool_directory` (nothing is created there until a file is
    // spooled) and the CD view with a memory limit of 64 MiB. Null with
    // `error` set when the CD view cannot be opened; an installed game never
    // fails here (a missing directory shows when it is read). A CD root with
    // an empty `spool_directory` fails with "a CD import needs a spool".
    [[nodiscard]] static std::unique_ptr<InstallationInput> Open(const std::filesystem::path& directory,
                                                                 const std::filesystem::path& spool_directory,
                                                                 std::string& error);

    // Destroys the CD view, the spool and the directory source, in that order,
    // and removes the spool directory when it is an empty directory (a failure
    // there is ignored).
    ~InstallationInput();
    InstallationInput(const InstallationInput&) = delete;
    InstallationInput& operator=(const InstallationInput&) = delete;

    // The source to read: the CD view for a CD root, else the directory source.
    const ByteSource& Source() const;
    bool IsCd() const { return cd_view_ != nullptr; }

    // Only Open builds inputs.
    class Key {
        friend class InstallationInput;
        Key() = default;
    };
    explicit InstallationInput(Key);

private:

    std::unique_ptr<ByteSource> directory_;
    std::filesystem::path spool_directory_;
    std::unique_ptr<Spool> spool_;
    std::unique_ptr<ByteSource> cd_view_;
};

}  // namespace tdm::convert

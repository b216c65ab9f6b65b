/*
 * Opens a directory as conversion input, either directly or, when it is a CD root, through a CD
 * view that spools into a folder given by the caller. The view borrows the directory source and
 * the spool, which fixes the order of teardown.
 */
#include "convert/cabinet/InstallationInput.h"

#include <system_error>

#include "convert/cabinet/CdSource.h"
#include "convert/cabinet/Spool.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {

namespace {

// 64 MiB (64 * 1024 * 1024).
constexpr std::uint64_t kMemoryLimit = 67108864;

}  // namespace

std::unique_ptr<ByteSource> OpenImporterCdView(const ByteSource& cd, Spool& spool, bool keep_spooled,
                                               std::string& error) {
    return OpenCdSource(cd, spool, error, CdSourceOptions{.memory_limit = kMemoryLimit, .keep_spooled = keep_spooled});
}

InstallationInput::InstallationInput(Key) {}

std::unique_ptr<InstallationInput> InstallationInput::Open(const std::filesystem::path& directory,
                                                           const std::filesystem::path& spool_directory,
                                                           std::string& error) {
    auto input = std::make_unique<InstallationInput>(Key());
    input->directory_ = OpenDirectorySource(directory);
    // An installed game needs no spool; spool_directory_ stays empty, so the destructor removes no
    // folder.
    if (!IsCdRoot(*input->directory_)) {
        return input;
    }
    // An empty path would put the spool's files in the current directory.
    if (spool_directory.empty()) {
        error = "a CD import needs a spool";
        return nullptr;
    }
    input->spool_directory_ = spool_directory;
    input->spool_ = OpenDirectorySpool(spool_directory);
    input->cd_view_ = OpenImporterCdView(*input->directory_, *input->spool_, false, error);
    // Returning here destroys input, whose destructor also clears up the spool folder.
    if (!input->cd_view_) {
        return nullptr;
    }
    return input;
}

InstallationInput::~InstallationInput() {
    // The view goes first because its destructor removes its entries through the spool.
    cd_view_.reset();
    spool_.reset();
    if (!spool_directory_.empty()) {
        std::error_code ignored;
        // symlink_status does not follow links, so a link at this path is left alone. remove
        // deletes only an empty directory; one that still holds files stays, and the error is
        // ignored.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(spool_directory_, ignored))) {
            std::filesystem::remove(spool_directory_, ignored);
        }
    }
    directory_.reset();
}

const ByteSource& InstallationInput::Source() const {
    return cd_view_ ? *cd_view_ : *directory_;
}

}  // namespace tdm::convert

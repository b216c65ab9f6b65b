#include "convert/cabinet/CabinetCommand.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "convert/cabinet/Cabinet.h"
#include "foundation/FatalInvariant.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"
#include "os/LinkFreeFolder.h"

namespace tdm::convert {

namespace {

// printf's "%-30s": the text, padded with spaces to at least that many bytes.
std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

int ListFiles(const Cabinet& cabinet, std::ostream& out) {
    for (const CabinetFile& file : cabinet.Files()) {
        out << PadRight(file.group, 30) << ' ' << PadLeft(std::to_string(file.expanded_size), 10) << ' ' << file.path
            << (IsStoredInCabinet(file) ? "" : "  (next to the cabinet)") << '\n';
    }
    out << cabinet.Files().size() << " files\n";
    return 0;
}

// Only the size and MD5 checks of the extraction decide; nothing is kept.
int VerifyFiles(const Cabinet& cabinet, std::ostream& out, std::ostream& err) {
    int checked = 0;
    int failed = 0;
    for (const CabinetFile& file : cabinet.Files()) {
        if (!IsStoredInCabinet(file)) {
            continue;
        }
        ++checked;
        std::string error;
        if (!cabinet.Extract(file, [](std::span<const std::uint8_t>) { return true; }, error)) {
            err << "error: " << error << '\n';
            ++failed;
        }
    }
    out << checked << " files checked, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

// Writes one file below the output folder; false after its error line, with
// the partial target gone. No symbolic link below the folder is followed: a
// link on the way, or at the target itself (which is removed), is the unsafe
// path refusal; a FIFO, socket or device at the target is removed and refused;
// an older regular file there is replaced.
bool ExtractOne(const Cabinet& cabinet, const CabinetFile& file, const os::LinkFreeFolder& folder,
                const std::filesystem::path& output, std::ostream& err) {
    const std::filesystem::path target = output / foundation::PathFromString(file.path);
    std::string relative = file.path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    os::NewFile stream;
    switch (folder.Create(relative, stream)) {
        case os::LinkFreeFolder::Outcome::kCreated:
            break;
        case os::LinkFreeFolder::Outcome::kLinked:
            err << "error: unsafe path in the cabinet: " << file.path << '\n';
            return false;
        case os::LinkFreeFolder::Outcome::kNotRegular:
            err << "error: " << target.string() << ": not a regular file\n";
            return false;
        case os::LinkFreeFolder::Outcome::kFailed:
            err << "error: cannot write " << target.string() << '\n';
            return false;
    }
    std::string error;
    const bool extracted = cabinet.Extract(
        file, [&stream](std::span<const std::uint8_t> piece) { return stream.Write(piece); }, error);
    if (!extracted || !stream.Close()) {
        stream.Discard();
        err << "error: " << (error.empty() ? "cannot write " + target.string() : error) << '\n';
        return false;
    }
    return true;
}

int ExtractGroup(const Cabinet& cabinet, const std::string& group, const std::filesystem::path& output,
                 std::ostream& out, std::ostream& err) {
    int extracted = 0;
    std::optional<os::LinkFreeFolder> folder;
    for (const CabinetFile& file : cabinet.Files()) {
        if (!IsStoredInCabinet(file) || file.group != group) {
            continue;
        }
        if (!foundation::IsSafeRelativePath(file.path)) {
            err << "error: unsafe path in the cabinet: " << file.path << '\n';
            return 1;
        }
        // Made and opened with the first file, so a group without stored
        // files leaves no folder behind.
        if (!folder) {
            std::string reason;
            folder = os::LinkFreeFolder::Open(output, reason);
            if (!folder) {
                err << "error: " << output.string() << ": cannot use the output folder (" << reason << ")\n";
                return 1;
            }
        }
        if (!ExtractOne(cabinet, file, *folder, output, err)) {
            return 1;
        }
        ++extracted;
    }
    if (extracted == 0) {
        err << "error: no stored files in group \"" << group << "\" (see cabinet list)\n";
        return 1;
    }
    out << extracted << " files extracted\n";
    return 0;
}

}  // namespace

int CabinetCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    const bool inspect = words.size() == 3 && (words[1] == "list" || words[1] == "verify");
    const bool extract = words.size() == 5 && words[1] == "extract";
    if (!inspect && !extract) {
        foundation::FatalInvariant("CabinetCommand", "the dispatcher passed a cabinet command of another shape");
    }
    std::string error;
    const std::optional<Cabinet> cabinet = OpenCabinetFile(std::filesystem::path(words[2]), error);
    if (!cabinet) {
        err << "error: " << error << '\n';
        return 1;
    }
    if (words[1] == "list") {
        return ListFiles(*cabinet, out);
    }
    if (words[1] == "verify") {
        return VerifyFiles(*cabinet, out, err);
    }
    return ExtractGroup(*cabinet, words[3], std::filesystem::path(words[4]), out, err);
}

}  // namespace tdm::convert

#include "convert/cabinet/CabinetCommand.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "convert/cabinet/Cabinet.h"
#include "foundation/FatalInvariant.h"
#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"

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

// True when `path`, with every symbolic link that already exists resolved,
// still lies inside `root` (itself resolved).
bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path resolved_root = std::filesystem::weakly_canonical(root, error);
    if (error) {
        return false;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    auto root_end = resolved_root.end();
    // A trailing separator of the root gives an empty last element.
    if (!resolved_root.empty() && std::prev(root_end)->empty()) {
        --root_end;
    }
    const auto [root_at, path_at] = std::mismatch(resolved_root.begin(), root_end, resolved.begin(), resolved.end());
    return root_at == root_end && path_at != resolved.end();
}

// Writes one file; false after its error line, with the partial target gone.
bool ExtractOne(const Cabinet& cabinet, const CabinetFile& file, const std::filesystem::path& output,
                std::ostream& err) {
    const std::filesystem::path target = output / foundation::PathFromString(file.path);
    if (!StaysInside(output, target)) {
        err << "error: unsafe path in the cabinet: " << file.path << '\n';
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    const bool opened = stream.is_open();
    std::string error;
    bool extracted = false;
    if (opened) {
        extracted = cabinet.Extract(
            file,
            [&stream](std::span<const std::uint8_t> piece) {
                stream.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
                return stream.good();
            },
            error);
        stream.close();
        extracted = extracted && !stream.fail();
    }
    if (!extracted) {
        // Only a file this command opened is partial; whatever stood in the
        // way of opening it stays.
        if (opened) {
            std::filesystem::remove(target, ignored);
        }
        err << "error: " << (error.empty() ? "cannot write " + target.string() : error) << '\n';
        return false;
    }
    return true;
}

int ExtractGroup(const Cabinet& cabinet, const std::string& group, const std::filesystem::path& output,
                 std::ostream& out, std::ostream& err) {
    int extracted = 0;
    for (const CabinetFile& file : cabinet.Files()) {
        if (!IsStoredInCabinet(file) || file.group != group) {
            continue;
        }
        if (!foundation::IsSafeRelativePath(file.path)) {
            err << "error: unsafe path in the cabinet: " << file.path << '\n';
            return 1;
        }
        if (!ExtractOne(cabinet, file, output, err)) {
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

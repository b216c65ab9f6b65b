#include <array>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "convert/CommandLine.h"
#include "convert/InstallationIdentity.h"
#include "convert/InstalledLanguage.h"
#include "convert/PackManifest.h"
#include "convert/ToolCommands.h"
#include "convert/cabinet/InstallationInput.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {

namespace {

constexpr std::array<std::string_view, 2> kPackOptions = {"--language", "--schemas"};

// Identifies the installation and writes the manifest; false with the message.
bool WriteManifest(const ByteSource& source, PackSink& sink, const std::string& language,
                   const json_schema::Registry& registry, std::uint32_t& file_count, std::string& error) {
    std::vector<KnownExecutable> table;
    if (!RegisteredKnownExecutables(table, error)) {
        return false;
    }
    InstallationIdentity identity;
    if (!IdentifyInstallation(source, identity, error, table)) {
        return false;
    }
    return WritePackManifest(sink, identity, language, registry, file_count, error, {});
}

}  // namespace

int PackCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    OptionValues options;
    if (!ReadOptionPairs(words, kPackOptions, options)) {
        return PrintImporterUsage(err);
    }
    // Said before anything else: a mistyped path is no matter of language.
    std::error_code missing;
    if (!std::filesystem::is_directory(std::filesystem::path(words[1]), missing)) {
        err << "error: " << words[1] << ": no such installation folder\n";
        return 1;
    }
    // An installed game, or the root of the CDs read through the cabinet; the
    // spool of a CD root lies beside the pack directory and goes with the input.
    std::string input_error;
    const auto input = InstallationInput::Open(
        std::filesystem::path(words[1]),
        SpoolDirectoryFor(std::filesystem::path(words[2])).value_or(std::filesystem::path()), input_error);
    if (!input) {
        err << "error: " << input_error << '\n';
        return 1;
    }
    const ByteSource* source = &input->Source();

    std::string language;
    if (const auto given = options.find("--language"); given != options.end()) {
        language = given->second;
    } else {
        language = ReadInstalledLanguage(*source);
        if (language.empty()) {
            err << "error: Lidoria.ini has no valid Language.Language; set it or pass --language <lang>\n";
            return 1;
        }
    }

    json_schema::Registry registry;
    std::string registry_error;
    const bool registry_built = BuildCommandRegistry(options, registry, registry_error);

    const std::filesystem::path pack_directory(words[2]);
    std::error_code ec;
    if (!std::filesystem::is_directory(pack_directory, ec)) {
        err << "error: " << words[2] << ": not a directory\n";
        return 1;
    }
    const std::unique_ptr<PackSink> sink = OpenDirectorySink(pack_directory);

    std::string error = registry_error;
    std::uint32_t file_count = 0;
    if (registry_built && WriteManifest(*source, *sink, language, registry, file_count, error)) {
        out << "pack.json written, " << file_count << " files\n";
        return 0;
    }
    // The manifest is replaced whole or not at all, so an older one is intact.
    if (std::filesystem::exists(std::filesystem::symlink_status(pack_directory / "pack.json", ec))) {
        error += " (the existing pack.json was left unchanged)";
    }
    err << "error: " << error << '\n';
    return 1;
}

}  // namespace tdm::convert

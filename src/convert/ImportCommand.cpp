/*
 * Turns the words of the import command into ImportOptions and runs ImportPack on the two
 * directories they name, with callbacks that print to `out`. Setup and the import share one
 * `error` string, so a failure in either ends at the same message. The spool, source and sink live
 * in an inner block, so they are gone before the spool directory is removed.
 */
#include <array>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "convert/CommandLine.h"
#include "convert/ImportPipeline.h"
#include "convert/cabinet/Spool.h"
#include "convert/source/DirectorySource.h"

namespace tdm::convert {

namespace {

constexpr std::array<std::string_view, 3> kImportOptions = {"--language", "--prefer-language", "--jobs"};

std::optional<std::string> Option(const OptionValues& options, std::string_view name) {
    if (const auto given = options.find(name); given != options.end()) {
        return given->second;
    }
    return std::nullopt;
}

}  // namespace

int Import(CommandWords words, std::ostream& out, std::ostream& err) {
    OptionValues values;
    if (!ReadOptionPairs(words, kImportOptions, values)) {
        return PrintImporterUsage(err);
    }
    ImportOptions options;
    options.language = Option(values, "--language");
    options.prefer_language = Option(values, "--prefer-language");
    options.jobs = DefaultJobCount();
    if (const std::optional<std::string> jobs = Option(values, "--jobs")) {
        // Text that ParseJobCount gives no value for leaves the default count in place.
        options.jobs = ParseJobCount(*jobs).value_or(options.jobs);
    }

    ImportProgressPrinter progress(out);
    // Start() resets the printer's tenths; without it a new stage would print nothing until it
    // passed the last stage's highest tenth.
    options.on_stage = [&out, &progress](std::string_view stage) {
        out << stage << '\n';
        progress.Start();
    };
    // With a total of 40, done 3 prints nothing (30 / 40 is 0) and done 4 prints the first line.
    options.on_progress = [&progress](std::string_view stage, std::int32_t done, std::int32_t total) {
        progress.Report(stage, done, total);
    };
    options.on_report = [&out](std::string_view line) { out << line << '\n'; };

    std::string error;
    std::vector<KnownExecutable> executables;
    json_schema::Registry registry;
    bool ready = RegisteredKnownExecutables(executables, error) && registry.AddEmbeddedSchemas(error);
    // A span over the vector, so it is taken once the vector is filled, and the vector must stay
    // unchanged until ImportPack returns.
    options.known_executables = executables;

    const std::filesystem::path pack(words[2]);
    const std::optional<std::filesystem::path> spool_directory = SpoolDirectoryFor(pack);
    bool imported = false;
    {
        // Destroyed in this order: the sink, the source, the spool (which
        // deletes what is left of its files).
        std::unique_ptr<Spool> spool;
        // Without a directory options.spool stays null, which ImportPack refuses only for a CD
        // root.
        if (spool_directory) {
            spool = OpenDirectorySpool(*spool_directory);
            options.spool = spool.get();
        }
        const std::unique_ptr<ByteSource> source = OpenDirectorySource(std::filesystem::path(words[1]));
        const std::unique_ptr<PackSink> sink = OpenDirectorySink(pack);
        // When setup failed the import is skipped and `error` keeps the setup's message.
        imported = ready && ImportPack(*source, *sink, registry, options, error);
    }
    if (spool_directory) {
        // Only an emptied directory goes; a failure here is no failure of the import.
        std::error_code ignored;
        // symlink_status does not follow links, so a link at this path is left alone.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(*spool_directory, ignored))) {
            std::filesystem::remove(*spool_directory, ignored);
        }
    }
    if (!imported) {
        err << "error: " << error << '\n';
        return 1;
    }
    out << "pack written to " << words[2] << '\n';
    return 0;
}

}  // namespace tdm::convert

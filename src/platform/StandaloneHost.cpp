/*
 * Drives the child process forward from save conversion through start-up to the platform main,
 * with a failed start-up ending it early and a skipped conversion merely reported. The log's size
 * is measured before the start-up runs and handed on as an offset, so text left by earlier runs is
 * not judged. Reasons for not converting travel up as returned text or as exceptions, and both end
 * as one console line. The functions keep no state between calls: what they need arrives in the
 * options and HostCalls.
 */
#include "platform/StandaloneHost.h"

#include <exception>
#include <fstream>
#include <optional>
#include <system_error>

#include "foundation/DataPack.h"
#include "foundation/PlatformServices.h"
#include "platform/GameDirectory.h"
#include "platform/ProgramPath.h"

namespace tdm::platform {

namespace {

// The log's size now; 0 when it does not exist or cannot be read.
std::uintmax_t FileSizeOrZero(const std::filesystem::path& path) {
    // The error_code overload reports a missing log without throwing; the resulting 0 makes the
    // later check read the log from its first byte.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Absence is an ordinary false, but another error, such as a denied directory, throws so that it
// is not reported as a missing file; ConvertStartupSaves turns the exception into a message.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
        throw std::filesystem::filesystem_error("cannot read the status of", path, error);
    }
    return regular;
}

// Why the old saves are not converted; none when the conversion was run.
std::optional<std::string> ConvertOrExplain(const CommandLineOptions& options, const HostCalls& calls) {
    // These switches are tested before any path is looked up, so a scripted or kept-saves run does
    // not touch the pack or the save folder here.
    if (foundation::GetEnvUtf8("TDM_SCRIPT") || foundation::GetEnvUtf8("TDM_HEADLESS")) {
        return "skipped for scripted/headless test host";
    }
    if (foundation::GetEnvUtf8("TDM_KEEP_SAVES")) {
        return "skipped by --keep-saves";
    }
    const std::filesystem::path game_dir = HostGameDirectory(options);
    std::string error;
    if (!foundation::ValidatePack(game_dir, error)) {
        return "not converted: " + error;
    }
    const std::filesystem::path pack_dir = game_dir / foundation::ActivePackRoot();
    const std::filesystem::path program_dir =
        calls.program_directory.empty() ? ProgramDirectory() : calls.program_directory;
    // The importer is found beside the program, never through PATH or the
    // current directory.
    const std::filesystem::path converter =
        program_dir.empty() ? std::filesystem::path(kConverterFileName) : program_dir / kConverterFileName;
    if (!IsRegularFile(pack_dir / "pack.json")) {
        return "not converted: missing pack " + pack_dir.string();
    }
    // With no program directory the converter is a bare file name, which would resolve against the
    // current directory; the first test refuses it, and the name then serves the message only.
    if (program_dir.empty() || !IsRegularFile(converter)) {
        return "not converted: missing converter " + converter.string();
    }
    if (!calls.convert_legacy_saves) {
        return std::string("not converted: this build has no save conversion");
    }
    // The original game's save folder keeps whatever case it was created in.
    const std::filesystem::path save_dir =
        foundation::FindPathNoCase(game_dir, "savegames").value_or(game_dir / "savegames");
    std::FILE* err = calls.console.err;
    calls.convert_legacy_saves(save_dir, pack_dir, converter,
                               [err](std::string_view line) {
                                   // A string_view need not end in a null character, so the length
                                   // is passed as the precision, which printf takes as an int.
                                   std::fprintf(err, "old saves: %.*s\n", static_cast<int>(line.size()), line.data());
                               },
                               kLegacySaveTimeout);
    // An empty result means the converter was called and has reported its own lines, so the caller
    // prints nothing more.
    return std::nullopt;
}

}  // namespace

void ConvertStartupSaves(const CommandLineOptions& options, const HostCalls& calls) {
    std::optional<std::string> message;
    try {
        message = ConvertOrExplain(options, calls);
    } catch (const std::exception& failure) {
        message = std::string("not converted: ") + failure.what();
    }
    if (message) {
        std::fprintf(calls.console.err, "old saves: %s\n", message->c_str());
    }
}

bool RequireInitDone(const std::filesystem::path& log_path, std::uintmax_t offset, const ConsoleStreams& console) {
    // When the log cannot be opened the stream is already in a failed state, the loop is skipped
    // and the missing "init done" gives false.
    std::ifstream log(log_path, std::ios::binary);
    log.seekg(static_cast<std::streamoff>(offset));
    bool init_done = false;
    bool failed = false;
    std::string line;
    while (log && std::getline(log, line)) {
        // Binary mode keeps the carriage return of a CRLF line ending; it is dropped so the echoed
        // line does not carry it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool has_failed = line.find("FAILED") != std::string::npos;
        const bool has_init_done = line.find("init done") != std::string::npos;
        // Both flags stick once set, so a "FAILED" line spoils the check whether it comes before
        // or after "init done", and one line may set both.
        failed = failed || has_failed;
        init_done = init_done || has_init_done;
        if (has_failed || has_init_done) {
            std::fprintf(console.out, "standalone host: log: %s\n", line.c_str());
        }
    }
    if (!init_done) {
        std::fprintf(console.err, "error: standalone host: no \"init done\" in %s\n", log_path.string().c_str());
        return false;
    }
    return !failed;
}

bool StandaloneStartup(const CommandLineOptions& options, const HostCalls& calls) {
    const std::filesystem::path log_path = HostLogPath(options);
    // Must run before open_log_and_start, which writes to the log. If the log holds 5000 bytes
    // now, reading starts at byte 5000 and an "init done" from an earlier run does not count.
    const std::uintmax_t offset = FileSizeOrZero(log_path);
    const int result = calls.open_log_and_start(AbsoluteGameDirectory(options));
    std::fprintf(calls.console.out, "standalone host: start-up returned %d\n", result);
    // The log is checked after a failing result too, so its reasons are shown.
    const bool logged_done = RequireInitDone(log_path, offset, calls.console);
    return logged_done && result == 0;
}

int RunStandaloneHost(const CommandLineOptions& options, const HostCalls& calls) {
    ConvertStartupSaves(options, calls);
    if (!StandaloneStartup(options, calls)) {
        return kStartupFailedExitCode;
    }
    std::fprintf(calls.console.out, "standalone host: ready, game arguments [%s]%s\n", options.game_args.c_str(),
                 options.entry ? "" : " (--no-entry)");
    if (!options.entry) {
        return 0;
    }
    // Pushes buffered lines out before the game takes over, so the ready line does not wait for
    // the whole game to end.
    std::fflush(calls.console.out);
    return calls.platform_main();
}

}  // namespace tdm::platform

// The full import: one copy of the original game, installed or on its CDs,
// becomes a complete data pack in one call.
//
// ImportPack opens the CD view when the source is a CD root, settles the
// pack's language, removes the pack.json of an earlier import and runs the
// fifteen stages of kImportStages in that order, each a call into one
// conversion step; the first stage that fails ends the import with
// "<stage>: <message>". The last stage writes pack.json, so a pack directory
// holds one only when every stage of the run succeeded. Nothing else is ever
// removed: the files of the stages that finished stay after a failure.
//
// With more than one job (and no exchange) every stage but the maps and the
// pack runs ahead of its turn on a thread of its own while the calling thread
// runs the maps stage; what those stages write and report is held and carried
// out on the sink in stage order, so the sink receives the same files in the
// same order, and the callbacks the same calls, as with one job, and a failure
// ends the import at the same stage with the same message.
//
// A sharded import (a shard in `exchange`) runs only the maps and sprites
// stages, converting this execution's share of their units and handing each
// to the exchange; it announces no stage and writes no pack.json.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "convert/InstallationIdentity.h"
#include "convert/PackSink.h"
#include "convert/ToolCommand.h"
#include "convert/UnitExchange.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

class Spool;

// The stages in the order they run.
inline constexpr std::array<std::string_view, 15> kImportStages = {
    "gui-tables", "game-parameters", "scripts", "maps",    "gui-layouts", "sounds", "images", "media",
    "sprites",    "fonts",           "catalog", "guests",  "texts",       "scenarios", "pack",
};

struct ImportOptions {
    // The pack's language, taken as given (checked against the installed text
    // tables when the copy has its executable).
    std::optional<std::string> language;
    // Used only without `language`: the installation's own language when its
    // table is there, else this one, else the first installed.
    std::optional<std::string> prefer_language;
    // Receives the language the import settled on; not owned.
    std::string* chosen_language = nullptr;
    // The scratch store of a CD import; not owned. A CD root needs one.
    Spool* spool = nullptr;
    // Told each stage's name as it starts (never in a sharded import).
    std::function<void(std::string_view stage)> on_stage;
    // Progress inside the maps, sprites and pack stages, on the calling thread
    // in unit order, so the calls are the same for every job count.
    std::function<void(std::string_view stage, std::int32_t done, std::int32_t total)> on_progress;
    // Told each line of a stage's report, on the calling thread in stage
    // order: the images stage's screens that the game does not draw.
    std::function<void(std::string_view line)> on_report;
    // Worker threads of the maps, sprites and pack stages (0 or less: one per
    // hardware thread); more than one also runs the other stages beside the
    // maps stage.
    std::int32_t jobs = 1;
    // The work exchange of a sharded import; empty when not sharded.
    UnitExchange exchange;
    // Only prepare the spool: read the first byte of the sprite data (on a CD
    // root this extracts it into the spool, where it stays) and run no stage.
    bool spool_only = false;
    // The executables identification recognises; empty: the built-in table.
    std::span<const KnownExecutable> known_executables;
};

// Runs the import (see the top of this file). `source`, `sink`, `registry`,
// the options and what they point to must outlive the call. False with one
// message in `error`: "a CD import needs a spool", the CD view's or the
// sprite data's message, a language that cannot be settled or has no table,
// "cannot remove the pack.json of an earlier import", or the failing stage's
// name, ": " and its message (an exception thrown inside a stage included).
[[nodiscard]] bool ImportPack(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                              const ImportOptions& options, std::string& error);

// The gui-tables stage: the object-browser and credits tables of the
// installation's Lidoria.exe written as gui/object_browser.json and
// gui/credits.json, validated against the embedded schemas. False with
// "Lidoria.exe not found", the read's message, or the executable's native
// path, ": " and the parser's or table reader's message.
[[nodiscard]] bool ImportGuiTables(const ByteSource& source, PackSink& sink, std::string& error);

// The progress line printer of the import command: writes "<stage>:
// <done>/<total>" to `out` whenever done reaches a tenth of total it has not
// reached before in that stage. Start() begins a stage.
class ImportProgressPrinter {
public:
    explicit ImportProgressPrinter(std::ostream& out) : out_(out) {}
    void Start() { tenths_ = 0; }
    void Report(std::string_view stage, std::int32_t done, std::int32_t total);

private:
    std::ostream& out_;
    std::int64_t tenths_ = 0;
};

// import <installation or CD root> <pack directory> [--language <lang>]
// [--prefer-language <lang>] [--jobs <n>]: prints each stage's name and its
// progress lines, then "pack written to <pack directory>"; exit 0, 1 after
// "error: <message>", 2 after the usage text. The spool lies beside the pack
// directory and is removed, emptied, at the end. Follows ToolCommandHandler.
int Import(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert

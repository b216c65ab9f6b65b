/*
 * Holds the command-line rules that the importer's commands apply before they do any work. A
 * command passes its words to ReadOptionPairs with the options it accepts, and the resulting map
 * later supplies the schema directory, the job count and other settings. ParseJobCount serves
 * twice, first to refuse a bad value while the pairs are read and again when a command needs the
 * number. A refused line ends in PrintImporterUsage, whose result is the exit code. Apart from the
 * constant help text the functions share no state, so whatever they produce goes through return
 * values and reference parameters.
 */
#include "convert/CommandLine.h"

#include <charconv>
#include <system_error>
#include <thread>

#include "foundation/SchemaSet.h"

namespace tdm::convert {

namespace {

// The whole help text, 57 lines: --help prints it on standard output, and
// every refused command line on standard error.
constexpr std::string_view kUsage =
    "usage: tdm-convert footprints <installation>\n"
    "  lists the footprint grids of Lidoria.exe found by content pattern and BuildingList keys (key, address, size)\n"
    "       tdm-convert gui-tables <Lidoria.exe> [output directory]\n"
    "  lists the tables, or writes validated gui/object_browser.json and gui/credits.json into the output directory\n"
    "  (the converted pack: <game dir>/packs/base)\n"
    "       tdm-convert identify <installation directory or CD root>\n"
    "  names the EXE build and data revision with the files' hashes (pack.json keeps only an import reference)\n"
    "       tdm-convert cabinet list <data1.hdr>\n"
    "       tdm-convert cabinet verify <data1.hdr>\n"
    "       tdm-convert cabinet extract <data1.hdr> <file group> <output directory>\n"
    "  lists, checks (size and MD5 of every stored file) or extracts the CD's InstallShield cabinets\n"
    "       tdm-convert fonts <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes Unicode font metrics and indexed PNG atlases with validated JSON\n"
    "       tdm-convert images <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes palette modifiers, screens, cursor atlas and haze PNGs with validated JSON\n"
    "       tdm-convert texts <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes text/<lang>.json for every installed text table with validated JSON\n"
    "       tdm-convert sounds <installation or CD root> <output directory>\n"
    "  writes sounds/<name>.wav (a byte copy of every sample of ldsnd.hdr and ldsnd.spf) and sounds/sound_script.json\n"
    "       tdm-convert guests <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes guests/<set>.json for the 12 campaign and 3 sandbox guest files with validated JSON\n"
    "       tdm-convert gui-layouts <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes gui/<name>.gui for the installed GUI scripts and gui/layouts.json with validated JSON\n"
    "       tdm-convert scenarios <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes scenarios/<id>/scenario.json and scenarios/campaign.json; reports unused PIS entries\n"
    "       tdm-convert maps <installation or CD root> <output directory> [--jobs <n>] [--schemas <dir>]\n"
    "  writes maps/ (terrain, heights, color, depth, water masks and the prop key lookup)\n"
    "       tdm-convert scripts <installation or CD root> <output directory>\n"
    "  writes scripts/object/<name>.obs and scenarios/<id>/world.wsc, the decoded object and world scripts\n"
    "       tdm-convert catalog <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes catalog/ (index.json and one validated JSON per building, scenery, staff, vehicle, ...) from BuildingList.lde\n"
    "       tdm-convert sprites <installation or CD root> <output directory> [--filter <text>] [--jobs <n>] [--schemas <dir>]\n"
    "  writes sprites/ (tdm.sprite JSON, PNG palettes and sheets), every JSON checked against data/schemas/\n"
    "       tdm-convert game-parameters <installation or CD root> <output directory> [--schemas <dir>]\n"
    "  writes rules/game_parameters.json from GameParameters.pis with validated JSON\n"
    "       tdm-convert media <installation or CD root> <output directory>\n"
    "  writes music/<name>.mp3 (every soundtrack track) and video/intro.mpg as byte copies\n"
    "       tdm-convert resources <installation or CD root> <output directory>\n"
    "  writes icon.ico and cursor_<id>.cur (the class icon and the seven cursors of Lidoria.exe's .rsrc)\n"
    "       tdm-convert pack <installation directory> <pack directory> [--language <lang>] [--schemas <dir>]\n"
    "  writes <pack directory>/pack.json last: identity, import reference, default language (without --language: the\n"
    "  Lidoria.ini language when the pack has its table), hash and tier of every file\n"
    "       tdm-convert import <installation or CD root> <pack directory> [--language <lang> | --prefer-language <lang>]\n"
    "               [--jobs <n>]\n"
    "  runs every pack command above, pack.json last (what the browser import runs)\n"
    "  --prefer-language <lang>: the installation's language, else <lang> when the copy has it, else the copy's first\n"
    "  (a CD names none; the Windows installer passes the player's choice); --language takes <lang> or fails\n"
    "  --jobs <n>: worker threads for the sprite and map images (default: one per hardware thread; 1 converts serially);\n"
    "  the files, errors and progress are the same for every n\n"
    "       tdm-convert save-info <save<N>.dat> [--objects]\n"
    "  checks an old save slot to its end and prints the header and record counts per type; --objects reads\n"
    "  every section and object by its emitter's field table and checks counts and object references\n"
    "       tdm-convert save <save<N>.dat> <pack directory> <output.json> [--schemas <dir>]\n"
    "  writes a validated tdm.save JSON with keys from <pack directory>/catalog/index.json and the identity and\n"
    "  language of <pack directory>/pack.json (run pack first); write the output outside the pack directory\n"
    "       tdm-convert --help\n"
    "  prints this text (exit code 0); any other command line prints it on standard error (exit code 2)\n";

}  // namespace

// The view refers to a constant that lives as long as the program, so callers may keep it without
// copying.
std::string_view ImporterUsageText() {
    return kUsage;
}

// Returning the exit code lets a command refuse its line in one statement, "return
// PrintImporterUsage(err);", so that the text and code 2 stay together.
int PrintImporterUsage(std::ostream& err) {
    // An unformatted write of the known length, so a field width or fill character set on the
    // stream cannot alter the text.
    err.write(kUsage.data(), static_cast<std::streamsize>(kUsage.size()));
    err.flush();
    return 2;
}

std::optional<int> ParseJobCount(std::string_view text) {
    // The length limit is also the overflow guard: four digits reach 9999 at most, so the
    // multiplication below stays far inside the range of int.
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    // Signs, blanks and letters all fall outside '0' to '9' and end the parse at once. For "12"
    // the value goes from 0 to 1 to 12.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // Catches inputs made of zeros only, such as "0000", which pass both the length and the digit
    // checks.
    if (value < 1) {
        return std::nullopt;
    }
    return value;
}

// The standard library may report 0 when it cannot tell the number of threads; that case becomes
// 1, so the result always suits as a job count.
int DefaultJobCount() {
    const unsigned threads = std::thread::hardware_concurrency();
    return threads <= 1 ? 1 : static_cast<int>(threads);
}

// Walks the words two at a time. For "maps in out --jobs 4" the single pair starts at position 3
// and the loop ends at 5; a line of three words has no pairs and succeeds. The map is not cleared
// first, so entries the caller left in it stay.
bool ReadOptionPairs(CommandWords words, std::span<const std::string_view> accepted, OptionValues& values) {
    for (std::size_t position = 3; position < words.size(); position += 2) {
        // Must come before the value is read: with an odd word left over, position + 1 would index
        // past the end of the words.
        if (position + 1 >= words.size()) {
            return false;
        }
        const std::string& option = words[position];
        const std::string& value = words[position + 1];
        bool known = false;
        for (const std::string_view name : accepted) {
            known = known || option == name;
        }
        // Only emptiness is checked for these two options; whether the installation has such a
        // language is not decided here.
        const bool language = option == "--language" || option == "--prefer-language";
        // One refused pair fails the whole line, even when earlier pairs were already stored.
        // Since a bad "--jobs" value stops here, a command can later parse the stored text again
        // and count on getting a number.
        if (!known || (option == "--jobs" && !ParseJobCount(value)) || (language && value.empty())) {
            return false;
        }
        // Assignment through the index operator replaces an earlier value, so "--jobs 2 --jobs 8"
        // leaves 8; insert would keep the 2.
        values[option] = value;
    }
    return true;
}

// Computes a path only and creates nothing. With the current directory /work, "out/" becomes
// "/work/out/", then "/work/out", and finally "/work/out.spool".
std::optional<std::filesystem::path> SpoolDirectoryFor(const std::filesystem::path& output) {
    if (output.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(output, ec);
    if (ec) {
        return std::nullopt;
    }
    // A trailing separator leaves the path without a filename. Taking the parent drops just that
    // separator, so the name of the output directory becomes the last part.
    if (!absolute.has_filename()) {
        absolute = absolute.parent_path();
    }
    // For a root the parent is the root itself, so there is still no name to append to and no
    // sibling directory is possible.
    if (!absolute.has_filename() || absolute == absolute.root_path()) {
        return std::nullopt;
    }
    std::filesystem::path spool = absolute;
    // Swapping the last part keeps the spool beside the output directory instead of inside it, so
    // scratch files do not mix with the converted ones.
    spool.replace_filename(absolute.filename().string() + ".spool");
    return spool;
}

// The choice is exclusive: a given directory replaces the embedded schemas and is not merged with
// them. Either way the outcome and the message come straight from the registry call.
bool BuildCommandRegistry(const OptionValues& options, json_schema::Registry& registry, std::string& error) {
    const auto schemas = options.find("--schemas");
    if (schemas == options.end()) {
        return registry.AddEmbeddedSchemas(error);
    }
    return json_schema::AddSchemaDirectory(std::filesystem::path(schemas->second), registry, error);
}

}  // namespace tdm::convert

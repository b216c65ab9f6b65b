/*
 * Reads the GUI tables through a game executable and either prints them or stores them as pack
 * documents. The command loads the file, parses it as a PE image and fills one GuiTables, and a
 * failing step ends it with a message on the error stream and exit code 1. The number of words
 * then picks the result: two print a listing, three write to the directory named by the third. The
 * word list must hold at least two entries, as the second is used unchecked.
 */
#include <cstdio>
#include <filesystem>
#include <memory>

#include "convert/GuiTables.h"
#include "convert/ToolCommands.h"
#include "foundation/FileRead.h"

namespace tdm::convert {

namespace {

void PrintList(std::ostream& out, const char* title, const std::vector<GuiTableEntry>& list) {
    out << title << " (" << list.size() << ")\n";
    for (const GuiTableEntry& entry : list) {
        // A separator has no key, so a dashed line stands for it and its value is not shown.
        if (entry.key.empty()) {
            out << "  ---\n";
            continue;
        }
        char line[96];
        std::snprintf(line, sizeof line, "  %-28s %d\n", entry.key.c_str(), entry.value);
        out << line;
    }
}

void PrintTables(std::ostream& out, const GuiTables& tables) {
    PrintList(out, "guest filters", tables.guest_filters);
    PrintList(out, "building filters", tables.building_filters);
    PrintList(out, "cell types", tables.cell_types);
    PrintList(out, "staff filters", tables.staff_filters);
    PrintList(out, "hire types", tables.hire_types);
    PrintList(out, "events", tables.events);
    PrintList(out, "column headings", tables.headings);
    out << "row buttons (" << tables.buttons.size() << ")\n";
    for (const std::string& button : tables.buttons) {
        out << "  " << button << '\n';
    }
    out << "credits (" << tables.credits.size() << " rows)\n";
    for (const CreditRecord& row : tables.credits) {
        char line[96];
        // Even with full 32-bit values a row is at most 84 characters, so the 96-byte buffer holds
        // it with its terminator. The colour is padded to six hex digits: 0xFF00 prints as 00ff00.
        std::snprintf(line, sizeof line, "  font %d line %d color %06x long %u kind %d\n", static_cast<int>(row.font),
                      row.line, row.color, row.long_spacing, static_cast<int>(row.kind));
        out << line;
    }
}

}  // namespace

int GuiTablesCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    const std::string executable(words[1]);
    std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(std::filesystem::path(executable));
    if (!bytes) {
        err << "error: cannot read " << executable << '\n';
        return 1;
    }
    std::string error;
    // The file's bytes are moved into the parser, so from here on the data is reached through the
    // image.
    const std::optional<PeImage> image = ParsePeImage(std::move(*bytes), error);
    if (!image) {
        err << "error: " << executable << ": " << error << '\n';
        return 1;
    }
    GuiTables tables;
    if (!ReadGuiTables(*image, tables, error)) {
        err << "error: " << executable << ": " << error << '\n';
        return 1;
    }
    if (words.size() < 3) {
        PrintTables(out, tables);
        return 0;
    }
    const std::string output(words[2]);
    const std::unique_ptr<PackSink> sink = OpenDirectorySink(std::filesystem::path(output));
    if (!WriteGuiTableDocuments(tables, *sink, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    out << "GUI tables written to " << output << "/gui\n";
    return 0;
}

}  // namespace tdm::convert

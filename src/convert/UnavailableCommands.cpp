/*
 * Answers a well-formed save command line with an error line and exit code 1, and any other shape
 * with the usage text.
 */
#include <array>

#include "convert/CommandLine.h"
#include "convert/ToolCommands.h"

namespace tdm::convert {

namespace {

int NotAvailable(CommandWords words, std::ostream& err) {
    err << "error: " << words[0] << " is not available yet\n";
    return 1;
}

}  // namespace

int UnavailableSaveCommand(CommandWords words, std::ostream&, std::ostream& err) {
    // The size test comes first so that words[4] exists when read; a trailing --schemas without
    // its directory makes five words and gets the usage.
    if (words.size() != 4 && !(words.size() == 6 && words[4] == "--schemas")) {
        return PrintImporterUsage(err);
    }
    return NotAvailable(words, err);
}

}  // namespace tdm::convert

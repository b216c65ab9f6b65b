#include <array>

#include "convert/CommandLine.h"
#include "convert/ToolCommands.h"

namespace tdm::convert {

namespace {

int NotAvailable(CommandWords words, std::ostream& err) {
    err << "error: " << words[0];
    // "cabinet list" and the like are named with their action.
    if (words[0] == "cabinet") {
        err << ' ' << words[1];
    }
    err << " is not available yet\n";
    return 1;
}

}  // namespace

int UnavailableSaveCommand(CommandWords words, std::ostream&, std::ostream& err) {
    if (words.size() != 4 && !(words.size() == 6 && words[4] == "--schemas")) {
        return PrintImporterUsage(err);
    }
    return NotAvailable(words, err);
}

int UnavailableCommand(CommandWords words, std::ostream&, std::ostream& err) {
    return NotAvailable(words, err);
}

}  // namespace tdm::convert

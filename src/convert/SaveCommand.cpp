/*
 * Converts one old save file from the command line, using a schema registry built beforehand. A
 * failure of either step prints one error line and gives 1, and a wrong set of words gives the
 * result of PrintImporterUsage.
 */
#include <array>
#include <filesystem>
#include <string>

#include "convert/CommandLine.h"
#include "convert/ToolCommands.h"
#include "foundation/JsonSchemaRegistry.h"
#include "save/oldsave/OldSaveConversion.h"

namespace tdm::convert {

int SaveCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    // Three paths follow words[0]; "--schemas" and its value are accepted only after them. The
    // size is tested first, so words[4] exists when it is read.
    if (words.size() != 4 && !(words.size() == 6 && words[4] == "--schemas")) {
        return PrintImporterUsage(err);
    }
    OptionValues options;
    if (words.size() == 6) {
        options.emplace("--schemas", words[5]);
    }
    json_schema::Registry registry;
    std::string error;
    if (!BuildCommandRegistry(options, registry, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    if (!ConvertOldSaveFile(std::filesystem::path(words[1]), std::filesystem::path(words[2]),
                            std::filesystem::path(words[3]), registry, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    out << words[3] << " written\n";
    return 0;
}

}  // namespace tdm::convert

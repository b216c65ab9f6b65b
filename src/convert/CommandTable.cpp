#include "convert/CommandTable.h"

#include <array>
#include <exception>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CommandLine.h"
#include "convert/ConversionStep.h"
#include "convert/ImportPipeline.h"
#include "convert/ToolCommands.h"
#include "convert/cabinet/CabinetCommand.h"

namespace tdm::convert {

namespace {

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// One way of calling a command. A row matches when word 0 is `word`, the
// number of words (command word included) lies in [min_words, max_words],
// and, when `fixed_word` is not empty, the word at `fixed_position` is exactly
// `fixed_word`. Rows of one command word never overlap.
struct CommandRow {
    std::string_view word;
    std::size_t min_words;
    std::size_t max_words;
    std::size_t fixed_position;
    std::string_view fixed_word;
    ToolCommandHandler handler;
};

constexpr CommandRow Step(std::string_view word) {
    return {word, 3, kAnyCount, 0, {}, RunConversionStep};
}

constexpr std::array<CommandRow, 25> kCommands = {{
    Step("sprites"),
    Step("images"),
    Step("fonts"),
    Step("texts"),
    Step("gui-layouts"),
    Step("sounds"),
    Step("catalog"),
    Step("maps"),
    Step("scenarios"),
    Step("game-parameters"),
    Step("media"),
    Step("resources"),
    Step("guests"),
    Step("scripts"),
    {"footprints", 2, 2, 0, {}, FootprintsCommand},
    {"gui-tables", 2, 3, 0, {}, GuiTablesCommand},
    {"identify", 2, 2, 0, {}, IdentifyCommand},
    {"cabinet", 3, 3, 1, "list", CabinetCommand},
    {"cabinet", 3, 3, 1, "verify", CabinetCommand},
    {"cabinet", 5, 5, 1, "extract", CabinetCommand},
    {"pack", 3, kAnyCount, 0, {}, PackCommand},
    {"import", 3, kAnyCount, 0, {}, Import},
    {"save", 4, kAnyCount, 0, {}, SaveCommand},
    {"save-info", 2, 2, 0, {}, SaveInfoCommand},
    {"save-info", 3, 3, 2, "--objects", SaveInfoCommand},
}};

bool Matches(const CommandRow& row, CommandWords words) {
    return words[0] == row.word && words.size() >= row.min_words && words.size() <= row.max_words &&
           (row.fixed_word.empty() || words[row.fixed_position] == row.fixed_word);
}

}  // namespace

int DispatchCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        const std::string_view usage = ImporterUsageText();
        out.write(usage.data(), static_cast<std::streamsize>(usage.size()));
        return 0;
    }
    if (!words.empty()) {
        for (const CommandRow& row : kCommands) {
            if (Matches(row, words)) {
                return row.handler(words, out, err);
            }
        }
    }
    return PrintImporterUsage(err);
}

int RunImporter(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        words.emplace_back(argv[i]);
    }
    int result = 1;
    try {
        result = DispatchCommand(words, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Whole-file reads name the file and the size they could not get;
        // this is the last word for an allocation anywhere else.
        std::cerr << "error: not enough memory\n";
        result = 1;
    } catch (const std::exception& failure) {
        // A failure that escapes a command (a directory walk that breaks
        // off, memory running out) is still an error line and exit code 1.
        std::cerr << "error: " << failure.what() << '\n';
        result = 1;
    }
    std::cout.flush();
    std::cerr.flush();
    return result;
}

}  // namespace tdm::convert

/*
 * Runs one conversion step from a command line of the form word, input, output, options.
 * RunConversionStep finds the step in a table by its word, reads the options that word accepts,
 * then opens the schema registry, the input and the output sink and hands them over as one bundle.
 * The table's functions adapt that bundle to converters with differing parameters and print a
 * summary on success. They report failure by returning false with a message, which
 * RunConversionStep alone turns into an error line and exit code 1. A malformed line gives the
 * usage text and code 2.
 */
#include "convert/ConversionStep.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "convert/CatalogConversion.h"
#include "convert/CommandLine.h"
#include "convert/FontConversion.h"
#include "convert/GameParameterConversion.h"
#include "convert/GuestConversion.h"
#include "convert/GuiLayoutConversion.h"
#include "convert/ImageConversion.h"
#include "convert/MapConversion.h"
#include "convert/MediaConversion.h"
#include "convert/ResourceConversion.h"
#include "convert/ScenarioConversion.h"
#include "convert/ScriptConversion.h"
#include "convert/SoundSampleConversion.h"
#include "convert/SoundScriptConversion.h"
#include "convert/SpriteArchive.h"
#include "convert/TextTableConversion.h"
#include "convert/cabinet/InstallationInput.h"

namespace tdm::convert {

namespace {

// The converter collects its report lines in a vector, and they are printed only after it
// succeeds, ahead of the total. On failure they are dropped and just the error message reaches the
// user.
bool RunImages(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    std::vector<std::string> report;
    if (!ConvertImages(inputs.source, inputs.sink, inputs.registry, count, error, &report)) {
        return false;
    }
    for (const std::string& line : report) {
        out << line << '\n';
    }
    out << count << " image asset files written\n";
    return true;
}

bool RunSprites(const StepInputs& inputs, std::ostream& out, std::string& error) {
    SpriteConversionStats stats;
    // The stats object carries data both ways: the job count has to be set before the call, and
    // the converter fills in the results that are printed afterwards.
    stats.jobs = inputs.jobs;
    if (!ConvertSprites(inputs.source, inputs.sink, inputs.registry, std::string(inputs.filter), stats, error)) {
        return false;
    }
    // An up-to-date result is a success too, so it gets its own message in place of the counts.
    if (stats.up_to_date) {
        out << "sprites up to date (sprites/conversion.stamp)\n";
    } else {
        out << stats.sprites << " sprites, " << stats.animations << " animations, " << stats.unique_frames
            << " unique frames, " << stats.files << " files written\n";
    }
    return true;
}

bool RunScripts(const StepInputs& inputs, std::ostream& out, std::string& error) {
    std::int32_t count = 0;
    if (!ConvertScripts(inputs.source, inputs.sink, count, error)) {
        return false;
    }
    out << count << " script files written\n";
    return true;
}

bool RunTexts(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    if (!ConvertTexts(inputs.source, inputs.sink, inputs.registry, count, error)) {
        return false;
    }
    out << count << " text asset files written\n";
    return true;
}

bool RunGuiLayouts(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    if (!ConvertGuiLayouts(inputs.source, inputs.sink, inputs.registry, count, error)) {
        return false;
    }
    out << count << " GUI layout asset files written\n";
    return true;
}

bool RunGuests(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    if (!ConvertGuests(inputs.source, inputs.sink, inputs.registry, count, error)) {
        return false;
    }
    out << count << " guest sets written\n";
    return true;
}

// The count is printed only on success. When storing a document fails midway, the number already
// written is not shown, only the error.
bool RunCatalog(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    if (!ConvertCatalog(inputs.source, inputs.sink, inputs.registry, count, error)) {
        return false;
    }
    out << count << " catalog files written\n";
    return true;
}

bool RunMaps(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    bool skipped = false;
    if (!maps::ConvertMaps(inputs.source, inputs.sink, inputs.registry, count, error, {}, &skipped, inputs.jobs,
                           nullptr)) {
        return false;
    }
    // The flag starts as false and is passed by address, so the converter can report that it had
    // nothing to do. The count is then left out of the message.
    if (skipped) {
        out << "maps up to date (maps/conversion.stamp)\n";
    } else {
        out << count << " map files written\n";
    }
    return true;
}

bool RunMedia(const StepInputs& inputs, std::ostream& out, std::string& error) {
    std::int32_t count = 0;
    if (!ConvertMedia(inputs.source, inputs.sink, count, error)) {
        return false;
    }
    out << count << " music and video files written\n";
    return true;
}

bool RunFonts(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    if (!ConvertFonts(inputs.source, inputs.sink, inputs.registry, count, error)) {
        return false;
    }
    out << count << " font asset files written\n";
    return true;
}

// The converter returns no count, so the summary names the one fixed path.
bool RunGameParameters(const StepInputs& inputs, std::ostream& out, std::string& error) {
    if (!ConvertGameParameters(inputs.source, inputs.sink, inputs.registry, error)) {
        return false;
    }
    out << "rules/game_parameters.json written\n";
    return true;
}

bool RunScenarios(const StepInputs& inputs, std::ostream& out, std::string& error) {
    int count = 0;
    std::vector<std::string> report;
    if (!ConvertScenarios(inputs.source, inputs.sink, inputs.registry, count, error, &report)) {
        return false;
    }
    for (const std::string& line : report) {
        out << line << '\n';
    }
    out << count << " scenario files written\n";
    return true;
}

// The sample bank first; the script, which names its samples, only after it.
bool RunSounds(const StepInputs& inputs, std::ostream& out, std::string& error) {
    std::int32_t samples = 0;
    std::int32_t scripts = 0;
    // The short-circuit keeps the order: if the samples fail, the script conversion is not started
    // and the samples' message stays in the error string. If the script fails, the sample
    // conversion has already run, yet no summary is printed for it.
    if (!ConvertSoundSamples(inputs.source, inputs.sink, samples, error) ||
        !ConvertSoundScript(inputs.source, inputs.sink, inputs.registry, scripts, error)) {
        return false;
    }
    out << samples << " sound samples and " << scripts << " sound script written\n";
    return true;
}

bool RunResources(const StepInputs& inputs, std::ostream& out, std::string& error) {
    std::int32_t count = 0;
    if (!ConvertResources(inputs.source, inputs.sink, count, error)) {
        return false;
    }
    out << count << " icon and cursor files written\n";
    return true;
}

// One single-step command; `convert` is null while the step is not built.
struct StepRow {
    std::string_view word;
    // A plain function pointer, which is what allows the table to be constexpr and lets
    // RunConversionStep compare the entry with null before calling it.
    StepConversion convert;
};

// Each word here also needs a Step row in the dispatcher's table. Without one the dispatcher never
// gets here for that word; a word found only over there ends in the usage text. When adding a
// step, raise the array size as well, as a surplus row does not compile.
constexpr std::array<StepRow, 14> kSteps = {{
    {"sprites", RunSprites},
    {"images", RunImages},
    {"fonts", RunFonts},
    {"texts", RunTexts},
    {"gui-layouts", RunGuiLayouts},
    {"sounds", RunSounds},
    {"catalog", RunCatalog},
    {"maps", RunMaps},
    {"scenarios", RunScenarios},
    {"game-parameters", RunGameParameters},
    {"media", RunMedia},
    {"resources", RunResources},
    {"guests", RunGuests},
    {"scripts", RunScripts},
}};

// These option lists have static storage, so the spans that AcceptedOptions returns stay valid
// after it returns.
constexpr std::array<std::string_view, 3> kSpriteOptions = {"--filter", "--jobs", "--schemas"};
constexpr std::array<std::string_view, 2> kMapOptions = {"--jobs", "--schemas"};
constexpr std::array<std::string_view, 1> kStepOptions = {"--schemas"};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown word.
// The comparison is exact and case-sensitive.
const StepRow* FindStep(std::string_view word) {
    for (const StepRow& row : kSteps) {
        if (row.word == word) {
            return &row;
        }
    }
    return nullptr;
}

// Picks the list that ReadOptionPairs checks against. With "texts in out --jobs 2" the list holds
// only "--schemas", so the line is refused with the usage text. Steps without a list of their own
// get "--schemas" here, media and resources included, and those two are turned away later by
// RefusesSchemas.
std::span<const std::string_view> AcceptedOptions(std::string_view word) {
    if (word == "sprites") {
        return kSpriteOptions;
    }
    if (word == "maps") {
        return kMapOptions;
    }
    return kStepOptions;
}

// The two steps that validate nothing and so take no schema directory.
bool RefusesSchemas(std::string_view word) {
    return word == "media" || word == "resources";
}

}  // namespace

// Works from the cheapest check to the most expensive: words and options first, then schemas, then
// the input, and the conversion last. Exceptions are not caught here; under RunImporter they
// become an error line there, after the objects opened here have been destroyed.
int RunConversionStep(CommandWords words, std::ostream& out, std::ostream& err) {
    // The size check protects more than the lookup: a step that is not null proves that words 0, 1
    // and 2 exist, and the code below indexes them without asking again.
    const StepRow* step = words.size() >= 3 ? FindStep(words[0]) : nullptr;
    OptionValues options;
    if (step == nullptr || !ReadOptionPairs(words, AcceptedOptions(words[0]), options)) {
        return PrintImporterUsage(err);
    }
    // Stops before any schema or input is opened. The line itself was well formed, so the exit
    // code is 1 and not the 2 of a usage error.
    if (step->convert == nullptr) {
        err << "error: " << step->word << " is not available yet\n";
        return 1;
    }

    // Declared here because the bundle of inputs refers to it, so it has to outlive the
    // conversion. It is filled for every step, which means that a bad schema directory is reported
    // before the installation is touched.
    json_schema::Registry registry;
    std::string error;
    if (!BuildCommandRegistry(options, registry, error)) {
        err << "error: " << error << '\n';
        return 1;
    }

    // Opened in this order and destroyed in the reverse one: the sink first,
    // then the CD view, the spool (its emptied directory removed) and the
    // directory source.
    const std::filesystem::path output(words[2]);
    // An output path that allows no spool directory is no error at this point; an empty path is
    // passed on instead and Open decides what to do with it.
    const std::unique_ptr<InstallationInput> input = InstallationInput::Open(
        std::filesystem::path(words[1]), SpoolDirectoryFor(output).value_or(std::filesystem::path()), error);
    if (!input) {
        err << "error: " << error << '\n';
        return 1;
    }
    const std::unique_ptr<PackSink> sink = OpenDirectorySink(output);

    // Checked only now, so that a schema directory or a CD root that cannot
    // be opened reports its own error first.
    if (RefusesSchemas(step->word) && options.contains("--schemas")) {
        // Input and sink are already open here; returning destroys both, and the converter has not
        // been called.
        return PrintImporterUsage(err);
    }

    std::string filter;
    if (const auto given = options.find("--filter"); given != options.end()) {
        filter = given->second;
    }
    // The default applies to every step, but only the sprite and map steps accept "--jobs" and
    // read the number.
    int jobs = DefaultJobCount();
    if (const auto given = options.find("--jobs"); given != options.end()) {
        // ReadOptionPairs has already refused any value that does not parse, so the fallback is
        // merely a formality. "--jobs 0004" gives 4.
        jobs = ParseJobCount(given->second).value_or(jobs);
    }
    // Collects what the step functions may use, so all of them can share one signature. The
    // registry, the filter text, the input and the sink are owned by this function and live until
    // after the call.
    const StepInputs inputs{input->Source(), *sink, registry, filter, jobs};
    if (!step->convert(inputs, out, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tdm::convert

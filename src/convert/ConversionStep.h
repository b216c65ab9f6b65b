// The fourteen single-step commands (sprites, images, ..., scripts): one entry
// point reads the options, builds the schema registry, opens the installation
// (an installed game, or the root of the CDs through its cabinet, with its
// scratch spool) and the pack sink over the output directory, runs the step's
// conversion and prints its summary line.
//
// Each step is one row of the step table (ConversionStep.cpp): its command
// word and the function that calls its conversion and words its summary. A
// step whose conversion does not exist yet has no function; it checks its
// command line and answers "<step> is not available yet".
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "convert/PackSink.h"
#include "convert/ToolCommand.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// What a step's conversion is given, all owned by RunConversionStep for the
// length of the step.
struct StepInputs {
    const ByteSource& source;  // the CD view for a CD root, else the directory
    PackSink& sink;            // over the output directory
    const json_schema::Registry& registry;
    std::string_view filter;  // --filter (sprites only), else empty
    int jobs = 1;             // --jobs (sprites and maps only), else DefaultJobCount
};

// Calls one conversion. On success writes the step's summary line (with its
// line feed) to `out` and returns true; on failure returns false with one
// line in `error` and writes nothing.
using StepConversion = bool (*)(const StepInputs& inputs, std::ostream& out, std::string& error);

// <step> <installation or CD root> <output directory> [options]: exit code 0
// after the summary line, 1 after "error: <message>", 2 after the usage text
// (an option the step does not take, a missing or refused value, and
// --schemas with media or resources). Follows ToolCommandHandler. The spool
// of a CD root lies beside the output directory and is removed, emptied, when
// the step ends; files a failed step wrote stay in the output directory.
int RunConversionStep(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert

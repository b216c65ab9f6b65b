// The init sequence's runner.
#include "foundation/InitSequence.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/TextConversion.h"

namespace tdm::foundation {

InitDirectory MakeInitDirectory(std::u16string text) {
    InitDirectory directory;
    // Converted before the move below, which leaves the text unspecified.
    directory.path = std::filesystem::path(WideToUtf8(text));
    directory.text = std::move(text);
    return directory;
}

std::int32_t RunInitSteps(std::span<const InitStep> steps, const InitDirectory& directory) {
    for (const InitStep& step : steps) {
        const bool passed = step.run(directory);
        if (passed) {
            continue;
        }
        // A failed Plain step matches neither this check nor the next, so the loop simply goes on.
        if (step.kind == InitStepKind::Gate) {
            return kInitStepFailed;
        }
        if (step.kind == InitStepKind::PackCheck) {
            return kInitPackUnusable;
        }
    }
    // An empty table or failed Plain steps also get here, so this line does not prove that every
    // step passed.
    LogPrint("init done");
    return kInitSucceeded;
}

std::vector<std::string_view> InitStepNames(std::span<const InitStep> steps) {
    std::vector<std::string_view> names;
    names.reserve(steps.size());
    for (const InitStep& step : steps) {
        // Each view borrows the step's characters, which must outlive the returned list; the name
        // must not be null.
        names.emplace_back(step.name);
    }
    return names;
}

}  // namespace tdm::foundation

// The expectation commands.
#include "harness/probes/Expect.h"

#include <cmath>
#include <cstdlib>

#include "content/text/TextTable.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"

namespace tdm::test {

namespace {

// The log's %s needs a terminated text, which a view does not promise. The temporary copy lives
// until the end of the logging call that uses it.
std::string Text(std::string_view view) { return std::string(view); }

// The tolerance: strtod's leading number of the argument, 0 without one.
double Tolerance(const std::vector<std::string>& args, std::size_t index) {
    // The result can be ignored because ArgNumber writes what strtod read even when it returns
    // false: "0.5x" gives 0.5 and "abc" gives 0.
    double tolerance = 0;
    (void)ArgNumber(args, index, tolerance);
    return tolerance;
}

void TextCheck(const std::vector<std::string>& args) {
    if (args.size() < 2 || content::TextTable::Get() == nullptr) {
        ReportCheckError("expect-text", "requires a key, a UTF-8 value and a loaded text table");
        return;
    }
    const char16_t* found = content::LookupText(args[0].c_str());
    // A key that is not found is compared as an empty text, so against a non-empty value it fails
    // like any wrong text.
    const std::u16string actual = found != nullptr ? std::u16string(found) : std::u16string();
    // The value may be spread over several arguments; they are put together again with one space
    // between them, so "Nowa" and "gra" become "Nowa gra".
    std::string joined = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        joined += ' ';
        joined += args[i];
    }
    const bool equal = actual == foundation::Utf8ToWide(joined);
    // The report takes numbers only, so equality goes in as 1 or 0 and the texts themselves do not
    // reach the log.
    ReportValueCheck("text-" + args[0], equal, 1, equal ? 1 : 0);
}

}  // namespace

bool ArgNumber(const std::vector<std::string>& args, std::size_t index, double& value) {
    if (index >= args.size()) {
        return false;
    }
    const char* start = args[index].c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    // The first test catches an empty argument, where strtod reads nothing and the end pointer
    // already stands on the terminator.
    return end != start && *end == '\0';
}

void ReportCheckError(std::string_view label, std::string_view reason) {
    foundation::LogPrint("autotest: FAILED %s (%s)", Text(label).c_str(), Text(reason).c_str());
}

// The caller has decided the outcome; the numbers only fill in the line. AutotestLogWatch counts
// the word right after the prefix, so changing the start of these lines would break the totals.
void ReportValueCheck(std::string_view label, bool passed, double expected, double actual) {
    if (passed) {
        foundation::LogPrint("autotest: PASS %s (%g)", Text(label).c_str(), actual);
    } else {
        foundation::LogPrint("autotest: FAILED %s (oczekiwano %g, jest %g)", Text(label).c_str(), expected, actual);
    }
}

void ReportRangeCheck(std::string_view label, bool passed, double low, double high, double actual) {
    if (passed) {
        foundation::LogPrint("autotest: PASS %s (%g)", Text(label).c_str(), actual);
    } else {
        foundation::LogPrint("autotest: FAILED %s (oczekiwano [%g, %g], jest %g)", Text(label).c_str(), low, high,
                             actual);
    }
}

bool ExpectCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "expect-text") {
        TextCheck(args);
        return true;
    }
    const bool last = name == "expect-last" || name == "expect-last-range";
    const bool range = name == "expect-range" || name == "expect-last-range";
    if (!(name == "expect" || name == "expect-same" || last || range)) {
        return false;
    }
    if (args.size() < 2) {
        ReportCheckError(name, "missing arguments");
        return true;
    }
    if (name == "expect-same") {
        const double tolerance = Tolerance(args, 2);
        const std::string label = args[0] + " == " + args[1];
        double a = 0;
        double b = 0;
        if (!LastLoggedValue(args[0], a) || !LastLoggedValue(args[1], b)) {
            ReportCheckError(label, "missing value");
        } else {
            // The second value is reported as the expected one. A NaN makes the comparison false
            // and so fails the check, and a tolerance of 0 asks for equal values.
            ReportValueCheck(label, tolerance >= std::fabs(a - b), b, a);
        }
        return true;
    }
    double expected = 0;
    // In the range forms `expected` holds the low bound and this the high one.
    double high = 0;
    if (!ArgNumber(args, 1, expected) || (range && !ArgNumber(args, 2, high))) {
        ReportCheckError(args[0], "invalid number");
        return true;
    }
    double value = 0;
    // The "last" forms take the number most recently logged under the name; the others read the
    // live probe now.
    if (!(last ? LastLoggedValue(args[0], value) : ReadProbe(args[0], value))) {
        ReportCheckError(args[0], "missing value");
        return true;
    }
    if (range) {
        // Both bounds belong to the range: 20 passes for 10 to 20.
        ReportRangeCheck(args[0], value >= expected && high >= value, expected, high, value);
    } else {
        ReportValueCheck(args[0], Tolerance(args, 2) >= std::fabs(value - expected), expected, value);
    }
    return true;
}

}  // namespace tdm::test

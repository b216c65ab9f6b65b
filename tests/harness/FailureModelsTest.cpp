// "fail-report" and "hour" against their python transcriptions
// (tests/fixtures/harness_models.py): random armed lists with their chance
// (negative and huge ones included), and hours in single precision.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/drives/EventCommand.h"
#include "harness/drives/FailureDrives.h"

namespace tdm::test {
namespace {

// An empty line gives no fields at all, not one empty field. The report test relies on this: an
// empty armed list splits into no samples, so its loop body does not run.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) {
        out.push_back(field);
    }
    // getline reports no field after a final separator, so the blank last column is added by hand
    // to keep the field count right.
    if (!line.empty() && line.back() == separator) {
        out.emplace_back();
    }
    return out;
}

double Hex(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

TEST(FailureModels, ReportAgreesWithTheTranscriptionOnRandomArmedLists) {
    std::ifstream file(std::string(TDM_HARNESS_MODEL_DIR) + "/fail_report_cases.txt");
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    int passes = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = Fields(line, '\t');
        ASSERT_EQ(f.size(), 10u) << line;
        const double p = BuildingFailureChance(std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]));
        // Compared exactly, without a tolerance, so even a reordering of the floating-point steps
        // in the chance that changes the last bit would show here.
        ASSERT_EQ(p, Hex(f[7])) << line;
        std::vector<ArmedSample> samples;
        // The lists are nested: semicolons part the samples and commas the eight values within
        // each.
        for (const std::string& sample : Fields(f[6], ';')) {
            const std::vector<std::string> v = Fields(sample, ',');
            ASSERT_EQ(v.size(), 8u) << sample;
            // The values are matched to ArmedSample's members by position. Swapping two members of
            // the same type there would still compile but would mix up the flags or numbers read
            // here.
            samples.push_back({std::stoi(v[0]), std::stoi(v[1]), std::stoi(v[2]), v[3] == "1", v[4] == "1",
                               v[5] == "1", v[6] == "1", std::stoi(v[7])});
        }
        const FailureReport report = ReportFailures(samples, p, f[3] == "1", std::stoll(f[4]), f[5]);
        EXPECT_EQ(report.line, f[9]);
        EXPECT_EQ(report.passed, f[8] == "1") << f[9];
        passes += report.passed ? 1 : 0;
        ++cases;
    }
    // Guards against a truncated case file, which would otherwise pass silently.
    EXPECT_EQ(cases, 504);
    // Both verdicts occur, so neither rule is vacuous.
    EXPECT_GT(passes, 50);
    EXPECT_LT(passes, cases - 50);
}

TEST(FailureModels, ChanceIsWorkedWideAndCappedAtNinety) {
    struct Case {
        std::int32_t failage, age, failpercent;
        double chance;
    };
    // The first row works out as (2 * 10 + 30) / 100 = 0.5. The third gives (-500 + 30) / 100 =
    // -4.7, so there is a cap at the top but no floor at zero. The last row's product is far
    // beyond 32 bits, so it must be widened before multiplying; a wrapped product could miss the
    // cap.
    for (const Case& c : {Case{2, 10, 30, 0.5}, Case{2, 1'000'000'000, 30, 0.9}, Case{-5, 100, 30, -4.7},
                          Case{0, 0, 100, 0.9}, Case{INT32_MAX, INT32_MAX, 0, 0.9}}) {
        EXPECT_DOUBLE_EQ(BuildingFailureChance(c.failage, c.age, c.failpercent), c.chance)
            << c.failage << " " << c.age << " " << c.failpercent;
    }
}

TEST(FailureModels, HourAgreesWithTheTranscriptionInSinglePrecision) {
    std::ifstream file(std::string(TDM_HARNESS_MODEL_DIR) + "/hour_cases.txt");
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    int changed = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = Fields(line, '\t');
        // Rows whose fifth field is "-" expect no change and may end there, so just five fields
        // are required. The other branch goes on to read f[5] and f[6].
        ASSERT_GE(f.size(), 5u) << line;
        // Narrowed before the call, so that ChangeHour and the expected values work from the same
        // single-precision hour.
        const auto hour = static_cast<float>(Hex(f[3]));
        const std::optional<HourChange> change =
            ChangeHour(std::stoi(f[0]), static_cast<float>(Hex(f[1])), static_cast<float>(Hex(f[2])), hour);
        if (f[4] == "-") {
            EXPECT_FALSE(change.has_value()) << line;
        } else {
            ASSERT_TRUE(change.has_value()) << line;
            EXPECT_EQ(change->game_time, static_cast<float>(Hex(f[4]))) << line;
            EXPECT_EQ(change->day_length, static_cast<float>(Hex(f[5]))) << line;
            char text[128];
            std::snprintf(text, sizeof text, "autotest: hour %.3f dayLength=%.3f", static_cast<double>(hour),
                          static_cast<double>(change->day_length));
            EXPECT_EQ(text, f[6]);
            ++changed;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 307);
    // Makes sure that the branch comparing real changes ran often, since rows marked "-" check
    // nothing but the empty result.
    EXPECT_GT(changed, 200);
    // Day 2 at hour 6 is 2.25 days in, so a game time of 900 means days of 900 / 2.25 = 400. Noon
    // is 2.5 days in, which gives 2.5 * 400 = 1000. These values are exact in a float, so plain
    // equality is enough.
    const std::optional<HourChange> noon = ChangeHour(2, 6.0f, 900.0f, 12.0f);
    ASSERT_TRUE(noon.has_value());
    EXPECT_EQ(noon->game_time, 1000.0f);
    EXPECT_EQ(noon->day_length, 400.0f);
}

}  // namespace
}  // namespace tdm::test

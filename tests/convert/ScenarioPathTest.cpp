/*
 * Runs NormalizeScenarioPath over a table of texts: backslashes become slashes and ASCII capitals
 * become small letters, while blanks, dots, doubled slashes, bytes above 0x7F and the empty text
 * come through unchanged.
 */
#include "convert/source/ScenarioPath.h"

#include <gtest/gtest.h>

namespace tdm::convert {
namespace {

TEST(ScenarioPathTest, TurnsBackslashesAndLowersAsciiOnly) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"Data\\Script\\BuildingList.PIS", "data/script/buildinglist.pis"},
        {"Data/Maps\\Island 1.map", "data/maps/island 1.map"},  // blanks stay
        {"..\\..\\Lidoria.exe", "../../lidoria.exe"},            // nothing folded away
        {"\\\\DATA\\\\X", "//data//x"},
        {"Caf\xC9.map", "caf\xC9.map"},                          // code-page letters untouched
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeScenarioPath(c.text), c.path) << c.text;
    }
}

}  // namespace
}  // namespace tdm::convert

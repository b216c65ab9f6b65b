// Tidemoor, the game program: the process entry with the start-up and the
// platform main that the standalone host runs.
#include <string>

#include "foundation/TextConversion.h"
#include "tidemoor/PlatformMain.h"
#include "tidemoor/ProcessMain.h"
#include "tidemoor/StartUp.h"

int main(int argc, char** argv) {
    tdm::program::ProgramEntries entries;
    entries.open_log_and_start = [](const std::string& game_directory) {
        return static_cast<int>(tdm::program::OpenLogAndStart(tdm::foundation::Utf8ToWide(game_directory)));
    };
    entries.platform_main = [] { return static_cast<int>(tdm::program::PlatformMain()); };
    return tdm::program::ProcessMain(argc, argv, entries);
}

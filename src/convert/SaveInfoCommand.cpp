#include <cstdint>
#include <string>
#include <vector>

#include "convert/ToolCommands.h"
#include "save/oldsave/OldSaveFile.h"
#include "save/oldsave/OldSaveReports.h"

namespace tdm::convert {

int SaveInfoCommand(CommandWords words, std::ostream& out, std::ostream& err) {
    const std::string& path = words[1];
    const bool objects = words.size() == 3;  // the dispatcher has checked "--objects"
    std::vector<std::uint8_t> bytes;
    std::string report;
    std::string error;
    const bool ok = ReadFileBytes(path, kOldSaveByteLimit, bytes, error) &&
                    (objects ? DumpOldSave(bytes, report, error) : DescribeOldSave(bytes, report, error));
    if (!ok) {
        // A read message names the path itself; the command's form keeps it.
        err << "error: " << path << ": " << error << '\n';
        return 1;
    }
    out << report;
    return 0;
}

}  // namespace tdm::convert

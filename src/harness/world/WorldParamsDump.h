// The "worldparams-dump" command: every definition table of the loaded world
// parameters, and the three name lists, as one line of compact JSON in
// worldparams-dump.json of the game directory, with the tables' own key
// names. A script compares it with an expected dump and learns from it that
// every table is complete and in id order.
//
// A count outside 0 .. the records held, a record whose id is not its index
// or whose key is empty, or a name list longer than its pool: one FAILED line
// naming the table, and no file (an older dump stays whole). The file is
// replaced in one step, so a failed write keeps the older one too. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::content {
class WorldParams;
}

namespace tdm::test {

class WorldParamsJsonWriter;

// Sets the dump path to `directory` joined with "worldparams-dump.json".
void WorldParamsDumpPath(const std::filesystem::path& directory);
[[nodiscard]] const std::filesystem::path& WorldParamsDumpFile();

// True when `name` is "worldparams-dump", whatever the outcome.
bool WorldParamsDumpCommand(std::string_view name, const std::vector<std::string>& args);

// The whole document in `out`; false after a FAILED line, `out` unchanged.
[[nodiscard]] bool WriteWorldParamsJson(const content::WorldParams& params, std::string& out);

// True when 0 <= count <= limit; otherwise the count-outside FAILED line.
[[nodiscard]] bool CheckDumpCount(std::string_view name, std::int32_t count, std::int64_t limit);

}  // namespace tdm::test

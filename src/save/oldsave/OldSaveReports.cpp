/*
 * Builds two text reports from a save's bytes, at different depths. DescribeOldSave reads the
 * header and then merely counts the remaining records by tag, so it can still report on a save
 * whose sections do not fit their layouts. DumpOldSave needs a full parse and works from the
 * resulting groups, ending with the consistency checks. Both add their lines through AppendLine,
 * whose buffer size is a template argument; the title alone is written byte by byte.
 */
#include "save/oldsave/OldSaveReports.h"

#include <array>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "save/oldsave/OldSave.h"
#include "save/oldsave/OldSaveChecks.h"
#include "save/oldsave/OldSaveParse.h"

namespace tdm::convert {
namespace {

// One formatted line, cut to the buffer the report lines are built in.
template <std::size_t Size>
__attribute__((format(printf, 2, 3))) void AppendLine(std::string& report, const char* format, ...) {
    std::array<char, Size> line{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    va_end(arguments);
    report += line.data();
}

// Buffer sizes include the terminating zero, so a line holds at most 159 or 199 characters.
constexpr std::size_t kDescribeLine = 160;
constexpr std::size_t kDumpLine = 200;

// Printable ASCII as it is; every other byte and the backslash as \xNN.
void AppendTitle(std::string& report, std::span<const std::uint8_t> title) {
    // Appending straight to the report leaves the title's length unbounded by the line buffer.
    static const char kDigits[] = "0123456789abcdef";
    report += "title     \"";
    for (const std::uint8_t byte : title) {
        // The backslash is escaped as \x5c so that a literal "\x41" in a title cannot be mistaken
        // for an escaped byte. A newline becomes \x0a, which keeps the title on one line.
        if (byte < 0x20 || byte > 0x7E || byte == '\\') {
            report += "\\x";
            report += kDigits[byte >> 4];
            report += kDigits[byte & 15];
        } else {
            report += static_cast<char>(byte);
        }
    }
    report += "\"\n";
}

}  // namespace

bool DescribeOldSave(std::span<const std::uint8_t> bytes, std::string& report, std::string& error) {
    report.clear();
    RecordReader reader(bytes);
    OldSaveHeader header;
    if (!ReadOldSaveHeader(reader, header, error)) {
        return false;
    }
    // The "World" class record, read with the header, is the first body record.
    std::array<std::size_t, kRecordTags.size()> counts{};
    counts[static_cast<std::size_t>(RecordTag::Class)] = 1;
    std::size_t total = 1;
    StreamRecord record;
    // The tag's numeric value is the index into counts, which has one slot for each entry of
    // kRecordTags.
    while (reader.Next(record, error)) {
        ++counts[static_cast<std::size_t>(record.tag)];
        ++total;
    }
    // Next returns false both at the end of the input and at a malformed record; only the error
    // text tells the two apart.
    if (!error.empty()) {
        return false;
    }
    AppendLine<kDescribeLine>(report, "version   1.6\n");
    AppendLine<kDescribeLine>(report, "saved_at  %u\n", header.saved_at);
    AppendLine<kDescribeLine>(report, "scenario  %d\n", header.scenario);
    AppendLine<kDescribeLine>(report, "day       %d\n", header.day);
    // Nine significant digits are enough to identify any finite float, and the bits settle the
    // rest: 1.6 would print as 1.6 rounded to 1.60000002 (0x3fcccccd).
    AppendLine<kDescribeLine>(report, "day_time  %.9g (0x%08x)\n", static_cast<double>(header.day_time),
                              std::bit_cast<std::uint32_t>(header.day_time));
    AppendLine<kDescribeLine>(report, "cash      %.9g (0x%08x)\n", static_cast<double>(header.cash),
                              std::bit_cast<std::uint32_t>(header.cash));
    AppendLine<kDescribeLine>(report, "guests    %d\n", header.guests);
    AppendTitle(report, header.title.Bytes());
    AppendLine<kDescribeLine>(report, "sandbox   %s\n", header.sandbox ? "yes" : "no");
    AppendLine<kDescribeLine>(report, "world at  %zu, %zu body records, %zu bytes\n",
                              static_cast<std::size_t>(header.world_offset), total, bytes.size());
    // Lines come in tag order, and types that never occur are left out.
    for (std::size_t tag = 0; tag < counts.size(); ++tag) {
        if (counts[tag] != 0) {
            AppendLine<kDescribeLine>(report, "  %-8s %zu\n",
                                      std::string(RecordTypeName(static_cast<RecordTag>(tag))).c_str(), counts[tag]);
        }
    }
    return true;
}

bool DumpOldSave(std::span<const std::uint8_t> bytes, std::string& report, std::string& error) {
    report.clear();
    OldSave save;
    if (!ParseOldSave(bytes, save, error)) {
        return false;
    }
    // Sums the records held by sections and objects; the header's fields are in neither and are
    // not counted.
    std::size_t typed = 0;
    report += "sections\n";
    for (const RecordGroup& section : save.sections) {
        AppendLine<kDumpLine>(report, "  %-20s at %8zu  %6zu records\n", section.name.c_str(),
                              static_cast<std::size_t>(section.offset), section.records.size());
        typed += section.records.size();
    }
    const RecordGroup* manager = save.FindSection("ObjectManager");
    // Gives 0 for a record the manager does not have, so a short group cannot cause a read past
    // its end.
    const auto count = [&](std::size_t index) -> unsigned {
        return manager != nullptr && index < manager->records.size() ? manager->records[index].record.Element(0) : 0;
    };
    // The first number is how many objects were actually read; the other three are the counts
    // stored in the manager's records 2, 3 and 4.
    AppendLine<kDumpLine>(report, "objects   %zu: %u buildings, %u guests, %u others\n", save.objects.size(), count(2),
                          count(3), count(4));
    // Being an ordered map, it lists classes by name, whatever order the objects had in the save.
    std::map<std::string, std::pair<std::size_t, std::size_t>> classes;
    for (const RecordGroup& object : save.objects) {
        // A class seen for the first time starts at zero for both numbers. Two objects of one
        // class with 5 and 7 records end as 2 and 12.
        auto& [objects, records] = classes[object.name];
        ++objects;
        records += object.records.size();
        typed += object.records.size();
    }
    for (const auto& [name, sizes] : classes) {
        AppendLine<kDumpLine>(report, "  %-20s %6zu  %7zu records\n", name.c_str(), sizes.first, sizes.second);
    }
    AppendLine<kDumpLine>(report, "records   %zu typed\n", typed);
    // Problems are reported but do not change the result, since the parse itself succeeded.
    const std::vector<std::string> problems = CheckOldSaveObjects(save);
    if (problems.empty()) {
        report += "checks    ok\n";
    } else {
        AppendLine<kDumpLine>(report, "checks    %zu problems\n", problems.size());
        for (const std::string& problem : problems) {
            AppendLine<kDumpLine>(report, "  %s\n", problem.c_str());
        }
    }
    return true;
}

}  // namespace tdm::convert

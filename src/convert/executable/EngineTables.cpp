#include "convert/executable/EngineTables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

namespace tdm::convert {

namespace {

constexpr std::uint32_t kMaxNameLength = 96;
constexpr std::uint32_t kMaxNumber = 65535;
constexpr std::uint64_t kRecordSize = 8;
constexpr std::uint64_t kAlignment = 4;
constexpr std::uint64_t kMinimumNamedInRun = 128;
constexpr std::uint64_t kMinimumNamedPerTable = 64;
constexpr std::size_t kMessageCount = 108;
constexpr std::size_t kStateCount = 135;
// A build with one state fewer lacks state 64; the states from 64 on move up.
constexpr std::size_t kShortStateCount = 134;
constexpr std::int32_t kMissingState = 64;
constexpr std::uint64_t kAddressLimit = std::uint64_t{1} << 32;

bool IsIdentifierByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The runs of consecutive valid records that start in one 8-byte phase of a
// section. A run's end does not depend on where in it a start lies, so the
// next start of the same phase inside the run only drops its first records
// from the named count instead of reading the rest again.
class RunWindow {
public:
    RunWindow(const PeImage& image, std::uint64_t limit) : image_(image), limit_(limit) {}

    // The number of records and of named records of the run starting at
    // `start`; starts must not decrease between calls.
    void At(std::uint64_t start, std::uint64_t& records, std::uint64_t& named) {
        if (!valid_ || start >= end_ || start < next_) {
            next_ = start;
            end_ = start;
            named_ = 0;
            while (end_ + kRecordSize <= limit_) {
                const std::optional<EngineRecord> record = ReadEngineRecord(image_, static_cast<std::uint32_t>(end_));
                if (!record) {
                    break;
                }
                named_ += record->name ? 1 : 0;
                end_ += kRecordSize;
            }
            valid_ = true;
        }
        for (; next_ < start; next_ += kRecordSize) {
            named_ -= ReadEngineRecord(image_, static_cast<std::uint32_t>(next_))->name ? 1 : 0;
        }
        records = (end_ - start) / kRecordSize;
        named = named_;
    }

private:
    const PeImage& image_;
    std::uint64_t limit_;
    bool valid_ = false;
    std::uint64_t next_ = 0;   // the first record still counted
    std::uint64_t end_ = 0;    // the first address past the run
    std::uint64_t named_ = 0;  // named records in [next_, end_)
};

// The state and message lists of one run, when it has the shape of the pair.
bool SplitRun(const std::vector<EngineRecord>& run, EngineTables& found) {
    const auto named = [](const EngineRecord& record) { return record.name.has_value(); };
    const auto first = std::find_if(run.begin(), run.end(), named);
    const auto last = std::find_if(run.rbegin(), run.rend(), named).base();
    if (first >= last || first->number != 0) {
        return false;
    }
    const std::span<const EngineRecord> kept(first, last);
    const std::int64_t m = static_cast<std::int64_t>(kept.size());
    // The message table runs from j to the end with numbers k - j, so every
    // record k there has k - number = j: j is that value of the last record,
    // and the smallest j that works.
    const auto offset = [&](std::int64_t k) { return k - static_cast<std::int64_t>(kept[k].number); };
    const std::int64_t split = offset(m - 1);
    if (split < 1 || split > m - 1) {
        return false;
    }
    for (std::int64_t k = m - 1; k >= split; --k) {
        if (offset(k) != split) {
            return false;
        }
    }
    const auto states = kept.first(static_cast<std::size_t>(split));
    const auto messages = kept.subspan(static_cast<std::size_t>(split));
    if (static_cast<std::uint64_t>(std::count_if(states.begin(), states.end(), named)) < kMinimumNamedPerTable ||
        static_cast<std::uint64_t>(std::count_if(messages.begin(), messages.end(), named)) < kMinimumNamedPerTable) {
        return false;
    }
    const auto fill = [&](std::span<const EngineRecord> records, std::vector<VocabularyEntry>& entries) {
        for (const EngineRecord& record : records) {
            if (record.name) {
                entries.push_back({static_cast<std::int32_t>(record.number), std::string(*record.name)});
            }
        }
    };
    fill(states, found.states);
    fill(messages, found.messages);
    return true;
}

// A stretch of addresses [begin, end) to scan, in the section whose first
// byte is at `origin`.
struct ScanStretch {
    std::uint64_t begin;
    std::uint64_t end;
    std::uint64_t origin;
};

// What to scan: the stored bytes of every section, each address where the
// section that serves it stores it, and each stored byte of the file only
// once (at its lowest address). A well-formed image's sections neither
// overlap nor share stored bytes, so this is every section's stored bytes
// whole; a damaged one with thousands of sections over the same bytes costs
// no more than its size.
std::vector<ScanStretch> ScanStretches(const PeImage& image) {
    std::vector<ScanStretch> stretches;
    std::map<std::uint64_t, std::uint64_t> scanned;  // file offsets [first, second), merged
    const auto add = [&](std::uint64_t offset, std::uint64_t end, const PeSection& section) {
        const std::uint64_t base = std::uint64_t{image.image_base()} + section.virtual_address;
        const std::uint64_t origin = base;
        const std::uint64_t from = base + (offset - section.raw_offset);
        const std::uint64_t to = std::min(base + (end - section.raw_offset), kAddressLimit);
        if (from < to) {
            stretches.push_back({from, to, origin});
        }
    };
    for (const PeImage::ServedRange& range : image.served_ranges()) {
        const PeSection& section = image.sections()[range.section];
        const std::uint64_t stored_end = std::uint64_t{section.virtual_address} + section.raw_size;
        if (range.begin >= stored_end) {
            continue;
        }
        std::uint64_t offset = section.raw_offset + (range.begin - section.virtual_address);
        const std::uint64_t end = section.raw_offset + (std::min(range.end, stored_end) - section.virtual_address);
        // The parts of [offset, end) not scanned yet.
        auto next = scanned.upper_bound(offset);
        if (next != scanned.begin() && std::prev(next)->second > offset) {
            --next;
        }
        for (; offset < end && next != scanned.end() && next->first < end; ++next) {
            if (next->first > offset) {
                add(offset, next->first, section);
            }
            offset = std::max(offset, next->second);
        }
        if (offset < end) {
            add(offset, end, section);
        }
        // Merge [first, end) of this range into the scanned set.
        const std::uint64_t first = section.raw_offset + (range.begin - section.virtual_address);
        std::uint64_t lo = first;
        std::uint64_t hi = end;
        auto at = scanned.upper_bound(lo);
        if (at != scanned.begin() && std::prev(at)->second >= lo) {
            --at;
        }
        while (at != scanned.end() && at->first <= hi) {
            lo = std::min(lo, at->first);
            hi = std::max(hi, at->second);
            at = scanned.erase(at);
        }
        scanned.emplace(lo, hi);
    }
    return stretches;
}

bool Fail(EngineTables& tables, std::string& error, std::string message) {
    tables.states.clear();
    tables.messages.clear();
    error = std::move(message);
    return false;
}

}  // namespace

std::optional<std::string_view> ReadEngineIdentifier(const PeImage& image, std::uint32_t address) {
    const std::optional<std::string_view> name = image.CStringAt(address, kMaxNameLength);
    if (!name || name->empty() || !std::all_of(name->begin(), name->end(), IsIdentifierByte)) {
        return std::nullopt;
    }
    return name;
}

std::optional<EngineRecord> ReadEngineRecord(const PeImage& image, std::uint32_t address) {
    if (std::uint64_t{address} + kRecordSize > kAddressLimit) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> number = image.U32At(address);
    const std::optional<std::uint32_t> name_address = image.U32At(address + 4);
    if (!number || !name_address || *number > kMaxNumber) {
        return std::nullopt;
    }
    EngineRecord record{*number, std::nullopt};
    if (*name_address != 0) {
        record.name = ReadEngineIdentifier(image, *name_address);
        if (!record.name) {
            return std::nullopt;
        }
    }
    return record;
}

bool FindEngineTables(const PeImage& image, EngineTables& tables, std::string& error) {
    tables.states.clear();
    tables.messages.clear();
    bool found = false;
    for (const ScanStretch& stretch : ScanStretches(image)) {
        std::array<RunWindow, 2> windows = {RunWindow(image, stretch.end), RunWindow(image, stretch.end)};
        // Record starts keep the 4-byte phase of their section's first byte.
        std::uint64_t start = stretch.begin + (kAlignment - (stretch.begin - stretch.origin) % kAlignment) % kAlignment;
        while (start + kRecordSize <= stretch.end) {
            std::uint64_t records = 0;
            std::uint64_t named = 0;
            windows[((start - stretch.origin) / kAlignment) % 2].At(start, records, named);
            if (named < kMinimumNamedInRun) {
                start += kAlignment;
                continue;
            }
            std::vector<EngineRecord> run;
            run.reserve(records);
            for (std::uint64_t i = 0; i < records; ++i) {
                run.push_back(*ReadEngineRecord(image, static_cast<std::uint32_t>(start + kRecordSize * i)));
            }
            start += kRecordSize * records;
            EngineTables pair;
            if (!SplitRun(run, pair)) {
                continue;
            }
            if (found) {
                return Fail(tables, error, "the state and message tables are not unique");
            }
            found = true;
            tables = std::move(pair);
        }
    }
    if (!found) {
        return Fail(tables, error, "no state and message tables ({id, name} records, the messages numbered by index)");
    }
    if (tables.messages.size() != kMessageCount) {
        return Fail(tables, error,
                    "the scripts need " + std::to_string(kMessageCount) + " messages, found " +
                        std::to_string(tables.messages.size()));
    }
    if (tables.states.size() == kShortStateCount) {
        for (VocabularyEntry& state : tables.states) {
            if (state.id >= kMissingState) {
                ++state.id;
            }
        }
    } else if (tables.states.size() != kStateCount) {
        return Fail(tables, error,
                    "the engine numbers " + std::to_string(kStateCount) + " states, found " +
                        std::to_string(tables.states.size()));
    }
    return true;
}

}  // namespace tdm::convert

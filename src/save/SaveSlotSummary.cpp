#include "save/SaveSlotSummary.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/PlatformServices.h"

namespace tdm::save {

namespace {

// The header's f32 text: exactly 12 characters, "f32:", then eight that an
// unsigned base-16 conversion takes completely (it also takes leading
// blanks, a sign and a 0x prefix, as the original reader's did).
std::optional<float> ParseF32Text(const std::string& text) {
    if (text.size() != 12 || text.compare(0, 4, "f32:") != 0) {
        return std::nullopt;
    }
    const std::string digits = text.substr(4);
    char* end = nullptr;
    errno = 0;
    const unsigned long long bits = std::strtoull(digits.c_str(), &end, 16);
    if (end != digits.c_str() + digits.size() || errno != 0) {
        return std::nullopt;
    }
    const std::uint32_t word = static_cast<std::uint32_t>(bits);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

class SaveSlotSummaryHandler : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t value) override { return Integer(value, false); }
    bool number_unsigned(number_unsigned_t value) override {
        return Integer(static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX)), value > INT64_MAX);
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (HeaderField()) {
            if (key_ == "day_time") {
                day_time_ = static_cast<float>(value);
            } else if (key_ == "cash") {
                cash_ = static_cast<float>(value);
            }
        }
        return true;
    }
    bool string(string_t& value) override {
        if (depth_ == 1 && key_ == "format") {
            format_ok_ = value == "tdm.save";
        } else if (HeaderField()) {
            if (key_ == "scenario") {
                scenario_ = value;
            } else if (key_ == "title") {
                title_ = value;
            } else if (key_ == "title_text") {
                title_text_ = value;
            } else if (key_ == "day_time") {
                day_time_ = ParseF32Text(value);
            } else if (key_ == "cash") {
                cash_ = ParseF32Text(value);
            }
        }
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 2 && key_ == "header") {
            if (!format_ok_ || !version_ok_) {
                return false;
            }
            in_header_ = true;
        }
        key_.clear();
        return true;
    }
    bool key(string_t& value) override {
        key_ = value;
        return true;
    }
    bool end_object() override {
        if (in_header_ && depth_ == 2) {
            header_done_ = true;
            return false;
        }
        --depth_;
        key_.clear();
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error_position_ = position;
        return false;
    }

    // Whether the parse stopped at the end of `size` bytes of text without the
    // header's end: more of the document may finish what was cut off.
    bool CutAt(std::size_t size) const { return !header_done_ && error_position_ && *error_position_ >= size; }

    bool Fill(SaveSlotSummary& summary) const {
        if (!header_done_ || out_of_range_ || !saved_at_ || !day_ || !guests_ || !day_time_ || !cash_ ||
            !scenario_) {
            return false;
        }
        const auto digit = std::find_if(scenario_->begin(), scenario_->end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (digit == scenario_->end()) {
            return false;
        }
        std::int64_t number = 0;
        for (auto it = digit; it != scenario_->end() && *it >= '0' && *it <= '9' && number < INT32_MAX; ++it) {
            number = number * 10 + (*it - '0');
        }
        summary.saved_at = *saved_at_;
        summary.scenario = static_cast<std::int32_t>(std::min<std::int64_t>(number, INT32_MAX) - 1);
        summary.day = static_cast<std::int32_t>(static_cast<std::uint32_t>(*day_));
        summary.day_time = *day_time_;
        summary.cash = *cash_;
        summary.guests = static_cast<std::int32_t>(static_cast<std::uint32_t>(*guests_));
        const std::string& name = title_.empty() ? title_text_ : title_;
        std::memset(summary.name, 0, sizeof summary.name);
        name.copy(summary.name, std::min(name.size(), sizeof summary.name - 1));
        return true;
    }

private:
    // A value that stands directly in the header.
    bool HeaderField() const { return in_header_ && depth_ == 2; }

    bool Integer(std::int64_t value, bool beyond) {
        if (depth_ == 1 && key_ == "version") {
            version_ok_ = !beyond && value == 2;
        } else if (HeaderField()) {
            if (key_ == "saved_at") {
                if (!beyond && value >= 0 && value <= 0xFFFFFFFFll) {
                    saved_at_ = static_cast<std::uint32_t>(value);
                }
            } else if (key_ == "day") {
                // The header's ranges: day a signed 32-bit number, guests an unsigned one.
                day_ = value;
                out_of_range_ |= beyond || value < INT32_MIN || value > INT32_MAX;
            } else if (key_ == "guests") {
                guests_ = value;
                out_of_range_ |= beyond || value < 0 || value > 0xFFFFFFFFll;
            } else if (key_ == "day_time") {
                day_time_ = static_cast<float>(value);
            } else if (key_ == "cash") {
                cash_ = static_cast<float>(value);
            }
        }
        return true;
    }

    std::int32_t depth_ = 0;
    std::string key_;
    bool format_ok_ = false;
    bool version_ok_ = false;
    bool in_header_ = false;
    bool header_done_ = false;
    bool out_of_range_ = false;  // a day or guests value outside the header's range
    std::optional<std::uint32_t> saved_at_;
    std::optional<std::int64_t> day_;
    std::optional<std::int64_t> guests_;
    std::optional<float> day_time_;
    std::optional<float> cash_;
    std::optional<std::string> scenario_;
    std::string title_;
    std::string title_text_;
    std::optional<std::size_t> error_position_;
};

// The document is read in blocks of this size; the header nearly always
// ends inside the first.
constexpr std::size_t kSummaryBlockBytes = 4096;
// A header that has not ended within this many bytes of the document gives
// no summary: the program writes it first and small, and a list that opens
// must not read a whole world to find it.
constexpr std::size_t kSummaryPrefixBytes = 64 * 1024;

std::filesystem::path g_saveRoot = ".";

bool EntryExists(const std::string& path) {
    const std::optional<std::filesystem::path> found = foundation::FindPathNoCase(g_saveRoot, path);
    std::error_code error;
    return found && std::filesystem::exists(*found, error) && !error;
}

}  // namespace

std::filesystem::path SaveRoot() { return g_saveRoot; }

std::filesystem::path SetSaveRoot(std::filesystem::path root) {
    if (root.empty()) {
        root = ".";
    }
    return std::exchange(g_saveRoot, std::move(root));
}

std::filesystem::path SlotPathOnDisk(std::string_view slot_path) {
    std::filesystem::path result = g_saveRoot;
    std::size_t start = 0;
    bool found = true;
    while (start <= slot_path.size()) {
        const std::size_t end = std::min(slot_path.find_first_of("/\\", start), slot_path.size());
        const std::string_view part = slot_path.substr(start, end - start);
        if (!part.empty()) {
            std::optional<std::filesystem::path> match;
            if (found) {
                match = foundation::FindPathNoCase(result, part);
            }
            found = match.has_value();
            result = found ? *match : result / std::filesystem::path(std::string(part));
        }
        start = end + 1;
    }
    return result;
}

std::string SaveSlotPath(std::int32_t slot) { return "savegames\\save" + std::to_string(slot) + ".tdm.save"; }

std::string OldSaveSlotPath(std::int32_t slot) { return "savegames\\save" + std::to_string(slot) + ".dat"; }

std::string SaveSlotFilePath(const SaveSlotSummary& summary) {
    return summary.converted != 0 ? SaveSlotPath(summary.slot) : OldSaveSlotPath(summary.slot);
}

bool SaveSlotExists(std::int32_t slot) { return EntryExists(OldSaveSlotPath(slot)) || EntryExists(SaveSlotPath(slot)); }

bool ReadSaveSlotSummary(std::istream& stream, SaveSlotSummary& summary) {
    // Parse what has been read; when the text runs out before the header
    // ends, read as much again and parse from the start (a header across
    // blocks costs one more parse per doubling, never a parse per byte).
    std::string text;
    std::size_t want = kSummaryBlockBytes;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + want);
        stream.read(text.data() + had, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(stream.gcount());
        text.resize(had + got);
        const bool more = got == want && stream.good();
        SaveSlotSummaryHandler handler;
        (void)nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &handler,
                                        nlohmann::json::input_format_t::json, false);
        if (!more || !handler.CutAt(text.size())) {
            return handler.Fill(summary);
        }
        if (text.size() >= kSummaryPrefixBytes) {
            return false;
        }
        want = std::min(text.size(), kSummaryPrefixBytes - text.size());
    }
}

}  // namespace tdm::save

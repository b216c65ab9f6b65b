// The record source over a save document: the section walk of an original
// save run over a "tdm.save" document instead of the binary stream.
//
// Where StreamSource hands out the records of the stream in order, JsonSource
// answers each read by its label: the field tables give the document member
// of the label, and the value found there is encoded the way the original
// stream carried it. Records the document keeps in another shape, or not at
// all, are rebuilt (DocumentRecords.cpp): the "sizeof" records, the WorldMap
// cells, the object id table, the view's coordinate pairs, the objects' type,
// name, id and position records, and the values a section leaves out.
//
// Every record has offset 0; Remaining is unbounded. A read of a value that
// is absent, of the wrong JSON type or past the end of its list fails with
// "<group>.<label>: <message>". The JSON library's own errors are not caught
// here: OpenJsonSource catches them and names the record being read
// (CurrentRecord). A source lives for one walk on one thread.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/SaveOrigin.h"
#include "save/oldsave/FieldTable.h"
#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

// The bytes the records of a document walk view: an element, once appended,
// never moves.
using PayloadStore = std::deque<std::vector<std::uint8_t>>;

// What FindField found for a label.
struct DocumentField {
    const FieldRow* row = nullptr;
    std::string member_path;                // empty when the row has no member
    std::vector<std::uint32_t> indexes;     // the label's list indexes, left to right
    const nlohmann::json* root = nullptr;   // the section's place or the object; null when absent
    const nlohmann::json* value = nullptr;  // the node at member_path; null when none
};

// The engine code-page byte of each UTF-16 unit the code page has (Windows-
// 1250 for "pl", else Windows-1252); a byte the code page leaves undefined
// stands for the unit of its own value. The first byte of a unit wins.
[[nodiscard]] std::map<std::uint32_t, std::uint8_t> ReverseCodePage(const std::string& language);

class JsonSource final : public RecordSource {
public:
    // Every argument belongs to the caller and must outlive the source.
    JsonSource(const nlohmann::json& document, const nlohmann::json& catalog_index,
               const save::SaveOrigin& origin, PayloadStore& storage, std::string& error);

    bool ReadRecord(RecordGroup& group, std::string_view label, RecordTag tag, std::uint32_t count,
                    StreamRecord* out) override;
    bool HasRecord(const RecordGroup& group, std::string_view label,
                   std::span<const RecordTag> tags) override;
    bool EnterClass(RecordGroup& group, std::string_view name) override;
    bool Describe(std::uint64_t offset, const RecordGroup& group, std::string_view label,
                  std::string_view message) override;
    std::uint64_t Offset() const override { return 0; }
    std::uint64_t Remaining() const override { return kUnbounded; }

    static constexpr std::uint64_t kUnbounded = 4611686018427387903ull;  // 2^62 - 1

    // "<group>.<label>" of the record being read or looked for; empty before
    // the first.
    [[nodiscard]] const std::string& CurrentRecord() const { return current_; }

    // The value of `label` in `group` as the stream carries it: `bytes`
    // filled, `records` the record's item count (the asked count, 1 for 0,
    // unless a text sets its own).
    bool ReadValue(const RecordGroup& group, std::string_view label, RecordTag tag, std::uint32_t count,
                   std::vector<std::uint8_t>& bytes, std::uint32_t& records);
    // The row of `label`, at its occurrence in the group when asked.
    bool FindField(const RecordGroup& group, std::string_view label, bool with_occurrence,
                   DocumentField& field);
    // How many records of `group` carry exactly `label`.
    std::uint32_t OccurrenceIndex(const RecordGroup& group, std::string_view label);
    // The error "<group>.<label>: <message>"; false.
    bool Fail(const RecordGroup& group, std::string_view label, std::string_view message);
    // The position of `key` in the catalogue list `kind`; -2 when absent.
    [[nodiscard]] std::int32_t CatalogIndexOf(std::string_view kind, std::string_view key) const;
    // UTF-8 to code-page bytes; false at the first unit without a byte.
    bool EncodeText(std::string_view text, std::vector<std::uint8_t>& bytes, std::uint32_t& count) const;
    static void EncodeWideText(std::string_view text, std::vector<std::uint8_t>& bytes, std::uint32_t& count);
    static void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value,
                                   std::uint32_t width);
    bool AppendJsonValues(const nlohmann::json& node, RecordTag tag, std::uint32_t count,
                          std::vector<std::uint8_t>& bytes) const;
    bool AppendJsonScalar(const nlohmann::json& node, RecordTag tag, std::vector<std::uint8_t>& bytes) const;
    [[nodiscard]] static const nlohmann::json* ResolveMemberPath(const nlohmann::json& node,
                                                                 std::string_view path,
                                                                 std::span<const std::uint32_t> indexes);
    [[nodiscard]] static bool IsObjectGroup(const RecordGroup& group);

private:
    // DocumentRecords.cpp.
    bool ReadSectionSize(const RecordGroup& group, std::string_view label, RecordTag tag,
                         std::vector<std::uint8_t>& bytes);
    bool ReadWorldMap(const RecordGroup& group, std::string_view label, std::vector<std::uint8_t>& bytes,
                      RecordTag tag);
    bool ReadSpecial(const RecordGroup& group, std::string_view label, const DocumentField& field,
                     RecordTag tag, std::uint32_t count, std::vector<std::uint8_t>& bytes,
                     std::uint32_t& records);
    bool ReadMissing(const RecordGroup& group, std::string_view label, const DocumentField& field,
                     RecordTag tag, std::uint32_t count, std::vector<std::uint8_t>& bytes,
                     std::uint32_t& records);
    bool ReadObjectSpecial(const RecordGroup& group, std::string_view label, RecordTag tag,
                           std::vector<std::uint8_t>& bytes, std::uint32_t& records);
    // Element `index` of the list `name` of `node`, a number read into 32
    // bits, appended; fails naming `path`.
    bool AppendListNumber(const RecordGroup& group, std::string_view label, const nlohmann::json* node,
                          std::string_view name, std::string_view path, std::uint32_t index, RecordTag tag,
                          std::vector<std::uint8_t>& bytes);
    // The current object, or null before the first "Object type" and past
    // the last object.
    [[nodiscard]] const nlohmann::json* CurrentObject() const;
    [[nodiscard]] const nlohmann::json* Objects() const;

    const nlohmann::json& document_;
    const nlohmann::json& catalog_index_;
    const save::SaveOrigin& origin_;
    PayloadStore& storage_;
    std::string& error_;
    std::map<std::uint32_t, std::uint8_t> reverse_code_page_;
    std::int64_t object_index_ = -1;
    const RecordGroup* counted_group_ = nullptr;
    std::uint64_t counted_records_ = 0;
    std::map<std::string, std::uint32_t, std::less<>> label_counts_;
    std::string current_;
};

// A JSON number or boolean as 32 bits: an integer's low 32 bits, a float
// truncated toward zero when that lies in -2^31 .. 2^32 - 1, a boolean 0 or
// 1; nothing for any other value.
[[nodiscard]] std::optional<std::uint32_t> JsonNumberBits(const nlohmann::json& value);

}  // namespace tdm::convert

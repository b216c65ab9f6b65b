/*
 * Builds the JSON object of one record from typed writes under labels. Most writes convert their
 * value and store it in the node that Child finds or creates by walking the label from target_;
 * uses_ counts each label so that "[]" labels move on to the next element. WriteList points
 * target_ at each new element with zeroed counts and afterwards restores the enclosing scope. Fail
 * keeps the first message while writing goes on, and WriteSectionRecord resets the target and the
 * error text beforehand and reports the outcome.
 */
#include "save/SectionWriter.h"

#include <algorithm>
#include <array>

#include "content/EnumeratedFields.h"
#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/JsonMembers.h"
#include "save/RecordReader.h"

namespace tdm::save {

namespace {

constexpr std::string_view kListMark = "[]";
constexpr std::size_t kFirstListRoom = 16;

// The member of an object node (a null node becomes an object), appended as
// null when missing.
nlohmann::ordered_json& Member(nlohmann::ordered_json& node, std::string_view name) {
    // The returned reference is good only until another member is added to the same object, since
    // ordered_json keeps its members in a vector that may move them.
    if (node.is_object()) {
        auto& members = node.get_ref<nlohmann::ordered_json::object_t&>();
        for (auto& member : members) {
            if (member.first == name) {
                return member.second;
            }
        }
        return AppendMember(members, name);
    }
    return node[std::string(name)];  // a null node becomes an object; anything else is a type error
}

}  // namespace

SectionWriter::SectionWriter(std::string record, const world_save::WriteContext* context,
                             nlohmann::ordered_json& target, std::string& error)
    : record_(std::move(record)), context_(context), target_(&target), error_(error) {}

nlohmann::ordered_json& SectionWriter::Child(std::string_view label) {
    auto use = std::find_if(uses_.begin(), uses_.end(), [label](const auto& entry) { return entry.first == label; });
    if (use == uses_.end()) {
        uses_.emplace_back(std::string(label), 0u);
        use = uses_.end() - 1;
    }
    const std::uint32_t n = use->second++;

    nlohmann::ordered_json* node = target_;
    std::string_view rest = label;
    for (;;) {
        const std::size_t dot = rest.find('.');
        const std::size_t mark = rest.find(kListMark);
        if (dot == std::string_view::npos || (mark != std::string_view::npos && mark < dot)) {
            break;
        }
        node = &Member(*node, rest.substr(0, dot));
        rest.remove_prefix(dot + 1);
    }
    const std::size_t mark = rest.find(kListMark);
    if (mark == std::string_view::npos) {
        return Member(*node, rest);
    }
    nlohmann::ordered_json& list = Member(*node, rest.substr(0, mark));
    // Whatever is not an array here, a freshly added null included, is replaced by an empty one.
    if (!list.is_array()) {
        list = nlohmann::ordered_json::array();
    }
    if (mark + kListMark.size() == rest.size()) {
        auto& values = list.get_ref<nlohmann::ordered_json::array_t&>();
        if (values.empty()) {
            values.reserve(kFirstListRoom);  // keyword slots and index lists come in tens
        }
        values.emplace_back(nullptr);
        return values.back();
    }
    // n is this label's own count. After three uses of "list[].a" the first "list[].b" has n 0 and
    // goes into element 0, while a fourth "list[].a" has n 3, equal to the size, and appends an
    // object. The loop below pads with nulls while n is still past the end, so that list[n]
    // exists.
    if (n >= list.size()) {
        list.push_back(nlohmann::ordered_json::object());
    }
    while (list.size() <= n) {
        list.push_back(nullptr);
    }
    // Whatever follows "[]." is one member name.
    std::string_view member = rest.substr(mark + kListMark.size());
    if (!member.empty() && member.front() == '.') {
        member.remove_prefix(1);
    }
    return Member(list[n], member);
}

std::int32_t SectionWriter::EnumKind(std::string_view label) const {
    std::array<char, 96> name;
    // The added 1 is the dot. A full name of up to 96 characters is built in the stack array; a
    // longer one takes the heap string and the same lookup.
    if (record_.size() + 1 + label.size() > name.size()) {
        return content::EnumKindOfField(record_ + "." + std::string(label));
    }
    char* end = std::copy(record_.begin(), record_.end(), name.data());
    *end++ = '.';
    end = std::copy(label.begin(), label.end(), end);
    return content::EnumKindOfField(std::string_view(name.data(), static_cast<std::size_t>(end - name.data())));
}

nlohmann::ordered_json SectionWriter::EnumValue(std::string_view label, std::int32_t value) const {
    const std::int32_t kind = EnumKind(label);
    if (kind == content::kEnumNotEnumerated) {
        return value;
    }
    return content::EnumFieldToJson(kind, value, nullptr);
}

void SectionWriter::WriteInt(std::string_view label, std::int32_t value) {
    nlohmann::ordered_json json = EnumValue(label, value);
    Child(label) = std::move(json);
}

void SectionWriter::WriteUnsigned(std::string_view label, std::uint32_t value) {
    if (EnumKind(label) != content::kEnumNotEnumerated) {
        WriteInt(label, static_cast<std::int32_t>(value));
        return;
    }
    Child(label) = value;
}

void SectionWriter::WriteBool(std::string_view label, std::uint8_t flag) {
    // The failure does not stop the write: the node is still made, so the record keeps its shape.
    if (flag > 1) {
        Fail(std::string(label) + ": bool value " + std::to_string(flag));
    }
    Child(label) = flag != 0;
}

void SectionWriter::WriteFloat(std::string_view label, float value) { FloatToJson(Child(label), value); }

void SectionWriter::WriteIntArray(std::string_view label, const std::int32_t* values, std::size_t count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(count);
    // The list is built apart and moved in, so the label is counted once whatever the count; a
    // count of 0 stores an empty array.
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(values[i]);
    }
    Child(label) = std::move(list);
}

void SectionWriter::WriteFloatArray(std::string_view label, const float* values, std::size_t count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(FloatToJsonValue(values[i]));
    }
    Child(label) = std::move(list);
}

std::string SectionWriter::ToUtf8(std::string_view engine_text) const {
    if (context_ != nullptr && context_->to_utf8) {
        return context_->to_utf8(engine_text);
    }
    // Without a converter in the context, the engine text is taken as Windows-1252.
    return foundation::EngineTextToUtf8(engine_text, foundation::CodePage::Windows1252);
}

std::string SectionWriter::FixedTextToUtf8(const char* buffer) const {
    constexpr std::size_t kSize = 64;
    // The search ends at 64 bytes, so a buffer without a NUL is used whole and nothing behind it
    // is read.
    const char* end = std::find(buffer, buffer + kSize, '\0');
    if (end == buffer) {
        return {};  // nothing to convert (most free keyword slots)
    }
    return ToUtf8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void SectionWriter::WriteFixedText(std::string_view label, const char* buffer) {
    Child(label) = FixedTextToUtf8(buffer);
}

void SectionWriter::WriteFixedTexts(std::string_view label, const char* first, std::size_t count,
                                    std::size_t stride) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    auto& values = list.get_ref<nlohmann::ordered_json::array_t&>();
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The stride runs from one buffer's start to the next, so buffers may sit inside larger
        // records: with a stride of 80 the third starts at first + 160.
        values.emplace_back(FixedTextToUtf8(first + i * stride));
    }
    Child(label) = std::move(list);
}

void SectionWriter::WriteWideOrNarrowText(std::uint8_t wide, std::u16string_view wide_text, std::string_view text) {
    (*target_)["wide"] = wide != 0;
    if (wide != 0) {
        (*target_)["text"] = foundation::WideToUtf8(WideUntilNul(wide_text));
    } else {
        (*target_)["text"] = ToUtf8(text.substr(0, text.find('\0')));
    }
}

void SectionWriter::WriteList(std::string_view label, std::size_t count,
                              const std::function<void(std::size_t)>& write_element) {
    // Child runs before uses_ is set aside, so this use of the label counts in the enclosing
    // scope.
    nlohmann::ordered_json& list = Child(label);
    list = nlohmann::ordered_json::array();
    auto& elements = list.get_ref<nlohmann::ordered_json::array_t&>();
    elements.reserve(count);
    // Each call keeps the outer scope in its own locals, so write_element may call WriteList
    // again. The saved pointer stays good because the array holding that element does not grow
    // while the inner list is written.
    nlohmann::ordered_json* saved_target = target_;
    auto saved_uses = std::move(uses_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    uses_.clear();
    std::size_t members = 0;  // elements mostly share one shape: room for the last one's members
    for (std::size_t i = 0; i < count; ++i) {
        elements.emplace_back(nlohmann::ordered_json::object());
        target_ = &elements.back();
        target_->get_ref<nlohmann::ordered_json::object_t&>().reserve(members);
        // The entries stay and only their counts go back to zero, which reuses the label strings;
        // Child treats a zero count as a first use.
        for (auto& use : uses_) use.second = 0;
        write_element(i);
        members = target_->size();
    }
    target_ = saved_target;
    uses_ = std::move(saved_uses);
}

void SectionWriter::Fail(std::string_view message) {
    if (error_.empty()) {
        error_.append(record_).append(".").append(message);
    }
}

bool WriteSectionRecord(const char* record, const world_save::WriteContext* context, nlohmann::ordered_json& target,
                        std::string& error, const std::function<void(SectionWriter&)>& fields) {
    error.clear();
    // The old content goes before the writer starts, so members of an earlier record cannot mix
    // with the new ones. After a failure the target still holds what was written.
    target = nlohmann::ordered_json::object();
    SectionWriter writer(record, context, target, error);
    fields(writer);
    return error.empty();
}

}  // namespace tdm::save

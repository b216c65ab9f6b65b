/*
 * Gives the conversion steps their shared text and catalogue helpers. Bytes of a record are first
 * cut at their zero terminator, then widened to 16-bit units through a code page, or joined from
 * byte pairs, and written out as UTF-8. Catalogue lookups go through one helper that turns a
 * missing or mistyped list into null, so they answer false or an empty text instead of failing.
 * The only shared state written is the context's error text.
 */
#include "save/oldsave/ConversionContext.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "foundation/TextConversion.h"

namespace tdm::convert {
namespace {

// The catalogue's list `kind`, or null when there is no such array.
const nlohmann::json* CatalogList(const ConversionContext& context, std::string_view kind) {
    if (!context.catalog.is_object()) {
        return nullptr;
    }
    const auto found = context.catalog.find(kind);
    if (found == context.catalog.end() || !found->is_array()) {
        return nullptr;
    }
    return &*found;
}

}  // namespace

bool FailConversion(ConversionContext& context, std::string message) {
    context.error = std::move(message);
    return false;
}

std::string_view RecordText(const StreamRecord& record) {
    const std::span<const std::uint8_t> bytes = record.Bytes();
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    // The view points into the record's own bytes, so it must not outlive them. Payload 41 42 00
    // 43 gives "AB".
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(end - bytes.begin())};
}

std::string EngineTextToUtf8(const ConversionContext& context, std::string_view bytes) {
    const foundation::CodePage page = context.origin.language == "pl" ? foundation::CodePage::Windows1250
                                                                      : foundation::CodePage::Windows1252;
    std::u16string wide;
    wide.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed; without this cast a byte such as 0xE9 could widen to a
        // negative value.
        const auto byte = static_cast<std::uint8_t>(c);
        const char32_t point = foundation::CodePageToUnicode(page, byte);
        // Both code pages lie inside the basic plane, so one unit each.
        wide += point == U'\uFFFD' ? static_cast<char16_t>(byte) : static_cast<char16_t>(point);
    }
    return foundation::WideToUtf8(wide);
}

std::string PrintableSaveText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Byte 0x0A becomes the four characters \x0A. A backslash already in the text is not
        // escaped, so the result is for reading and cannot be reversed reliably.
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string WideRecordText(const StreamRecord& record) {
    const std::span<const std::uint8_t> bytes = record.Bytes();
    // Halving drops an odd last byte: a count of 5 with 7 payload bytes reads 3 units.
    const std::size_t units = std::min<std::size_t>(record.count, bytes.size() / 2);
    std::u16string wide;
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0) {
            break;
        }
        wide += unit;
    }
    return foundation::WideToUtf8(wide);
}

bool CatalogHasKey(const ConversionContext& context, std::string_view kind, std::string_view key) {
    const nlohmann::json* list = CatalogList(context, kind);
    if (list == nullptr) {
        return false;
    }
    return std::any_of(list->begin(), list->end(), [key](const nlohmann::json& element) {
        // The type test must come first, because get_ref throws on an element that is not a text.
        return element.is_string() && element.get_ref<const std::string&>() == key;
    });
}

std::string CatalogKeyAt(const ConversionContext& context, std::string_view kind, std::int64_t index) {
    const nlohmann::json* list = CatalogList(context, kind);
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (list == nullptr || index < 0 || static_cast<std::uint64_t>(index) >= list->size()) {
        return {};
    }
    const nlohmann::json& element = (*list)[static_cast<std::size_t>(index)];
    return element.is_string() ? element.get<std::string>() : std::string();
}

}  // namespace tdm::convert

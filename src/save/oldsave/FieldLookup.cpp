/*
 * Finds the table row that describes a record's label, together with the dotted path of the
 * document member behind it. The label is first stripped of its bracketed indexes, so one row
 * serves every element of an array. The search then runs down the table and continues inside a
 * nested table with the rest of the label. No state is kept between calls, and the order of the
 * rows decides which one answers.
 */
#include "save/oldsave/FieldLookup.h"

#include <cstddef>

namespace tdm::convert {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the prefix of a Nested row ends in the raw label: one position per
// prefix character, and after each "[" of the prefix the digits that stand
// there in the raw label as well.
std::size_t PrefixEnd(std::string_view prefix, std::string_view raw) {
    std::size_t at = 0;
    for (const char c : prefix) {
        ++at;
        if (c == '[') {
            while (at < raw.size() && IsDigit(raw[at])) {
                ++at;
            }
        }
    }
    // For the prefix "a[]." and the raw label "a[12].b" the position is 6, leaving "b". The clamp
    // keeps the later substr from throwing.
    return at < raw.size() ? at : raw.size();
}

FieldMatch Find(FieldTable table, std::string_view raw, std::string_view normalised,
                std::uint32_t occurrence) {
    for (const FieldRow& row : table) {
        const std::string_view label = row.label;
        if (row.kind != FieldKind::Nested) {
            if (label != raw && label != normalised) {
                continue;
            }
            // Rows sharing a label are told apart by order: occurrence 1 skips the first match and
            // takes the second.
            if (occurrence > 0) {
                --occurrence;
                continue;
            }
            return {&row, row.member != nullptr ? row.member : ""};
        }
        if (!normalised.starts_with(label)) {
            continue;
        }
        const std::string_view rest = raw.substr(PrefixEnd(label, raw));
        // The first nested row whose prefix fits decides the result, even when nothing inside
        // matches, so a longer prefix must stand before a shorter one that it begins with.
        FieldMatch inner = Find(row.nested, rest, NormaliseLabel(rest), occurrence);
        const std::string_view outer = row.member != nullptr ? row.member : "";
        // A row without a member keeps an empty path; joining it would wrongly name the outer
        // member.
        if (inner.row != nullptr && inner.row->member != nullptr && !outer.empty()) {
            inner.member = std::string(outer) + "." + inner.member;
        }
        return inner;
    }
    return {};
}

}  // namespace

std::string NormaliseLabel(std::string_view label, std::vector<std::uint32_t>* indexes) {
    std::string out;
    out.reserve(label.size());
    std::size_t i = 0;
    while (i < label.size()) {
        const char c = label[i++];
        out += c;
        if (c != '[') {
            continue;
        }
        std::size_t end = i;
        std::uint32_t value = 0;
        while (end < label.size() && IsDigit(label[end])) {
            value = value * 10u + static_cast<std::uint32_t>(label[end] - '0');
            ++end;
        }
        // Digits are dropped only when a "]" closes them: "a[12].b" becomes "a[].b" and reports
        // 12, while "a[12" is copied unchanged.
        if (end > i && end < label.size() && label[end] == ']') {
            if (indexes != nullptr) {
                indexes->push_back(value);
            }
            i = end;  // copying resumes at the "]"
        }
    }
    return out;
}

FieldMatch FindFieldRow(FieldTable table, std::string_view raw, std::uint32_t occurrence) {
    return Find(table, raw, NormaliseLabel(raw), occurrence);
}

// The first entry with exactly this name wins; an unknown name gives a default table instead of an
// error.
FieldTable FindNamedFieldTable(std::span<const NamedFieldTable> tables, std::string_view name) {
    for (const NamedFieldTable& entry : tables) {
        if (entry.name == name) {
            return entry.table;
        }
    }
    return {};
}

}  // namespace tdm::convert

// The text table: every visible text of the game, looked up by key.
//
// One table of the chosen language exists while the game core runs. It is
// built once (TextTable::Construct) from the pack's text document of that
// language, completed by the built-in credit entries, and never changes
// afterwards. The game core owns it through a TextTableHolder; construction
// publishes it as the current table, which the free functions below and
// TextTable::Get reach, and destruction withdraws it again.
//
// Keys match without regard to the case of ASCII letters; other bytes compare
// unchanged. Lookups never fail: a missing key gives the empty text. Returned
// texts point into the table (NUL-terminated code-page units, see
// TextEntry.h) and stay valid until it is destroyed; lookups allocate and copy
// nothing.
//
// The hash index has 6151 slots for at most 4500 entries, so every entry gets
// one. Its hash is taken on the key as stored, while matching ignores case, so
// a lookup walks from the home slot over the whole index until it matches: a
// key in its stored spelling normally costs a short probe, a miss or a key in
// another case a walk over every slot.
//
// Built and used on the main thread; immutable after construction, so
// concurrent readers would be safe. The counters are atomic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/text/TextEntry.h"

namespace tdm::content {

class TextTable;

// Frees a table through TextTable::Destroy.
struct TextTableDeleter {
    void operator()(TextTable* table) const;
};
using TextTableHolder = std::unique_ptr<TextTable, TextTableDeleter>;

class TextTable {
    struct Key {
        explicit Key() = default;
    };

public:
    // Most entries a table holds; further ones are dropped without a message.
    static constexpr std::size_t kMaxEntries = 4500;
    // Slots of the hash index: the first prime of the growth table not below kMaxEntries.
    static constexpr std::uint32_t kCapacity = 6151;

    // Reads the text document of `code` in the active pack (or in `pack_root`),
    // adds the built-in credit entries and makes the new table current. A
    // failing document ends the program through FatalError with "Texts: <the
    // reader's message>. Import the game data again"; a missing one gives a
    // table of the built-in entries only. The previous table stays alive until
    // its owner destroys it. Counter "ui.text-table-construct".
    static TextTableHolder Construct(std::string_view code);
    static TextTableHolder Construct(std::string_view code, const std::filesystem::path& pack_root);

    // The last steps of Construct on entries already read: records the
    // built-in entries with the pack's texts applied (BuiltInTexts), inserts
    // the pack's entries in order and then each built-in entry whose key the
    // pack lacks, both up to kMaxEntries, and makes the table current.
    static TextTableHolder Assemble(std::string_view code, std::vector<TextEntry> pack_entries);

    // The current table, or null before the first construction and after the
    // current one was destroyed.
    static TextTable* Get();

    // Withdraws the table as the current one if it is, and frees it. Null is allowed.
    static void Destroy(TextTable* table);

    // The index of the first entry with an equal key, in insertion order, by
    // a linear scan; -1 when none or for a null key. Counter "ui.text-table-find-key".
    std::int32_t FindKey(const char* key) const;

    // The text of an entry index; the empty text for -1 and for any index
    // outside the table. Counter "ui.text-table-get-string".
    const char16_t* GetString(std::int32_t index) const;

    // The text of a key: a display-resolution name (by identity, see
    // DisplayResolutionLabels.h) gives its label; otherwise the hash index
    // answers, with the empty text for a missing or null key.
    // Counter "ui.text-lookup" (not bumped for display-resolution names).
    const char16_t* Lookup(const char* key) const;

    // Lookup of a wide key, converted to engine text first and cut to its
    // first 255 bytes when longer; a null key gives the empty text.
    // Counter "ui.text-lookup-wide".
    const char16_t* LookupWideKey(const char16_t* key) const;

    // The entries in insertion order; an entry's index never changes.
    const std::vector<TextEntry>& Entries() const { return entries_; }
    // Entries that received a slot of the hash index.
    std::uint32_t IndexedCount() const { return indexed_count_; }
    // "text/<code>.json": the document the table was read from.
    const std::string& SourcePath() const { return source_path_; }

    TextTable(Key, std::string source_path);
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

private:
    // Appends the entry and gives it the first free slot from its home slot on.
    void Insert(TextEntry entry);
    // The text of the first entry met on the walk over every slot whose key
    // equals `key` (of `length` bytes); null when none does.
    const char16_t* FindInIndex(const char* key, std::size_t length) const;

    std::vector<TextEntry> entries_;
    std::vector<std::int32_t> slots_;
    // Beside each slot, a hash of its entry's key with ASCII case folded: the
    // walk compares keys only where it matches, so it reads two arrays in
    // order instead of every entry it passes.
    std::vector<std::uint32_t> slot_folded_hashes_;
    // Each folded hash of an indexed key: the one entry that has it, or
    // kSharedFoldedHash where several do. A key whose folded hash is absent
    // is missing without a walk; where one entry has it, that entry is the
    // only one the walk could answer.
    static constexpr std::int32_t kSharedFoldedHash = -2;
    std::unordered_map<std::uint32_t, std::int32_t> folded_entries_;
    std::uint32_t capacity_ = 0;
    std::uint32_t indexed_count_ = 0;
    std::string source_path_;
};

// The built-in entries of the last construction with the pack's texts
// applied (the last equal pack key wins); read by the self-test driver.
const std::vector<TextEntry>& BuiltInTexts();

// The same operations on the current table. Without a current table they
// give -1 and the empty text.
std::int32_t FindTextKey(const char* key);
const char16_t* GetTextString(std::int32_t index);
const char16_t* LookupText(const char* key);
const char16_t* LookupTextWideKey(const char16_t* key);

// Installs the self-test driver of "ui.text-table-find-key": it looks every
// entry up in a generated mixture of letter cases and checks that each
// built-in text is present in the table unchanged, logging
// "autotest: FAILED call-drive ui.text-table-find-key: ..." lines. Always true.
bool InstallTextFindKeyDriver();

}  // namespace tdm::content

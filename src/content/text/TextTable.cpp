/*
 * Holds the texts of one language and answers lookups by key, ignoring ASCII case. Construct reads
 * the pack's document and Assemble merges it with the built-in credit texts, fills the table and
 * makes it the current one, which the free functions at the end then use. Entries stay in
 * insertion order, so an index from FindKey can be handed to GetString, while Lookup and
 * LookupWideKey go through a hash index instead. The returned text pointers belong to the table
 * and end with it. A missing key, index or table gives an empty text, not null.
 */
#include "content/text/TextTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "content/text/CreditRows.h"
#include "content/text/DisplayResolutionLabels.h"
#include "content/text/Language.h"
#include "content/text/TextCounters.h"
#include "content/text/TextDocument.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"

namespace tdm::content {

namespace {

using foundation::Counter;

Counter g_construct_counter{kCounterTextTableConstruct};
Counter g_find_key_counter{kCounterTextTableFindKey};
Counter g_get_string_counter{kCounterTextTableGetString};
Counter g_lookup_counter{kCounterTextLookup};
Counter g_lookup_wide_counter{kCounterTextLookupWide};

// Static storage, so the answer for a missing text is a valid pointer even when no table exists.
constexpr char16_t kEmptyText[] = u"";
constexpr std::int32_t kEmptySlot = -1;
// Wide keys are converted into a buffer of this size; longer keys are cut.
constexpr std::size_t kWideKeyBuffer = 256;

// The growth table of hash index sizes: primes that roughly double from 53.
constexpr std::array<std::uint32_t, 28> kIndexPrimes = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};

// Picks the first listed prime that is not below the entry count: 97 entries give 97, 98 give 193.
// A count above the last prime is returned as it is.
constexpr std::uint32_t IndexCapacityFor(std::size_t entries) {
    for (const std::uint32_t prime : kIndexPrimes) {
        if (prime >= entries) {
            return prime;
        }
    }
    return static_cast<std::uint32_t>(entries);
}
// Ties the fixed capacity to the entry limit. The index does not grow and Assemble stops at
// kMaxEntries, so there is a free slot for each entry it inserts; raising the limit alone fails to
// compile here.
static_assert(IndexCapacityFor(TextTable::kMaxEntries) == TextTable::kCapacity);

// Borrowed, not owned: the holder returned by Assemble owns the table. Assemble sets this pointer,
// and Destroy clears it only if it still names the table being destroyed.
TextTable* g_current = nullptr;

// A function-local static is created on first use, so the list is ready even for a caller that
// runs during static initialisation.
std::vector<TextEntry>& BuiltInTextList() {
    static std::vector<TextEntry> list;
    return list;
}

// Equal lengths and equal bytes after folding ASCII upper case to lower case.
bool KeysEqual(const char* key, std::size_t length, const std::string& stored) {
    if (stored.size() != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (foundation::AsciiLower(key[i]) != foundation::AsciiLower(stored[i])) {
            return false;
        }
    }
    return true;
}

bool KeysEqual(const std::string& a, const std::string& b) {
    return KeysEqual(a.data(), a.size(), b);
}

// The key's bytes as signed 8-bit values, h = h * 5 + byte, on the key as
// spelled (not case-folded).
std::uint32_t KeyHash(const char* key, std::size_t length) {
    // Case matters here: "AB" gives 65 * 5 + 66 = 391 and "ab" gives 97 * 5 + 98 = 583, so keys
    // that match can start at different slots. Bytes from 0x80 up count as negative and the sum
    // wraps modulo 2^32.
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < length; ++i) {
        hash = hash * 5u +
               static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(key[i])));
    }
    return hash;
}

// FNV-1a over the key with ASCII case folded: equal for keys that match.
std::uint32_t FoldedKeyHash(const char* key, std::size_t length) {
    // Different keys may still share this value, so an equal hash only nominates an entry and
    // KeysEqual has to confirm it.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(foundation::AsciiLower(key[i]))) * 16777619u;
    }
    return hash;
}

bool HasEntry(const std::vector<TextEntry>& entries, const std::string& key) {
    for (const TextEntry& entry : entries) {
        if (KeysEqual(key, entry.key)) {
            return true;
        }
    }
    return false;
}

char SwapAsciiCase(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

// Reads the table's text up to its first NUL, so an expected text holding a NUL inside would not
// compare equal.
bool SameText(const char16_t* text, const std::u16string& expected) {
    return std::u16string_view(text) == expected;
}

// Every entry through FindKey and GetString in a pseudo-random mixture of
// letter cases, then the built-in texts checked against the table.
void DriveFindKey(std::int32_t repeat) {
    const TextTable* table = TextTable::Get();
    if (table == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive ui.text-table-find-key: no text table loaded");
        return;
    }
    for (std::int32_t round = 0; round < repeat; ++round) {
        // Restarting from the same seed makes each round repeat the same spellings, so runs can be
        // compared.
        std::uint32_t x = 12345u;
        for (const TextEntry& entry : table->Entries()) {
            x = x * 1664525u + 1013904223u;
            std::string key = entry.key;
            for (char& c : key) {
                // Each character uses up one bit of the 32-bit state. The character at position i
                // depends on bit i + 1, so from position 31 on the key keeps its own spelling.
                if ((x & 2u) != 0) {
                    c = SwapAsciiCase(c);
                }
                x >>= 1;
            }
            (void)table->GetString(table->FindKey(key.c_str()));
        }
        (void)table->FindKey("NO_SUCH_TEXT_KEY");
        (void)table->FindKey("");
        (void)table->GetString(-1);
    }
    // Expects the text recorded by Assemble, which is the pack's wording where the pack has the
    // key and the built-in wording otherwise.
    for (const TextEntry& own : BuiltInTexts()) {
        const std::int32_t index = table->FindKey(own.key.c_str());
        if (index == -1) {
            foundation::LogPrint("autotest: FAILED call-drive ui.text-table-find-key: own text %s missing",
                                 own.key.c_str());
        } else if (!SameText(table->GetString(index), own.text)) {
            foundation::LogPrint(
                "autotest: FAILED call-drive ui.text-table-find-key: own text %s wrong language or encoding",
                own.key.c_str());
        }
    }
}

}  // namespace

// Goes through Destroy instead of deleting directly, so that releasing the current table also
// clears g_current.
void TextTableDeleter::operator()(TextTable* table) const {
    TextTable::Destroy(table);
}

TextTable::TextTable(Key, std::string source_path)
    : slots_(kCapacity, kEmptySlot),
      slot_folded_hashes_(kCapacity, 0),
      capacity_(kCapacity),
      source_path_(std::move(source_path)) {}

TextTableHolder TextTable::Construct(std::string_view code) {
    return Construct(code, foundation::ActivePackRoot());
}

TextTableHolder TextTable::Construct(std::string_view code, const std::filesystem::path& pack_root) {
    g_construct_counter.Bump();
    std::vector<TextEntry> entries;
    std::string error;
    // A missing document counts as success with no entries; the table then holds just the built-in
    // texts. Only a document that exists but cannot be used, or a failed status query, gets here.
    if (!ReadTextTable(pack_root, code, entries, error)) {
        foundation::FatalError("Texts: %s. Import the game data again", error.c_str());
    }
    return Assemble(code, std::move(entries));
}

TextTableHolder TextTable::Assemble(std::string_view code, std::vector<TextEntry> pack_entries) {
    const std::vector<TextEntry> built_in = BuiltInCreditEntries(code);

    std::vector<TextEntry>& recorded = BuiltInTextList();
    // This copy must be brought up to date before the pack entries are moved into the table
    // further down, since moved-from keys could no longer be matched. The separate built_in list
    // keeps the original wording for the insertion.
    recorded = built_in;
    for (TextEntry& own : recorded) {
        for (const TextEntry& entry : pack_entries) {
            if (KeysEqual(own.key, entry.key)) {
                own.text = entry.text;
            }
        }
    }

    TextTableHolder table(std::make_unique<TextTable>(Key{}, TextTablePath(code).generic_string()).release());
    table->entries_.reserve(std::min(pack_entries.size() + built_in.size(), kMaxEntries));
    table->folded_entries_.reserve(std::min(pack_entries.size() + built_in.size(), kMaxEntries));
    // Repeated keys from the pack are all inserted, each with its own index. Pack entries go
    // first, so they have priority if the limit is reached.
    for (TextEntry& entry : pack_entries) {
        if (table->entries_.size() >= kMaxEntries) {
            break;
        }
        table->Insert(std::move(entry));
    }
    for (const TextEntry& own : built_in) {
        if (table->entries_.size() >= kMaxEntries) {
            break;
        }
        // Built-in texts only fill gaps. The test ignores case and also sees built-in entries
        // added a moment ago, so a key repeated among them goes in once.
        if (!HasEntry(table->entries_, own.key)) {
            table->Insert(own);
        }
    }
    // Done last, when the table is complete. A newer table takes over even while an older one is
    // still alive.
    g_current = table.get();
    return table;
}

TextTable* TextTable::Get() {
    return g_current;
}

void TextTable::Destroy(TextTable* table) {
    // An older table may be destroyed after its successor was assembled; the comparison keeps the
    // successor current in that case.
    if (table != nullptr && g_current == table) {
        g_current = nullptr;
    }
    // Deletes the table when the function returns, after g_current has let go of it; a null
    // pointer is simply ignored.
    std::unique_ptr<TextTable> owned(table);
}

void TextTable::Insert(TextEntry entry) {
    // The position the entry will get from push_back at the end. The entry is moved only there,
    // because both hashes still read its key.
    const auto index = static_cast<std::int32_t>(entries_.size());
    const std::uint32_t home = KeyHash(entry.key.data(), entry.key.size()) % capacity_;
    std::uint32_t slot = home;
    do {
        if (slots_[slot] == kEmptySlot) {
            slots_[slot] = index;
            const std::uint32_t folded = FoldedKeyHash(entry.key.data(), entry.key.size());
            slot_folded_hashes_[slot] = folded;
            // The first key with a given folded hash stores its entry index. A second one, such as
            // "ok" after "OK", replaces that index with the shared mark, which sends FindInIndex
            // to the slots.
            const auto [it, added] = folded_entries_.try_emplace(folded, index);
            if (!added) {
                it->second = kSharedFoldedHash;
            }
            ++indexed_count_;
            break;
        }
        // Linear probing that wraps from the last slot to the first; reaching the home slot again
        // means that all slots have been tried.
        slot = slot + 1 == capacity_ ? 0 : slot + 1;
    } while (slot != home);
    entries_.push_back(std::move(entry));
}

// Returns null for a missing key, which differs from an entry whose text is empty. The folded hash
// settles most of the work: unknown means no match, a single owner needs one comparison, and only
// a shared hash needs the slot search.
const char16_t* TextTable::FindInIndex(const char* key, std::size_t length) const {
    // Keeps the modulo further down from dividing by zero.
    if (capacity_ == 0) {
        return nullptr;
    }
    const std::uint32_t folded = FoldedKeyHash(key, length);
    const auto sole = folded_entries_.find(folded);
    if (sole == folded_entries_.end()) {
        return nullptr;
    }
    if (sole->second != kSharedFoldedHash) {
        const TextEntry& entry = entries_[static_cast<std::size_t>(sole->second)];
        // No further search is needed on a mismatch: a matching entry would have the same folded
        // hash and would have turned the record into the shared mark.
        return KeysEqual(key, length, entry.key) ? entry.text.c_str() : nullptr;
    }
    // The start depends on the spelling asked for, and a match stored in another case may lie
    // anywhere. The loop therefore steps over empty slots and goes full circle instead of stopping
    // at the first gap. Among several matches the first one met wins, which can differ from the
    // lowest index that FindKey returns.
    const std::uint32_t home = KeyHash(key, length) % capacity_;
    std::uint32_t slot = home;
    do {
        const std::int32_t index = slots_[slot];
        if (index != kEmptySlot && slot_folded_hashes_[slot] == folded) {
            const TextEntry& entry = entries_[static_cast<std::size_t>(index)];
            if (KeysEqual(key, length, entry.key)) {
                return entry.text.c_str();
            }
        }
        slot = slot + 1 == capacity_ ? 0 : slot + 1;
    } while (slot != home);
    return nullptr;
}

std::int32_t TextTable::FindKey(const char* key) const {
    g_find_key_counter.Bump();
    if (key == nullptr) {
        return -1;
    }
    const std::size_t length = std::strlen(key);
    // A plain scan in index order, so of several matching keys the earliest entry is returned.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (KeysEqual(key, length, entries_[i].key)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

const char16_t* TextTable::GetString(std::int32_t index) const {
    g_get_string_counter.Bump();
    // Takes the -1 of a failed FindKey as well, so the two calls can be chained without a check in
    // between.
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return kEmptyText;
    }
    return entries_[static_cast<std::size_t>(index)].text.c_str();
}

const char16_t* TextTable::Lookup(const char* key) const {
    // Must see the caller's own pointer, since the finder goes by address. A key answered here
    // does not reach the lookup counter; a null key gets no label and is counted below.
    if (const char16_t* label = FindDisplayResolutionLabel(key)) {
        return label;
    }
    g_lookup_counter.Bump();
    if (key == nullptr) {
        return kEmptyText;
    }
    const char16_t* text = FindInIndex(key, std::strlen(key));
    return text != nullptr ? text : kEmptyText;
}

const char16_t* TextTable::LookupWideKey(const char16_t* key) const {
    g_lookup_wide_counter.Bump();
    if (key == nullptr) {
        return kEmptyText;
    }
    // A key that does not fit is cut: the buffer then ends in NUL after 255 bytes.
    char buffer[kWideKeyBuffer];
    (void)foundation::WideToEngineTextBuffer(key, buffer, sizeof buffer);
    // Conversion makes a copy at a new address, so wide keys cannot be recognised as
    // display-resolution names and go straight to the index.
    const char16_t* text = FindInIndex(buffer, std::strlen(buffer));
    return text != nullptr ? text : kEmptyText;
}

const std::vector<TextEntry>& BuiltInTexts() {
    return BuiltInTextList();
}

std::int32_t FindTextKey(const char* key) {
    const TextTable* table = TextTable::Get();
    return table != nullptr ? table->FindKey(key) : -1;
}

const char16_t* GetTextString(std::int32_t index) {
    const TextTable* table = TextTable::Get();
    return table != nullptr ? table->GetString(index) : kEmptyText;
}

// Without a current table even a display-resolution name gives the empty text, because that check
// sits inside Lookup.
const char16_t* LookupText(const char* key) {
    const TextTable* table = TextTable::Get();
    return table != nullptr ? table->Lookup(key) : kEmptyText;
}

const char16_t* LookupTextWideKey(const char16_t* key) {
    const TextTable* table = TextTable::Get();
    return table != nullptr ? table->LookupWideKey(key) : kEmptyText;
}

// Registers DriveFindKey under the counter's label and returns true whatever the registration
// answers. The driver looks up the current table when it runs, so it can be installed before a
// table exists.
bool InstallTextFindKeyDriver() {
    (void)foundation::SetCounterDriver(kCounterTextTableFindKey, DriveFindKey);
    return true;
}

}  // namespace tdm::content

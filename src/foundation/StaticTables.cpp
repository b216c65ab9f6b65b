/*
 * Holds one process-wide set of start-up tables and one record of their fingerprint.
 * BuildStaticTables writes the records, then the water head, then the sine table; StaticInitCheck
 * later hashes what it finds there, and StaticInitReport logs the stored result. The order
 * matters, because the check runs once and keeps its first answer: if it came before the build, it
 * would keep hashes taken over a zero sine table. The getters return views into the same set,
 * without copying.
 */
#include "foundation/StaticTables.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>
#include <string_view>

#include "foundation/Counter.h"
#include "foundation/Fnv1a.h"
#include "foundation/Log.h"

namespace tdm::foundation {

namespace {

Counter g_static_init{kCounterStaticInit};

// The game core's call counter; its owner, above this library, registers it.
constexpr std::string_view kGameCoreCalls = "GameCoreCalls";

constexpr std::array<float, 3> kSpeedFactors = {1.0f, 2.0f, 8.0f};
constexpr ColorRampSteps kColorRampSteps = {0.15064563f, 0.33428982f, 0.21520804f};
constexpr Vector2f kSideOneOffset = {15.0f, 0.0f};
constexpr Vector2f kSideTwoOffset = {-15.0f, 0.0f};
constexpr const char* kButtonSprites[] = {"UI3_combobox_button", "UI3_combobox_button_w", "UI3_combobox_button_b"};
constexpr const char* kTextareaSprites[] = {"UI3_combobox_textarea", "UI3_combobox_textarea_w",
                                            "UI3_combobox_textarea_b"};

// The offsets of the colour ramp steps' x, y and z in the hashed block.
constexpr std::size_t kRampBlockSize = 72;
// Each step takes four bytes, so z at 68 fills bytes 68 to 71, the last of the block. The zero
// gaps are hashed too, so a change of the block size or of an offset changes the fingerprint.
constexpr std::size_t kRampOffsets[] = {24, 44, 68};

// The member initialisers give readers the final small records before BuildStaticTables has run;
// only `water` and `sine` start as zeros.
struct Tables {
    std::array<float, 3> speed = kSpeedFactors;
    std::array<Vector2f, 2> sides = {kSideOneOffset, kSideTwoOffset};
    std::array<const char*, 3> buttons = {kButtonSprites[0], kButtonSprites[1], kButtonSprites[2]};
    std::array<const char*, 3> textareas = {kTextareaSprites[0], kTextareaSprites[1], kTextareaSprites[2]};
    ColorRampSteps ramp = kColorRampSteps;
    WaterImageHead water{};
    float sine[kSineTableSize] = {};
};

struct CheckState {
    std::uint32_t builds = 0;
    bool ran = false;
    std::uint32_t hash = 0;
    std::uint32_t sqrt_hash = 0;
    std::uint32_t sin_hash = 0;
};

Tables g_tables;
CheckState g_check;

// FNV-1a fed value by value in little-endian byte order.
class Hasher {
public:
    void Bytes(const std::uint8_t* bytes, std::size_t size) { state_ = Fnv1a32(state_, {bytes, size}); }
    // Splitting by shifts makes the hash independent of the host's byte order: 0x01020304 is fed
    // as 04 03 02 01.
    void U32(std::uint32_t value) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Bytes(bytes, sizeof bytes);
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    // The terminating zero is hashed as a separator; without it the names "ab", "c" and "a", "bc"
    // would give the same hash.
    void Text(const char* text) {
        Bytes(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text) + 1);
    }
    std::uint32_t value() const { return state_; }

private:
    std::uint32_t state_ = kFnv1a32Seed;
};

void InitStaticRecords() {
    g_tables.ramp = kColorRampSteps;
    ResetSpeedTable();
    g_tables.sides = {kSideOneOffset, kSideTwoOffset};
    std::copy(std::begin(kButtonSprites), std::end(kButtonSprites), g_tables.buttons.begin());
    std::copy(std::begin(kTextareaSprites), std::end(kTextareaSprites), g_tables.textareas.begin());
}

// The order of the feeds is part of the result: swapping two of them changes the hash even when
// the table contents are equal.
std::uint32_t RecordsHash() {
    Hasher h;
    std::array<std::uint8_t, kRampBlockSize> block{};
    const float steps[] = {g_tables.ramp.x, g_tables.ramp.y, g_tables.ramp.z};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(steps[i]);
        for (std::size_t k = 0; k < 4; ++k) {
            block[kRampOffsets[i] + k] = static_cast<std::uint8_t>(bits >> (8 * k));
        }
    }
    h.Bytes(block.data(), block.size());
    // When no image was created these are four zeros, which still count as 16 bytes of input.
    h.I32(g_tables.water.width);
    h.I32(g_tables.water.height);
    h.I32(g_tables.water.bitsPerPixel);
    h.I32(g_tables.water.bytesPerPixel);
    for (const float factor : g_tables.speed) {
        h.F32(factor);
    }
    for (const Vector2f& side : g_tables.sides) {
        h.F32(side.x);
        h.F32(side.y);
    }
    for (const char* name : g_tables.buttons) {
        h.Text(name);
    }
    for (const char* name : g_tables.textareas) {
        h.Text(name);
    }
    return h.value();
}

}  // namespace

void BuildStaticTables(RegisterExitHandler register_exit, const WaterImageCalls& water) {
    ++g_check.builds;
    InitStaticRecords();
    if (water.create != nullptr) {
        g_tables.water = water.create();
    }
    if (register_exit != nullptr && water.destroyAtExit != nullptr) {
        register_exit(water.destroyAtExit);
    }
    // Called for its effect of building the table before first use; the returned table is not
    // needed here.
    SqrtMantissaTable();
    FillSineTable(g_tables.sine);
}

void StaticInitCheck() {
    if (g_check.ran) {
        return;
    }
    // The flag is set for good, so a later BuildStaticTables raises the build count but leaves the
    // stored hashes as they are.
    g_check.ran = true;
    const std::uint32_t h = RecordsHash();
    Hasher sqrt_hash;
    for (const std::uint32_t entry : SqrtMantissaTable()) {
        sqrt_hash.U32(entry);
    }
    Hasher sin_hash;
    for (const float value : g_tables.sine) {
        sin_hash.F32(value);
    }
    g_check.sqrt_hash = sqrt_hash.value();
    g_check.sin_hash = sin_hash.value();
    // XOR can be undone: hash ^ sqrt-hash ^ sin-hash gives back the hash of the small records, so
    // the logged line shows which of the three parts differs.
    g_check.hash = h ^ g_check.sqrt_hash ^ g_check.sin_hash;
}

void StaticInitReport(std::int32_t) {
    LogPrint("autotest: static-init cpp-init=%u snapshot=%d hash=%u sqrt-hash=%u sin-hash=%u", g_check.builds,
             g_check.ran ? 1 : 0, g_check.hash, g_check.sqrt_hash, g_check.sin_hash);
}

bool InstallStaticInitReport() {
    SetCounterDriver(kCounterStaticInit, &StaticInitReport);
    return true;
}

void ResetSpeedTable() {
    // The lookup is repeated on each call, so a counter registered after start-up is counted from
    // then on; while there is none, only the copy happens.
    if (Counter* calls = FindCounter(kGameCoreCalls)) {
        calls->Bump();
    }
    g_tables.speed = kSpeedFactors;
}

const std::array<float, 3>& GetSpeedTable() { return g_tables.speed; }

const std::array<const char*, 3>& GetComboboxButtonSprites() { return g_tables.buttons; }

const std::array<const char*, 3>& GetComboboxTextareaSprites() { return g_tables.textareas; }

const ColorRampSteps& GetColorRampSteps() { return g_tables.ramp; }

std::span<const float, kSineTableSize> GetSineTable() { return std::span<const float, kSineTableSize>(g_tables.sine); }

}  // namespace tdm::foundation

// The start-up tables and their fingerprint.
//
// A few constant records are filled once at the start of the platform main,
// before the game window exists: the game-speed factors, the draw offsets of
// the two sides, the sprite names of the combo-box, the colour ramp steps,
// the square-root mantissa table behind FastSqrt, the sine table of
// FillSineTable, and the renderer's water block image. The static-init check
// then fingerprints them with FNV-1a hashes, and the driver of the counter
// "StaticInit" logs the fingerprint for the automatic-test harness, which
// thereby sees that the start-up ran exactly once and produced the expected
// contents.
//
// The water image belongs to the renderer and the exit list to the platform
// layer, both above this library: the caller hands their functions in.
//
// The small records hold their values from static initialisation on, so that
// code running before the start-up (tests, tools) reads the same speed
// factors and names; BuildStaticTables writes them again. The sine table and
// the water image's head are zero until it runs. Everything is filled on the
// main thread before other threads start and is constant afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/DeterministicMath.h"

namespace tdm::foundation {

inline constexpr char kCounterStaticInit[] = "StaticInit";

// A handler on the platform's exit list, and the function that adds one
// (std::atexit has this form; its result is ignored).
using ExitHandler = void (*)();
using RegisterExitHandler = int (*)(ExitHandler handler);

// The first 16 bytes of the water image record: four 32-bit integers.
struct WaterImageHead {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t bytesPerPixel = 0;
};

// The renderer's water block image, handed in by the caller. `create` makes
// the image record and returns its head; `destroyAtExit` logs and frees it at
// process exit. A null member is skipped (the head then stays zero).
struct WaterImageCalls {
    WaterImageHead (*create)() = nullptr;
    ExitHandler destroyAtExit = nullptr;
};

// The colour ramp's per-step increments: red grows by y from 11, green by z
// from 105, blue by x from 150.
struct ColorRampSteps {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Counts one run, fills the records (colour ramp steps, speed factors through
// ResetSpeedTable, side offsets, combo-box sprite names), creates the water
// image and registers its destruction through `register_exit`, builds the
// square-root mantissa table and fills the sine table. Main thread, before the
// window code; a second run refills the same values and counts again.
void BuildStaticTables(RegisterExitHandler register_exit, const WaterImageCalls& water);

// Computes the fingerprint once per process; later calls do nothing. The
// hash h runs over a 72-byte block of zeros holding the colour ramp steps' x,
// y and z at offsets 24, 44 and 68, then the water image's head, the speed
// table, the two side offsets, and the six sprite names with their
// terminating zeros; the sqrt-hash over the mantissa table and the sin-hash
// over the sine table each start afresh; the hash is the three XORed. All
// values are hashed in their little-endian form.
void StaticInitCheck();

// The driver of "StaticInit": logs "autotest: static-init cpp-init=%u
// snapshot=%d hash=%u sqrt-hash=%u sin-hash=%u" with the number of runs, 1
// once the check ran (0 before, with zero hashes) and the three hashes.
// Ignores its argument.
void StaticInitReport(std::int32_t repeat);

// Start-up step: installs StaticInitReport as the driver of "StaticInit".
// Returns true.
bool InstallStaticInitReport();

// Copies the factors 1.0, 2.0 and 8.0 into the speed table; counts on the
// game core's counter "GameCoreCalls" when that is registered.
void ResetSpeedTable();

// The time factors of the world's speed levels 0, 1 and 2.
const std::array<float, 3>& GetSpeedTable();
// "UI3_combobox_button", "UI3_combobox_button_w", "UI3_combobox_button_b".
const std::array<const char*, 3>& GetComboboxButtonSprites();
// "UI3_combobox_textarea", "UI3_combobox_textarea_w", "UI3_combobox_textarea_b".
const std::array<const char*, 3>& GetComboboxTextareaSprites();
const ColorRampSteps& GetColorRampSteps();
// The sine table: entry i is FillSineTable's, about sin(i/32 degree).
std::span<const float, kSineTableSize> GetSineTable();

}  // namespace tdm::foundation

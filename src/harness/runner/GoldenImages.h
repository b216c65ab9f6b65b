// Frame shots and golden-image comparison: "shot" and "expect-shot" take the
// next presented frame (the game core's after-present hook, OnFramePresented).
//
// A shot is written to the captures folder as <name>.png. An expect-shot
// (name [tolerance] [max-percent]) is written there too and compared with
// golden/<name>.png in the game directory: pixels whose largest channel
// difference (both taken to 8-bit channels) is above the tolerance differ,
// and the check passes while their share stays within max-percent; a
// failure writes <name>_diff.png beside the capture. With TDM_UPDATE_GOLDEN
// starting "1" the frame is recorded as the golden image instead. A name must
// be a relative path below its folder; sub-folders are created. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::render {
class Renderer;
}

namespace tdm::test {

// Frames an armed expect-shot waits before it fails.
inline constexpr std::uint64_t kExpectShotFrames = 600;

// Once per run: the golden folder is game/golden/; the captures folder is kept.
void InitGoldenImages(const std::filesystem::path& game_directory, const std::filesystem::path& captures);

// The frame-presented hook.
void OnFramePresented(render::Renderer* renderer);

// The run loop's step for "expect-shot": true when the command is done.
[[nodiscard]] bool ExpectShotCommand(const std::vector<std::string>& args);

[[nodiscard]] bool ExpectShotArmed();

// A frame compared with a golden image, as the check does it (frame RGB555,
// `stride` pixels a row; golden 0x00RRGGBB, `golden_stride` pixels a row):
// logs the result line and, when it fails, writes `diff_path`. Exposed for
// tests. The golden's pixels are in `golden`.
void CompareWithGolden(const std::string& name, const std::uint16_t* frame, std::int32_t width,
                       std::int32_t height, std::int32_t stride, const std::vector<std::uint32_t>& golden,
                       std::int32_t golden_width, std::int32_t golden_height, std::int32_t tolerance,
                       double max_percent, const std::filesystem::path& diff_path);

// A PNG file's pixels as 0x00RRGGBB; false with a one-line error.
[[nodiscard]] bool ReadGoldenPng(const std::filesystem::path& path, std::vector<std::uint32_t>& pixels,
                                 std::int32_t& width, std::int32_t& height, std::string& error);

}  // namespace tdm::test

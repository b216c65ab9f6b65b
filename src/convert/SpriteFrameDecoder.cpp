/*
 * Turns one animation's frame block into pixel buffers and accepts only bytes that the run encoder
 * can reproduce. Sizes and the frame map are checked first, then stored frames are decoded one at
 * a time into a shared buffer, encoded again, compared with their source bytes and handed to the
 * sink. The split length is not stored in the block; it is inferred from neighbouring runs and
 * must agree across the frames that show one.
 */
#include "convert/SpriteFrameDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "content/sprites/SpriteFrames.h"

namespace tdm::convert {
namespace {

// The pixel limit is the stricter one for large frames: 4096 x 4096 just passes, while 16384 x
// 16384 fails although each side is allowed.
constexpr std::uint64_t kMaxFrameSide = 16384;
constexpr std::uint64_t kMaxFramePixels = 16777216;
// Used to rebuild a frame that shows no cut run, and reported when no frame of the animation shows
// one.
constexpr std::uint32_t kUnsplitLength = 127;
// The longest run one count byte can describe (-128).
constexpr std::uint64_t kLongestCount = 128;

std::uint16_t LoadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t LoadU32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift; a plain byte would be promoted to int, and 0x80
    // shifted by 24 does not fit there.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

template <typename Number>
std::string Text(Number value) {
    return std::to_string(value);
}

}  // namespace

// Frames reach the sink before later ones are checked, so a false result can follow frames already
// delivered. On failure, frame_map and split_length may hold partial results.
bool DecodeAnimationBlock(const SpriteAnimRecord& animation, std::span<const std::uint8_t> block, bool count_only,
                          std::vector<std::uint16_t>& frame_map, std::uint32_t& split_length, const FrameSink& sink,
                          std::string& error) {
    split_length = 0;
    const std::string prefix = "animation " + animation.name + ": ";
    // With 8 frames, 4 directions, 20 unique frames and 500 pixel bytes, the map takes 64 bytes,
    // the offsets 80, and the block must have 644.
    const std::uint64_t map_entries = std::uint64_t{animation.frames} * animation.directions;
    const std::uint64_t unique = animation.unique_frames;
    const std::uint64_t pixel_bytes = animation.pixel_bytes;
    const std::uint64_t map_bytes = 2 * map_entries;
    const std::uint64_t run_start = map_bytes + 4 * unique;
    const std::uint64_t expected = run_start + pixel_bytes;
    // An exact match here keeps the unchecked map and offset reads below inside the block.
    if (std::uint64_t{block.size()} != expected) {
        error = prefix + "block size " + Text(block.size()) + ", expected " + Text(expected);
        return false;
    }
    const std::uint64_t width = animation.width;
    const std::uint64_t height = animation.height;
    if (map_entries == 0 || unique == 0 || width == 0 || height == 0) {
        error = prefix + "empty frame count, direction count or size";
        return false;
    }

    frame_map.clear();
    frame_map.reserve(map_entries);
    for (std::uint64_t entry = 0; entry < map_entries; ++entry) {
        const std::uint16_t index = LoadU16(block.data() + 2 * entry);
        if (index >= unique) {
            error = prefix + "frame index " + Text(index) + " outside " + Text(unique) + " unique frames";
            return false;
        }
        frame_map.push_back(index);
    }
    // Offsets are taken as stored; the position check before each count byte catches one beyond
    // the run data.
    std::vector<std::uint64_t> offsets(unique);
    for (std::uint64_t frame = 0; frame < unique; ++frame) {
        offsets[frame] = LoadU32(block.data() + map_bytes + 4 * frame);
    }

    if (width > kMaxFrameSide || height > kMaxFrameSide || width * height > kMaxFramePixels) {
        error = prefix + "frame " + Text(width) + " x " + Text(height) + " is too large";
        return false;
    }
    // Every row takes at least one count byte per 128 pixels.
    if (pixel_bytes < height * ((width + kLongestCount - 1) / kLongestCount)) {
        error = prefix + "frame 0 runs past the pixel data";
        return false;
    }

    const std::span<const std::uint8_t> runs = block.subspan(run_start);
    std::vector<std::uint8_t> pixels(2 * width * height);
    std::vector<std::uint8_t> rebuilt;
    std::uint64_t longest = 0;
    for (std::uint64_t frame = 0; frame < unique; ++frame) {
        const std::string frame_text = prefix + "frame " + Text(frame);
        // Transparent runs only advance x, so without this the previous frame's pixels would show
        // through.
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        std::uint64_t split = 0;
        std::uint64_t position = offsets[frame];
        for (std::uint64_t y = 0; y < height; ++y) {
            std::uint64_t x = 0;
            int previous = 0;  // the row's previous count, 0 before its first run
            while (true) {
                if (position >= pixel_bytes) {
                    error = frame_text + " runs past the pixel data";
                    return false;
                }
                // The count is widened to int before abs, so -128 gives a length of 128.
                const int count = static_cast<std::int8_t>(runs[position]);
                const std::uint64_t length = static_cast<std::uint64_t>(std::abs(count));
                // A zero count would never advance x, and a run past the width would write into
                // the next row or beyond the buffer.
                if (length == 0 || x + length > width) {
                    error = frame_text + " row " + Text(y) + ": a run of " + Text(count) + " at x " + Text(x) +
                            " does not fit the width " + Text(width);
                    return false;
                }
                longest = std::max(longest, length);
                // Two neighbouring runs of the same sign mean one longer run was cut, and the
                // first piece has the split length. In a row 300 wide, -127, -127, -46 shows a
                // split at 127. The shorter last piece is not taken as a split.
                if (previous != 0 && (previous > 0) == (count > 0)) {
                    const std::uint64_t earlier = static_cast<std::uint64_t>(std::abs(previous));
                    if (split != 0 && split != earlier) {
                        error = frame_text + " splits runs at " + Text(split) + " and at " + Text(earlier) +
                                " pixels";
                        return false;
                    }
                    split = earlier;
                }
                ++position;
                std::uint8_t* out = pixels.data() + 2 * (y * width + x);
                if (count > 0) {
                    // The position is at most pixel_bytes here, so the subtraction cannot wrap.
                    if (!count_only && pixel_bytes - position < length) {
                        error = frame_text + " runs past the pixel data";
                        return false;
                    }
                    for (std::uint64_t pixel = 0; pixel < length; ++pixel) {
                        out[2 * pixel] = count_only ? std::uint8_t{0} : runs[position + pixel];
                        out[2 * pixel + 1] = 255;
                    }
                    if (!count_only) {
                        position += length;
                    }
                }
                x += length;
                if (x == width) {
                    break;
                }
                previous = count;
            }
        }

        rebuilt.clear();
        const std::uint64_t rebuild_split = split != 0 ? split : kUnsplitLength;
        content::EncodeSpriteRuns(pixels, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                  count_only, static_cast<std::int32_t>(rebuild_split), rebuilt);
        // The position now stands just past the frame's last run, so this span is exactly what was
        // decoded.
        const std::span<const std::uint8_t> original = runs.subspan(offsets[frame], position - offsets[frame]);
        if (!std::ranges::equal(rebuilt, original)) {
            error = frame_text + " is not in the run form the engine rebuilds";
            return false;
        }
        // A frame without a cut run says nothing about the split length and leaves the animation's
        // value as it was.
        if (split != 0) {
            if (split_length != 0 && split_length != split) {
                error = prefix + "frames split runs at " + Text(split_length) + " and at " + Text(split) + " pixels";
                return false;
            }
            split_length = static_cast<std::uint32_t>(split);
        }
        if (!sink(static_cast<int>(frame), pixels, error)) {
            return false;
        }
    }
    if (split_length == 0) {
        split_length = kUnsplitLength;
    }
    // Catches disagreement between frames that each rebuilt correctly: an uncut run of 100 in one
    // frame passes at 127, but not once another frame shows a split at 64.
    if (longest > split_length) {
        error = prefix + "a run of " + Text(longest) + " pixels where runs split at " + Text(split_length);
        return false;
    }
    return true;
}

}  // namespace tdm::convert

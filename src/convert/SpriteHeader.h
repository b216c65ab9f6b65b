// The header of the original game's sprite archive, "Data/Sprites/LDSprite.hdr".
//
// The archive keeps every sprite in two files: this header (the stamp and
// version, then per sprite its name, type, palettes and the directory of its
// animations) and the data file "LDSprite.dat", one frame block per animation,
// which begins with the same stamp and version. All integers are
// little-endian and fields follow each other without padding:
//
//   file:      stamp (20 bytes, text up to the first zero byte), version u32,
//              sprite count u32, then the sprite records up to the file's end
//   sprite:    name (u8 length n, n bytes, text up to the first zero), type
//              u32, four depth-extent bytes (type 5 only), palette count u32,
//              that many 768-byte RGB palettes, animation count u32, that
//              many animation records
//   animation: name (as above), frames u16, directions u8, width u16, height
//              u16, hotspot x s16, hotspot y s16, block offset u32, pixel
//              bytes u32, unique frames u16 (22 + n bytes)
//
// ParseSpriteHeader is strict: every byte must belong to a record and every
// count must fit the bytes left, checked before anything is allocated for it;
// the first problem is named in one line. It never reads outside its input
// and throws nothing for malformed bytes (out-of-memory propagates). Names and
// the stamp stay bytes of the game's code page. No state; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tdm::convert {

// The sprite types of the archive; every other code is refused.
enum class SpriteType : std::uint32_t {
    Ui = 1,
    Special = 2,
    Character = 3,
    Building = 5,
    ObjectVariants = 6,
};

// The "kind" word of a sprite type ("ui", "special", "character", "building",
// "object_variants"); empty for a code that is no sprite type.
[[nodiscard]] const char* SpriteKindWord(std::uint32_t type);

// One animation of a sprite: its frame geometry and where its frame block
// lies in "LDSprite.dat" (2 x frames x directions + 4 x unique_frames +
// pixel_bytes bytes from block_offset).
struct SpriteAnimRecord {
    std::string name;
    std::uint16_t frames = 0;  // per direction
    std::uint8_t directions = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspot_x = 0;
    std::int16_t hotspot_y = 0;
    std::uint32_t block_offset = 0;
    std::uint32_t pixel_bytes = 0;
    std::uint16_t unique_frames = 0;
};

using SpritePalette = std::array<std::uint8_t, 768>;  // 256 x red, green, blue

struct SpriteRecord {
    std::string name;
    std::uint32_t type = 0;
    std::array<std::uint8_t, 4> depth_extents{};  // direction 0 first; zero unless type 5
    std::vector<SpritePalette> palettes;
    std::vector<SpriteAnimRecord> animations;
};

struct SpriteHeader {
    std::string stamp;
    std::uint32_t version = 0;
    std::vector<SpriteRecord> records;  // file order
};

// A read position over the header's bytes. Every read fails, without
// advancing, when fewer bytes remain than it needs.
class HeaderCursor {
public:
    explicit HeaderCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t Position() const { return position_; }
    [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - position_; }

    [[nodiscard]] bool ReadU8(std::uint8_t& value);
    [[nodiscard]] bool ReadU16(std::uint16_t& value);
    [[nodiscard]] bool ReadU32(std::uint32_t& value);
    // Copies `size` bytes to `out`.
    [[nodiscard]] bool ReadBytes(std::uint8_t* out, std::size_t size);
    // A length byte and that many bytes, kept up to the first zero byte.
    [[nodiscard]] bool ReadName(std::string& name);
    // One animation record, field by field in file order.
    [[nodiscard]] bool ReadAnimation(SpriteAnimRecord& animation);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Parses the whole header into `header`. False with one line in `error`
// ("sprite header: ...", naming the record by its index from 0 and its name);
// `header` is then incomplete and to be discarded.
[[nodiscard]] bool ParseSpriteHeader(std::span<const std::uint8_t> bytes, SpriteHeader& header, std::string& error);

}  // namespace tdm::convert

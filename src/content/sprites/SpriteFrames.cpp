/*
 * Turns the unique frames of one sprite animation from decoded PNG sheet pages into signed run
 * counts and index bytes. EncodeAnimationFrames checks the record and walks the frames in
 * ascending order. LoadPage replaces the current page when the walk crosses a page boundary, and
 * EncodeSpriteRuns scans each copied frame row by row, passing stretches of equal opacity to
 * AppendStretch. Pages, frames and runs all append to the caller's one byte vector, whose size at
 * each frame start gives that frame's offset.
 */
#include "content/sprites/SpriteFrames.h"

#include <algorithm>
#include <cstring>

#include "foundation/DataPack.h"
#include "foundation/FatalInvariant.h"
#include "image/PngReader.h"

namespace tdm::content {

namespace {

namespace fs = std::filesystem;

// Appends one stretch of pixels of one kind, cut into runs of at most
// `max_run`: full runs first, the remainder last.
void AppendStretch(const std::uint8_t* row, std::int32_t start, std::int32_t end, bool opaque, bool counts_only,
                   std::int32_t max_run, std::vector<std::uint8_t>& bytes) {
    // With max_run 127, 300 opaque pixels become runs of 127, 127 and 46. The loop ends only
    // because max_run is at least 1, which EncodeSpriteRuns ensures by clamping.
    for (std::int32_t at = start; at < end;) {
        const std::int32_t length = std::min(max_run, end - at);
        // The count is stored as a two's complement byte: 3 transparent pixels give -3, stored as
        // 0xFD. Lengths up to 127 keep the sign readable.
        bytes.push_back(static_cast<std::uint8_t>(opaque ? length : -length));
        if (opaque && !counts_only) {
            for (std::int32_t x = at; x < at + length; ++x) {
                // Pixels are (index, alpha) pairs, so the index of pixel x is at byte 2 * x; the
                // alpha value itself is not stored.
                bytes.push_back(row[2 * static_cast<std::size_t>(x)]);
            }
        }
        at += length;
    }
}

// For these planes only the shape matters: the index bytes are dropped, so a decoder must know the
// plane to find the next count.
bool IsCountsOnly(const SpriteDocumentAnimation& animation) {
    return animation.plane == "pick" || animation.plane == "shadow";
}

// The rows of frames page `page` holds: the last page may be shorter.
std::int64_t RowsUsed(const SpriteDocumentAnimation& animation, std::int64_t page) {
    // With 10 unique frames, 8 per page and 4 columns, page 0 holds 8 frames in 2 rows and page 1
    // holds 2 frames in (2 + 3) / 4 = 1 row.
    const std::int64_t on_page =
        std::min<std::int64_t>(animation.unique_frames - page * animation.frames_per_page, animation.frames_per_page);
    return (on_page + animation.columns - 1) / animation.columns;
}

// Reads and decodes sheet page `page` into `image` and checks its shape.
bool LoadPage(const fs::path& directory, const SpriteDocumentAnimation& animation, std::int64_t page,
              const SheetFileReader& read_sheet, render::PngImage& image, std::string& error) {
    const std::string& sheet = animation.sheets[static_cast<std::size_t>(page)];
    // The sheet name comes from the document, so it is checked before a path is built from it.
    if (!foundation::CheckPackRelativePath(sheet, error)) {
        return false;
    }
    const fs::path path = foundation::ResolvePackPathBeside(directory, sheet);
    std::vector<std::uint8_t> bytes;
    if (!read_sheet(path, bytes, error)) {
        return false;
    }
    std::string message;
    if (!render::ReadPng(bytes, image, message)) {
        error = path.string() + ": " + message;
        return false;
    }
    const std::int64_t rows = RowsUsed(animation, page);
    // The copy loop in EncodeAnimationFrames computes byte offsets from this exact layout of two
    // bytes per pixel and whole frame cells. The products are 64-bit so that large column counts
    // cannot overflow.
    if (image.channels != 2 || image.bitDepth != 8 ||
        image.width != std::int64_t{animation.width} * animation.columns ||
        image.height != rows * animation.height) {
        error = path.string() + ": not a gray + alpha sheet of " + std::to_string(rows) + " rows of " +
                std::to_string(animation.columns) + " frames";
        return false;
    }
    return true;
}

}  // namespace

void EncodeSpriteRuns(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height,
                      bool counts_only, std::int32_t max_run, std::vector<std::uint8_t>& bytes) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t row_bytes = 2 * static_cast<std::size_t>(width);
    // Dividing instead of multiplying avoids overflow in the size check. A block larger than
    // needed passes, and its surplus is ignored.
    if (pixels.size() / row_bytes < static_cast<std::size_t>(height)) {
        foundation::FatalInvariant("EncodeSpriteRuns", "pixel block smaller than width x height");
    }
    // A limit of 0 would keep AppendStretch from ever advancing, and one above 127 would not fit
    // the signed count byte.
    max_run = std::clamp(max_run, 1, 127);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * row_bytes;
        std::int32_t x = 0;
        while (x < width) {
            // Alpha is reduced to zero or nonzero here, so alpha 1 and alpha 255 belong to the
            // same stretch. Stretches end at the row's edge, so no run spans two rows.
            const bool opaque = row[2 * static_cast<std::size_t>(x) + 1] != 0;
            std::int32_t end = x + 1;
            while (end < width && (row[2 * static_cast<std::size_t>(end) + 1] != 0) == opaque) {
                ++end;
            }
            AppendStretch(row, x, end, opaque, counts_only, max_run, bytes);
            x = end;
        }
    }
}

bool EncodeAnimationFrames(const fs::path& directory, const SpriteDocumentAnimation& animation, std::int32_t first,
                           std::int32_t end, std::uint32_t base, std::vector<std::uint8_t>& bytes,
                           std::span<std::uint32_t> offsets, std::string& error, const SheetFileReader& read_sheet) {
    if (first >= end) {
        return true;
    }
    // Offsets are indexed by the absolute frame number u, not by u - first, so the table must
    // reach `end` even when encoding starts in the middle.
    if (first < 0 || end > animation.unique_frames || static_cast<std::size_t>(end) > offsets.size()) {
        error = "animation " + animation.name + ": frames " + std::to_string(first) + ".." + std::to_string(end) +
                " outside the unique frames or the offset table";
        return false;
    }
    // Both values are divisors below and in RowsUsed, so zero has to be refused before the page
    // count is computed.
    if (animation.columns < 1 || animation.frames_per_page < 1) {
        error = "animation " + animation.name + ": empty sheet page";
        return false;
    }
    // Rounds up: 10 frames at 8 per page need 17 / 8 = 2 pages. An exact match with the sheet list
    // keeps the later index into `sheets` in range.
    const std::int64_t pages =
        (std::int64_t{animation.unique_frames} + animation.frames_per_page - 1) / animation.frames_per_page;
    if (static_cast<std::int64_t>(animation.sheets.size()) != pages) {
        error = "animation " + animation.name + ": " + std::to_string(animation.sheets.size()) + " sheets for " +
                std::to_string(pages) + " pages";
        return false;
    }
    const bool counts_only = IsCountsOnly(animation);
    const std::size_t frame_row_bytes = 2 * static_cast<std::size_t>(animation.width);
    render::PngImage page;
    // No page number is negative, so -1 forces a load for the first frame. As u only grows,
    // keeping one page is enough, and pages before the first requested frame are not read.
    std::int64_t loaded = -1;
    // Allocated once, after the first page has shown the sizes are real.
    std::vector<std::uint8_t> frame;
    for (std::int32_t u = first; u < end; ++u) {
        const std::int64_t page_number = u / animation.frames_per_page;
        if (page_number != loaded) {
            if (!LoadPage(directory, animation, page_number, read_sheet, page, error)) {
                return false;
            }
            loaded = page_number;
            if (frame.empty()) {
                frame.assign(frame_row_bytes * animation.height, 0);
            }
        }
        // With 8 frames per page and 4 columns, frame 13 is on page 1 at place 5, which is column
        // 1 of row 1.
        const std::int64_t place = u - page_number * animation.frames_per_page;
        const std::int64_t column = place % animation.columns;
        const std::int64_t row = place / animation.columns;
        const std::size_t page_row_bytes = 2 * static_cast<std::size_t>(page.width);
        for (std::size_t y = 0; y < animation.height; ++y) {
            // Skips the full pixel rows above this one, then the cells to the left. The frame's
            // rows lie apart on the page, so they are gathered into one contiguous block for
            // EncodeSpriteRuns.
            const std::size_t source = (static_cast<std::size_t>(row) * animation.height + y) * page_row_bytes +
                                       static_cast<std::size_t>(column) * frame_row_bytes;
            std::memcpy(frame.data() + y * frame_row_bytes, page.pixels.data() + source, frame_row_bytes);
        }
        // Must be taken before encoding appends the frame. Bytes already in the vector on entry
        // count too: with 100 present and base 0, the first offset is 100.
        offsets[static_cast<std::size_t>(u)] = base + static_cast<std::uint32_t>(bytes.size());
        EncodeSpriteRuns(frame, animation.width, animation.height, counts_only, animation.run_length, bytes);
    }
    return true;
}

}  // namespace tdm::content

#include "convert/MapLayers.h"

#include <utility>

#include "convert/graphics/PngEncoder.h"
#include "convert/maps/MapDecoders.h"

namespace tdm::convert::maps {
namespace {

constexpr std::size_t kBizTableBytes = 8192;
constexpr int kBlocksPerSide = 32;
constexpr int kTileSide = 128;
constexpr int kImageSide = kBlocksPerSide * kTileSide;

ConversionUnitResult Failed(std::string error) {
    ConversionUnitResult result;
    result.error = std::move(error);
    return result;
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

bool ReadMapSource(const ByteSource& source, std::string_view path, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    const std::optional<std::string> resolved = path.empty() ? std::nullopt : ResolveInstallPath(source, path);
    if (!resolved) {
        error = "missing map source: " + std::string(path);
        return false;
    }
    return source.ReadFile(*resolved, kMapSourceLimit, bytes, error);
}

ConversionUnitResult ConvertTerrainLayer(const ByteSource& source, std::string_view gridPath,
                                         std::string_view mapDirectory) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> terrain;
    std::string error;
    if (!ReadMapSource(source, gridPath, bytes, error) || !DecodeMapGrid(bytes, terrain, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "terrain.png",
                            EncodePngIndexed(MapGridSide, MapGridSide, terrain, kTerrainPalette)});
    return result;
}

ConversionUnitResult ConvertHeightLayer(const ByteSource& source, std::string_view heightPath,
                                        std::string_view mapDirectory) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> heights;
    int width = 0;
    int height = 0;
    std::string error;
    if (!ReadMapSource(source, heightPath, bytes, error) || !DecodeHeightTga(bytes, width, height, heights, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "height.png", EncodePng(width, height, 1, heights)});
    return result;
}

ConversionUnitResult ConvertColorDepthLayers(const ByteSource& source, std::string_view mapPath,
                                             std::string_view mapDirectory) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadMapSource(source, mapPath, bytes, error)) {
        return Failed(std::move(error));
    }
    if (bytes.size() < kBizTableBytes) {
        return Failed("truncated BIZ tables");
    }
    std::vector<std::uint8_t> color(std::size_t{kImageSide} * kImageSide * 3, 0);
    std::vector<std::uint16_t> depth(std::size_t{kImageSide} * kImageSide, 0);
    std::vector<std::uint16_t> words;
    words.reserve(MapBlockWords);
    const std::span<const std::uint8_t> file(bytes);
    for (int row = 0; row < kBlocksPerSide; ++row) {
        for (int column = 0; column < kBlocksPerSide; ++column) {
            const std::size_t block = static_cast<std::size_t>(row) * kBlocksPerSide + column;
            const std::uint64_t offset = Read32(file, block * 4);
            const std::uint64_t length = Read32(file, 4096 + block * 4);
            if (offset < kBizTableBytes || offset > file.size() || length > file.size() - offset) {
                return Failed("invalid BIZ block range");
            }
            if (!DecodeRefPackBlock(file.subspan(offset, length), words, error)) {
                return Failed(std::move(error));
            }
            constexpr std::size_t kTilePixels = std::size_t{kTileSide} * kTileSide;
            for (int j = 0; j < kTileSide; ++j) {
                const std::size_t imageRow = static_cast<std::size_t>(row) * kTileSide + j;
                for (int i = 0; i < kTileSide; ++i) {
                    const std::size_t tilePixel = static_cast<std::size_t>(j) * kTileSide + i;
                    const std::size_t pixel = imageRow * kImageSide + static_cast<std::size_t>(column) * kTileSide + i;
                    const std::uint16_t c = words[tilePixel];
                    const std::uint8_t r = static_cast<std::uint8_t>(c >> 11);
                    const std::uint8_t g = static_cast<std::uint8_t>((c >> 5) & 0x3F);
                    const std::uint8_t b = static_cast<std::uint8_t>(c & 0x1F);
                    color[pixel * 3] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
                    color[pixel * 3 + 1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
                    color[pixel * 3 + 2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
                    depth[pixel] = words[kTilePixels + tilePixel];
                }
            }
        }
    }
    bytes = {};
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "color.png", EncodePng(kImageSide, kImageSide, 3, color)});
    color = {};
    result.files.push_back({std::string(mapDirectory) + "depth.png", EncodePngGray16(kImageSide, kImageSide, depth)});
    return result;
}

ConversionUnitResult ConvertWaterSheet(const ByteSource& source, std::string_view animationPath,
                                       std::string_view waterKey) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> sheet;
    std::string error;
    if (!ReadMapSource(source, animationPath, bytes, error) || !DecodeWaterAnimation(bytes, sheet, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({"water/" + std::string(waterKey) + ".png",
                            EncodePng(WaterSheetWidth, WaterSheetHeight, 1, sheet)});
    return result;
}

}  // namespace tdm::convert::maps

// The PNG writer's row filter and zlib stream on the importer's two largest kinds of image:
// a 4096-wide gray+alpha sprite sheet and a 4096 x 4096 RGB map layer. The
// same filtered scanlines go through our encoder, stb_image_write's compressor
// (whose bytes ours must equal) and zlib at level 6; each reports MB/s of
// scanline bytes, and ours also the size of its stream over zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "convert/graphics/PngEncoder_internal.h"
#include "convert/graphics/ZlibCompress.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sprite frames in cells of 128 x 96: a transparent background around an
// ellipse of shaded indices, as the sprite sheets hold them.
Bytes SpriteSheet(int width, int height) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cx = x % 128 - 64;
            const int cy = y % 96 - 48;
            // Each 128 x 96 cell gets its own number, which varies size and shade. Pixel (300,
            // 100) lies in cell column 2, row 1, so its number is 2 * 7 + 13 = 27.
            const int frame = (x / 128) * 7 + (y / 96) * 13;
            // With r = 40 + frame % 20, the test holds inside an ellipse of half-width r and
            // half-height 3r/4. The smallest is 40 by 30; r is at most 59, giving 59 by about 44,
            // which stays within the cell's half size of 64 by 48.
            const bool inside = cx * cx * 9 + cy * cy * 16 < (40 + frame % 20) * (40 + frame % 20) * 9;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 2];
            // Inside, the shade lies between 16 and 81 (16 + 63 + 2), so 0 occurs only in the
            // background. The mask also brings a negative cx + cy into 0 to 63.
            p[0] = inside ? static_cast<std::uint8_t>(16 + ((cx + cy + frame) & 63) + ((x * y) % 3)) : 0;
            p[1] = inside ? 255 : 0;
        }
    }
    return pixels;
}

// A map's colour layer: smooth terrain shades with a little grain.
Bytes MapLayer(int width, int height) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A linear congruential step that relies on unsigned wrap-around. The fixed start
            // value gives the same image in every run, so figures can be compared.
            grain = grain * 1664525u + 1013904223u;
            // The top three bits give a grain of 0 to 7.
            const int noise = static_cast<int>(grain >> 29);
            // Blocks of 64 x 48 pixels step by 30 up to 120 and the fine ramp adds at most 16, so
            // h ends at 136. The channels then peak at 183, 165 and 79, and none wraps in its
            // byte.
            const int h = ((x / 64 + y / 48) % 5) * 30 + (x + 2 * y) % 17;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(40 + h + noise);
            p[1] = static_cast<std::uint8_t>(90 + h / 2 + noise);
            p[2] = static_cast<std::uint8_t>(30 + (h * 3) % 50);
        }
    }
    return pixels;
}

struct Input {
    tdm::convert::detail::Scanlines lines;
    std::size_t zlibSize = 0;
};

// Built at the first call and shared by the three compressors, so they get identical bytes. Each
// of them calls this before its loop, which keeps generation and filtering out of the timing.
const Input& Sheet() {
    static const Input input = [] {
        const Bytes pixels = SpriteSheet(4096, 1536);
        return Input{tdm::convert::detail::FilterPngRows(4096, 1536, 2, pixels.data())};
    }();
    return input;
}

const Input& Layer() {
    static const Input input = [] {
        const Bytes pixels = MapLayer(4096, 4096);
        return Input{tdm::convert::detail::FilterPngRows(4096, 4096, 3, pixels.data())};
    }();
    return input;
}

// compress2 reads length as the room in the buffer and overwrites it with the stream's size. The
// buffer stays at the worst-case size, so the returned length, not out.size(), tells how much is
// valid.
std::size_t ZlibLevel6(const Input& in, Bytes& out) {
    uLongf length = compressBound(static_cast<uLong>(in.lines.size));
    out.resize(length);
    compress2(out.data(), &length, in.lines.bytes.get(), static_cast<uLong>(in.lines.size), 6);
    return length;
}

void Ours(benchmark::State& state, const Input& (*input)()) {
    const Input& in = input();
    int length = 0;
    for (auto _ : state) {
        // The encoder takes an int length; the larger image, about 50 million bytes, is far below
        // that limit. The stream is malloc memory, and its release is timed here as it is in Stb.
        std::uint8_t* stream = tdm::convert::ZlibCompress(in.lines.bytes.get(), static_cast<int>(in.lines.size), length, 8);
        benchmark::DoNotOptimize(stream);
        std::free(stream);
    }
    int stbLength = 0;
    // The loop has freed its streams, so one more is made for the comparison, outside the timing.
    // Both calls pass the same quality, 8, since another value could change the bytes.
    std::uint8_t* ours = tdm::convert::ZlibCompress(in.lines.bytes.get(), static_cast<int>(in.lines.size), length, 8);
    unsigned char* stb = stbi_zlib_compress(in.lines.bytes.get(), static_cast<int>(in.lines.size), &stbLength, 8);
    // Lengths are compared first, so memcmp runs only when both buffers hold that many bytes.
    if (stbLength != length || std::memcmp(ours, stb, static_cast<std::size_t>(length)) != 0) {
        state.SkipWithError("the stream differs from stb_image_write's");
    }
    std::free(ours);
    std::free(stb);
    Bytes zlib;
    const std::size_t zlibLength = ZlibLevel6(in, zlib);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size));
    // Above 1 means a larger stream than zlib's: 5,100,000 bytes against 5,000,000 gives 1.02.
    state.counters["size_to_zlib6"] = static_cast<double>(length) / static_cast<double>(zlibLength);
}

void Stb(benchmark::State& state, const Input& (*input)()) {
    const Input& in = input();
    int length = 0;
    for (auto _ : state) {
        unsigned char* stream = stbi_zlib_compress(in.lines.bytes.get(), static_cast<int>(in.lines.size), &length, 8);
        benchmark::DoNotOptimize(stream);
        std::free(stream);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size));
}

void Zlib6(benchmark::State& state, const Input& (*input)()) {
    const Input& in = input();
    // Kept across iterations, so after the first one the resize to the same bound allocates
    // nothing.
    Bytes out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZlibLevel6(in, out));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size));
}

// The adaptive row filter alone, on the map layer's raw pixels.
void FilterRows(benchmark::State& state) {
    const Bytes pixels = MapLayer(4096, 4096);
    for (auto _ : state) {
        const tdm::convert::detail::Scanlines lines = tdm::convert::detail::FilterPngRows(4096, 4096, 3, pixels.data());
        benchmark::DoNotOptimize(lines.bytes.get());
    }
    // Counts raw pixel bytes, the filter's input, where the compressors count filtered scanline
    // bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}

BENCHMARK(FilterRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, sheet_gray_alpha_4096x1536, Sheet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, sheet_gray_alpha_4096x1536, Sheet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Zlib6, sheet_gray_alpha_4096x1536, Sheet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, layer_rgb_4096x4096, Layer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stb, layer_rgb_4096x4096, Layer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Zlib6, layer_rgb_4096x4096, Layer)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Loads the list of test pictures together with each file's bytes, and has ImageMagick decode the
 * same pictures to RGBA, so that a decoder's output can be compared with an independent one.
 */
#include "render/PictureLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "render/ImageMagick.h"
#include "support/TestSupport.h"

namespace tdm::test {

std::vector<PictureLayout> ReadPictureLayouts(const std::filesystem::path& directory) {
    std::vector<PictureLayout> layouts;
    const std::string text = ReadFileBytes(directory / "layouts.json");
    // With exceptions off, bad JSON gives a discarded value, which is not an array and so ends in
    // the check below. Missing keys inside an entry still throw; only the reference is optional.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(list.is_array()) << "cannot read " << (directory / "layouts.json");
    if (!list.is_array()) {
        return layouts;
    }
    for (const nlohmann::json& entry : list) {
        PictureLayout layout;
        layout.file = entry.at("file").get<std::string>();
        layout.tga = entry.at("kind") == "tga";
        layout.transparent0 = entry.at("transparent0").get<bool>();
        layout.font = entry.at("font").get<bool>();
        layout.strict = entry.at("strict").get<std::string>();
        layout.engine = entry.at("engine").get<bool>();
        layout.reference = entry.value("reference", "");
        const std::string bytes = ReadFileBytes(directory / layout.file);
        layout.bytes.assign(bytes.begin(), bytes.end());
        layouts.push_back(std::move(layout));
    }
    // Keeps a list cut short from letting the tests pass on a handful of layouts.
    EXPECT_GT(layouts.size(), 40u);
    return layouts;
}

std::vector<std::uint8_t> ImageMagickRgba(const std::filesystem::path& directory, const PictureLayout& layout) {
    // The reference, when there is one, replaces the layout's own file.
    const std::string& name = layout.reference.empty() ? layout.file : layout.reference;
    std::string output;
    // TGA files are stored bottom row first; -auto-orient applies the origin
    // that ImageMagick otherwise only reports.
    if (!RunConvert({(directory / name).string(), "-auto-orient", "-depth", "8", "rgba:-"}, output)) {
        return {};
    }
    return std::vector<std::uint8_t>(output.begin(), output.end());
}

}  // namespace tdm::test

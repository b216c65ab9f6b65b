// Loading FFmpeg's libraries for the intro movie on demand.
#include "platform/MovieLibraries.h"

#include <string>

#include <gtest/gtest.h>

namespace tdm::platform {
namespace {

TEST(MovieLibrariesTest, TheLibrariesLoadWithEveryCallBound) {
    std::string error;
    const MovieLibraries* calls = LoadMovieLibraries(error);
    ASSERT_NE(calls, nullptr) << error;
    EXPECT_NE(calls->avformat_open_input, nullptr);
    EXPECT_NE(calls->swr_convert, nullptr);
    // Bound to the real libraries: the demuxer and the decoder exist.
    EXPECT_NE(calls->av_find_input_format("mpeg"), nullptr);
    EXPECT_NE(calls->avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO), nullptr);
    EXPECT_EQ(LoadMovieLibraries(error), calls) << "loaded once";
}

TEST(MovieLibrariesTest, AMissingLibraryIsOneLineNamingIt) {
    std::string error;
    MovieLibraries calls;
    const std::string util = "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
    const std::string resample = "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR);
    const std::string format = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    const char* const missing[4] = {util.c_str(), resample.c_str(), "libtdm-no-such-codec.so.1", format.c_str()};
    EXPECT_FALSE(OpenMovieLibraries(missing, calls, error));
    EXPECT_EQ(error.rfind("cannot load libtdm-no-such-codec.so.1: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A library without the calls (the C library) names the first call missing.
    const char* const wrong[4] = {"libc.so.6", "libc.so.6", "libc.so.6", "libc.so.6"};
    EXPECT_FALSE(OpenMovieLibraries(wrong, calls, error));
    EXPECT_EQ(error, "the movie libraries have no av_dict_free");
}

}  // namespace
}  // namespace tdm::platform

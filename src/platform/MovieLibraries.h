// FFmpeg's libraries for the intro movie, loaded when a movie is to play
// rather than at exec, so that a start-up without a movie never pays for
// resolving them and what they bring in.
//
// LoadMovieLibraries opens libavutil, libswresample, libavcodec and
// libavformat (the major versions of the headers the decoder was built with)
// with dlopen once per process and binds the calls MovieDecoder makes; every
// later call hands back the same table, or the same failure. The libraries
// stay loaded until the process ends.
//
// Include only where FFmpeg's headers are included (MovieDecoder.cpp).
// Thread-safe.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace tdm::platform {

// The bound calls, named as FFmpeg names them.
struct MovieLibraries {
#define TDM_MOVIE_CALL(name) decltype(&::name) name = nullptr;
#include "platform/MovieLibraryCalls.inc"
#undef TDM_MOVIE_CALL
};

// The table; null with `error` set to one line ("cannot load libavcodec.so.59:
// <the loader's reason>", or the call that is missing) when the libraries
// cannot be loaded.
const MovieLibraries* LoadMovieLibraries(std::string& error);

// Opens the four libraries named (avutil, swresample, avcodec, avformat, in
// that order) and binds every call into `calls`; false with the one-line
// error as above. The libraries opened stay loaded. Not cached.
bool OpenMovieLibraries(const char* const (&names)[4], MovieLibraries& calls, std::string& error);

}  // namespace tdm::platform

// What the benchmarks reach of a voice beyond its interface.
#pragma once

#include "audio/SampleVoice.h"

namespace tdm::audio {

// Runs the feed once on the calling (main) thread under the stream lock for
// `bytes` of output, as SDL's audio thread would, then drops what it queued
// so that repeated calls keep the stream small. Nothing without a stream.
void FeedVoiceNow(SampleVoice& voice, int bytes);

}  // namespace tdm::audio

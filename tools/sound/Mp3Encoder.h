// Encodes a mono buffer to an MP3 file with libmp3lame. The file carries LAME's info frame
// (encoder delay and padding), so decoders that honour it give back exactly the samples that
// went in, without silence added at either end: effects start at once and the theme loops tight.
// Owns the encoder only while it writes; does not change the samples beyond clamping them to -1..1.
#pragma once

#include <string>

#include "Synth.h"

namespace mp3 {

// Writes `samples` to `path`; false with the reason in `error` when encoding or writing fails.
bool write(const std::string& path, const synth::Buffer& samples, std::string& error);

} // namespace mp3

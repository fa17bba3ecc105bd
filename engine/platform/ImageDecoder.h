// Turns PNG bytes (a file's or a download's) into RGBA pixels or a texture, through libpng.
// Owns nothing; broken bytes give an error text, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture2D;

struct DecodedImage {
    std::vector<uint8_t> rgba; // straight alpha, rows top to bottom
    int width = 0;
    int height = 0;
};

// Pictures larger than this on either side are refused rather than allocated.
inline constexpr int kMaxImageSide = 8192;

// False, with the reason in `error`, when the bytes are not a PNG this decoder can read. A
// picture wider or taller than `maxSide` is refused from its header, before any pixel is read.
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error, int maxSide = kMaxImageSide);

// Only the header: the picture's size, or false with the reason in `error`, as decodePng would
// refuse it before reading a pixel. Broken pixel data is found only by decoding.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error,
                 int maxSide = kMaxImageSide);

// decodePng for bytes from outside (a download), bounded in its work: the header is checked
// first (at most `maxSide` a side), then the compressed pixel data is inflated once with a count
// and a clock. A picture whose data would inflate past what its header declares, or whose work
// goes on for more than `maxSeconds`, is refused with the reason in `error`; inflating stops
// there, so a few megabytes that inflate to gigabytes cost milliseconds, not seconds.
bool decodeUntrustedPng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error, int maxSide,
                        double maxSeconds);

// The one log line for a picture that does not decode, whoever found it.
void warnUndecodable(const std::string& name, const std::string& error);

// An autoreleased texture of the bytes, or nullptr after one log line naming `name`.
Texture2D* createTextureFromPng(const std::vector<uint8_t>& bytes, const std::string& name,
                                int maxSide = kMaxImageSide);

} // namespace eng

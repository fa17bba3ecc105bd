/*
 * Turns a float buffer into a complete MP3 in memory and only then writes it to disk. The order is
 * fixed: configure LAME, encode in chunks, flush, then replace the first frame with the finished
 * info frame. That frame describes the whole stream, so it can be fetched only after the flush.
 * Each failure sets the error text and returns false, and the file is not opened until encoding
 * has succeeded.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace mp3 {

namespace {

// Lets unique_ptr close the encoder on every return path; it is not called for a null pointer.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

} // namespace

bool write(const std::string& path, const synth::Buffer& samples, std::string& error) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        error = "lame_init failed";
        return false;
    }
    lame_set_in_samplerate(lame.get(), synth::kRate);
    lame_set_out_samplerate(lame.get(), synth::kRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), 4.0f);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "lame_init_params failed";
        return false;
    }

    // The encoder takes -1..1; the recipes stay inside, but a stray peak must not wrap.
    std::vector<float> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) { return std::clamp(v, -1.0f, 1.0f); });

    std::vector<unsigned char> out;
    constexpr int kChunk = 8192;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes: 17440 for a chunk
    // of 8192.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (size_t at = 0; at < pcm.size(); at += kChunk) {
        const int count = static_cast<int>(std::min<size_t>(kChunk, pcm.size() - at));
        // With one channel configured, the same pointer can serve as left and right. A result of 0
        // is normal, since LAME holds samples back until a frame is full.
        const int n = lame_encode_buffer_ieee_float(lame.get(), pcm.data() + at, pcm.data() + at, count, buffer.data(),
                                                    static_cast<int>(buffer.size()));
        if (n < 0) {
            error = "encoding failed (" + std::to_string(n) + ")";
            return false;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    const int n = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0) {
        error = "flushing failed (" + std::to_string(n) + ")";
        return false;
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);

    // LAME left an empty frame at the front for the info tag; put the final one there.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    // LAME returns the size it needs when the array is too small, so a size above the array means
    // nothing was copied.
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > out.size()) {
        error = "no info frame";
        return false;
    }
    std::copy(tag, tag + tagSize, out.begin());

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size()) {
        error = "cannot write " + path;
        return false;
    }
    // release() hands over the file so that it is closed once, here, where a failed write of
    // buffered data can still be reported.
    if (std::fclose(file.release()) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

} // namespace mp3

/*
 * Turns a mono float signal into a sound file, either 16-bit WAV or Ogg Vorbis. The WAV path
 * writes a 44-byte header by hand and then the samples through ToPcm16 and PutLe. The Ogg path
 * feeds the samples to libvorbis in chunks, packs the packets it returns into pages with libogg
 * and writes those pages out. Both throw std::runtime_error when the file cannot be opened.
 */
#include "Encoders.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace soundgen {

namespace {

// Writes the low bytes of value, lowest first, whatever the byte order of the machine: 44100
// (0xAC44) in four bytes becomes 44 AC 00 00.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xFF));
}

// The clamp comes first because a value past full scale would not fit 16 bits. The range is
// symmetric: 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t ToPcm16(float v) {
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

void WriteWav(const std::string& path, const Signal& samples, int rate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own field and the tag before it, so 36 of the 44 header bytes
    // count.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, std::uint32_t(rate), 4);
    PutLe(out, std::uint32_t(rate * 2), 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (float v : samples)
        PutLe(out, std::uint16_t(ToPcm16(v)), 2);
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteOggVorbis(const std::string& path, const Signal& samples, int rate, float quality,
                    std::uint32_t serial) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0)
        throw std::runtime_error("vorbis encoder setup");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Veltrix soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial)); // fixed serial: the same input gives the same file

    const auto writePage = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three headers out now, so that the audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Moves what the encoder has ready into the stream. Pageout yields only pages that are full
    // enough; the remainder waits for the final flush.
    const auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage(page);
            }
        }
    };
    constexpr std::size_t chunk = 4096;
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
        const std::size_t n = std::min(chunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (std::size_t i = 0; i < n; ++i)
            buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // A count of zero tells the encoder that the input has ended, which releases its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace soundgen

/*
 * Recognises sounds by their content, keeps their bytes in a SampleSource, and chooses the backend
 * that opens the output device. Open reads the whole file and hands it to FromBytes, which asks
 * DetectSampleFormat and returns nullptr for unknown content, so a source from either has a known
 * format. OpenDevice uses the opener stored by SetDeviceOpener and falls back to SDL when that is
 * empty.
 */
#include "platform/Audio.h"
#include "platform/Files.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace audio {

namespace {

// The length is checked before the compare, so a tag that would reach past the end counts as
// absent. The tag's closing zero is not compared.
bool HasAt(const std::uint8_t* data, std::size_t size, std::size_t offset, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return size >= offset + n && std::memcmp(data + offset, tag, n) == 0;
}

// Protracker and its relatives mark the channel count at byte 1080: "M.K.", "8CHN", "16CH", ...
bool IsProtrackerModule(const std::uint8_t* data, std::size_t size) {
    // 1080 plus a four-byte mark; this check also covers the direct reads of t[0] to t[3] below.
    if (size < 1084) return false;
    static const char* const tags[] = {"M.K.", "M!K!", "M&K!", "FLT4", "FLT8", "CD81", "OKTA", "OCTA"};
    for (const char* tag : tags)
        if (HasAt(data, size, 1080, tag)) return true;
    const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
    const std::uint8_t* t = data + 1080;
    if (digit(t[0]) && t[1] == 'C' && t[2] == 'H' && t[3] == 'N') return true;
    return digit(t[0]) && digit(t[1]) && ((t[2] == 'C' && t[3] == 'H') || (t[2] == 'C' && t[3] == 'N'));
}

bool IsMpegAudio(const std::uint8_t* data, std::size_t size) {
    // A leading ID3 tag is enough by itself. Otherwise the header bits decide: 0xFF 0xFB passes,
    // as 0xFB has its top three bits set, version bits 0x18 and layer bits 0x02.
    if (HasAt(data, size, 0, "ID3")) return true;
    // Frame sync, MPEG version not reserved, layer III.
    return size >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x18) != 0x08 &&
           (data[1] & 0x06) == 0x02;
}

// The static is built on first use, so an opener can be installed at any point of start-up.
DeviceOpener& Opener() {
    static DeviceOpener opener;
    return opener;
}

} // namespace

SampleFormat DetectSampleFormat(const std::uint8_t* data, std::size_t size) {
    // An empty vector may hand over a null pointer, so empty input ends here as Unknown.
    if (data == nullptr) return SampleFormat::Unknown;
    // RIFF is a container for other content too, so the form type at byte 8 must also match; the
    // size field between them is ignored.
    if (HasAt(data, size, 0, "RIFF") && HasAt(data, size, 8, "WAVE")) return SampleFormat::Wav;
    if (HasAt(data, size, 0, "OggS")) {
        // The first page carries the codec's identification packet right after the segment table.
        if (size < 27) return SampleFormat::Unknown;
        // Byte 26 holds the number of segments, and the table has one byte for each: with one
        // segment the packet starts at byte 28.
        const std::size_t packet = 27 + data[26];
        if (HasAt(data, size, packet, "\x01vorbis")) return SampleFormat::OggVorbis;
        if (HasAt(data, size, packet, "OpusHead")) return SampleFormat::OggOpus;
        return SampleFormat::Unknown;
    }
    if (HasAt(data, size, 0, "fLaC")) return SampleFormat::Flac;
    if (HasAt(data, size, 0, "Extended Module: ") || HasAt(data, size, 0, "IMPM") ||
        HasAt(data, size, 44, "SCRM") || IsProtrackerModule(data, size))
        return SampleFormat::Module;
    // Tried after the tagged formats, because a few header bits match by chance more easily than a
    // whole tag.
    if (IsMpegAudio(data, size)) return SampleFormat::Mp3;
    return SampleFormat::Unknown;
}

const char* SampleFormatName(SampleFormat format) {
    switch (format) {
    case SampleFormat::Wav:
        return "WAV";
    case SampleFormat::OggVorbis:
        return "Ogg Vorbis";
    case SampleFormat::OggOpus:
        return "Ogg Opus";
    case SampleFormat::Flac:
        return "FLAC";
    case SampleFormat::Mp3:
        return "MP3";
    case SampleFormat::Module:
        return "tracker module";
    case SampleFormat::Unknown:
        break;
    }
    return "unknown";
}

std::shared_ptr<SampleSource> SampleSource::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    // The format must be found before bytes is moved into the source below.
    const SampleFormat format = DetectSampleFormat(bytes.data(), bytes.size());
    if (format == SampleFormat::Unknown) return nullptr;
    return std::make_shared<SampleSource>(std::move(bytes), std::move(name), format);
}

std::shared_ptr<SampleSource> SampleSource::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes = ReadStreamBytes(in);
    // Reaching the end of the file does not set badbit, so only a real read error is refused here.
    if (in.bad()) return nullptr;
    return FromBytes(std::move(bytes), path);
}

DevicePtr OpenDevice() {
    const DeviceOpener& opener = Opener();
    return opener ? opener() : OpenSdlDevice();
}

void SetDeviceOpener(DeviceOpener opener) {
    Opener() = std::move(opener);
}

} // namespace audio

/*
 * Turns a module held in memory into the bytes of an XM file, and works out sample tuning and
 * playing time. EncodeXm appends every field in file order to one Writer: the song header, the
 * packed patterns, then each instrument followed at once by its only sample. Nothing is patched
 * afterwards, so a pattern is packed before its header, which states the packed size. The header
 * sizes are constants and must change with the fields they cover.
 */
#include "XmModule.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

class Writer {
  public:
    void U8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
    // Low byte first, as XM stores its numbers: 0x0104 goes out as 04 01. U32 builds on the same
    // order.
    void U16(unsigned v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    // Fills exactly size bytes: longer text is cut and shorter text is filled up, so the fields
    // behind it keep their offsets.
    void Text(const std::string& s, std::size_t size, char fill = ' ') {
        for (std::size_t i = 0; i < size; ++i)
            U8(std::uint8_t(i < s.size() ? s[i] : fill));
    }
    std::vector<std::uint8_t> bytes;
};

// Writes a mask byte for each cell and then only its non-zero fields. An empty cell costs one
// byte, 0x80; note 49 with instrument 1 becomes 0x83, 49, 1.
std::vector<std::uint8_t> PackPattern(const XmPattern& pattern, int channels) {
    if (pattern.Cells.size() != std::size_t(pattern.Rows) * std::size_t(channels))
        throw std::logic_error("pattern size");
    std::vector<std::uint8_t> packed;
    for (const XmCell& c : pattern.Cells) {
        const bool hasEffect = c.Effect != 0 || c.Param != 0;
        // The top bit marks a packed cell; a reader would take a first byte without it as a plain
        // note.
        std::uint8_t mask = 0x80;
        if (c.Note) mask |= 0x01;
        if (c.Instrument) mask |= 0x02;
        if (c.Volume) mask |= 0x04;
        if (hasEffect && c.Effect) mask |= 0x08;
        if (hasEffect && c.Param) mask |= 0x10;
        packed.push_back(mask);
        if (c.Note) packed.push_back(c.Note);
        if (c.Instrument) packed.push_back(c.Instrument);
        if (c.Volume) packed.push_back(c.Volume);
        if (mask & 0x08) packed.push_back(c.Effect);
        if (mask & 0x10) packed.push_back(c.Param);
    }
    return packed;
}

// Stores differences between neighbouring samples, which the player adds up again from zero.
void WriteSampleData(Writer& w, const XmSample& s) {
    if (s.Bits8) {
        std::int8_t previous = 0;
        for (std::int16_t v : s.Data) {
            const auto value = std::int8_t(std::clamp<int>(v >> 8, -128, 127));
            // The difference may wrap: from 100 to -100 is -200, stored as 56, and 100 + 56 wraps
            // back to -100 in eight bits.
            w.U8(std::uint8_t(std::int8_t(value - previous)));
            previous = value;
        }
        // A zero difference repeats the last value, so the padding holds the final level. Each
        // padding sample adds one byte here and two in the 16-bit branch.
        for (std::size_t i = 0; i < s.Padding; ++i)
            w.U8(0);
    } else {
        std::int16_t previous = 0;
        for (std::int16_t v : s.Data) {
            w.U16(std::uint16_t(std::int16_t(v - previous)));
            previous = v;
        }
        for (std::size_t i = 0; i < s.Padding; ++i)
            w.U16(0);
    }
}

} // namespace

// Twelve semitones double the rate: 0 gives 8363 Hz, 12 gives 16726 Hz.
double RateAtMiddleC(int relativeNote) {
    return 8363.0 * std::pow(2.0, relativeNote / 12.0);
}

void TuneSample(XmSample& sample, double periodSamples) {
    // Middle C needs 261.6256 cycles a second, so the rate wanted is that times the period, here
    // in semitones above 8363 Hz. A period of 64 gives about 12.02: relative note 12, finetune 2.
    // The period must be above zero.
    const double semitones = 12.0 * std::log2(261.6256 * periodSamples / 8363.0);
    int relative = int(std::lround(semitones));
    int finetune = int(std::lround((semitones - relative) * 128.0));
    if (finetune > 127) finetune -= 128, ++relative;
    if (finetune < -128) finetune += 128, --relative;
    sample.RelativeNote = std::int8_t(relative);
    sample.Finetune = std::int8_t(finetune);
}

double XmModule::LengthMs() const {
    // A tick lasts 2500 / Bpm ms, so 64 rows at speed 6 and 125 BPM take 7680 ms. A pattern counts
    // once for each order naming it, and an order without a pattern throws.
    double rows = 0;
    for (std::uint8_t order : Orders)
        rows += Patterns.at(order).Rows;
    return rows * Speed * 2500.0 / Bpm;
}

std::vector<std::uint8_t> EncodeXm(const XmModule& m) {
    Writer w;
    w.Text("Extended Module: ", 17);
    w.Text(m.Name, 20);
    w.U8(0x1A);
    w.Text("Veltrix soundgen", 20);
    w.U16(0x0104);
    // Counts from this field itself: 4 bytes, eight 16-bit values and the 256-byte order table.
    w.U32(276);
    w.U16(unsigned(m.Orders.size()));
    w.U16(0); // restart position
    w.U16(unsigned(m.Channels));
    w.U16(unsigned(m.Patterns.size()));
    w.U16(unsigned(m.Instruments.size()));
    w.U16(1); // linear frequency table
    w.U16(unsigned(m.Speed));
    w.U16(unsigned(m.Bpm));
    for (std::size_t i = 0; i < 256; ++i)
        w.U8(i < m.Orders.size() ? m.Orders[i] : 0);

    for (const XmPattern& p : m.Patterns) {
        const std::vector<std::uint8_t> packed = PackPattern(p, m.Channels);
        w.U32(9);
        w.U8(0);
        w.U16(unsigned(p.Rows));
        w.U16(unsigned(packed.size()));
        w.bytes.insert(w.bytes.end(), packed.begin(), packed.end());
    }

    for (const XmInstrument& in : m.Instruments) {
        const XmSample& s = in.Sample;
        w.U32(263);
        w.Text(in.Name, 22, '\0');
        w.U8(0);
        w.U16(1);
        w.U32(40);
        // The note map: every note plays sample 0, the only one.
        for (int i = 0; i < 96; ++i)
            w.U8(0);
        for (std::size_t i = 0; i < 12; ++i) {
            const XmEnvelopePoint point =
                i < in.VolumeEnvelope.size() ? in.VolumeEnvelope[i] : XmEnvelopePoint{0, 0};
            w.U16(point.Tick), w.U16(point.Value);
        }
        for (int i = 0; i < 24; ++i)
            w.U16(i == 1 ? 32 : 0); // flat panning envelope, unused
        w.U8(unsigned(in.VolumeEnvelope.size()));
        w.U8(0);
        // The byte cannot hold -1, so no sustain is written as point 0 and the flag in volumeType
        // tells the two apart.
        w.U8(unsigned(std::max(0, in.SustainPoint)));
        w.U8(0), w.U8(0), w.U8(0), w.U8(0), w.U8(0);
        unsigned volumeType = in.VolumeEnvelope.empty() ? 0 : 1;
        if (volumeType && in.SustainPoint >= 0) volumeType |= 2;
        w.U8(volumeType);
        w.U8(0);
        w.U8(0); // sine vibrato
        w.U8(in.VibratoSweep), w.U8(in.VibratoDepth), w.U8(in.VibratoRate);
        w.U16(in.Fadeout);
        for (int i = 0; i < 22; ++i)
            w.U8(0);

        // The header gives length and loop in bytes: 1000 samples of 16 bits are written as 2000.
        const std::uint32_t unit = s.Bits8 ? 1 : 2;
        w.U32(std::uint32_t(s.Data.size() + s.Padding) * unit);
        w.U32(std::uint32_t(s.LoopStart) * unit);
        w.U32(std::uint32_t(s.LoopLength) * unit);
        w.U8(s.Volume);
        w.U8(std::uint8_t(s.Finetune));
        w.U8((s.LoopLength > 0 ? 1u : 0u) | (s.Bits8 ? 0u : 0x10u));
        w.U8(s.Panning);
        w.U8(std::uint8_t(s.RelativeNote));
        w.U8(0);
        w.Text(in.Name, 22, '\0');
        WriteSampleData(w, s);
    }
    return w.bytes;
}

} // namespace soundgen

// A tracker module in the Extended Module (XM) layout: patterns of note cells, instruments with
// volume envelopes, and looped or one-shot samples.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr std::uint8_t KeyOff = 97;

struct XmCell {
    std::uint8_t Note = 0;       // 1 = C-0 .. 96, KeyOff, 0 = none
    std::uint8_t Instrument = 0; // 1-based, 0 = none
    std::uint8_t Volume = 0;     // volume column byte: 0x10 + 0..64, 0 = none
    std::uint8_t Effect = 0;
    std::uint8_t Param = 0;
};

struct XmPattern {
    int Rows = 64;
    std::vector<XmCell> Cells; // Rows x channels, row by row
};

struct XmEnvelopePoint {
    std::uint16_t Tick;
    std::uint16_t Value; // 0..64
};

struct XmSample {
    std::vector<std::int16_t> Data; // 16-bit values; stored as 8 bits when Bits8
    bool Bits8 = true;
    std::size_t LoopStart = 0;  // in samples
    std::size_t LoopLength = 0; // 0: one-shot
    std::size_t Padding = 0;    // silent samples stored after the data, never played
    std::uint8_t Volume = 64;
    std::int8_t Finetune = 0;
    std::uint8_t Panning = 128;
    std::int8_t RelativeNote = 0;
};

struct XmInstrument {
    std::string Name;
    std::vector<XmEnvelopePoint> VolumeEnvelope; // empty: none (a key-off then cuts the note)
    int SustainPoint = -1;
    std::uint16_t Fadeout = 0;
    std::uint8_t VibratoDepth = 0, VibratoRate = 0, VibratoSweep = 0;
    XmSample Sample;
};

struct XmModule {
    std::string Name;
    int Channels = 8;
    int Speed = 6; // ticks per row
    int Bpm = 125;
    std::vector<std::uint8_t> Orders;
    std::vector<XmPattern> Patterns;
    std::vector<XmInstrument> Instruments;

    // Playing time from the first order to the end of the last, in milliseconds.
    double LengthMs() const;
};

std::vector<std::uint8_t> EncodeXm(const XmModule& module);

// Relative note and finetune that make a sample with periodSamples samples per cycle sound at
// its written pitch (C-4 sounds as middle C).
void TuneSample(XmSample& sample, double periodSamples);
// Playback rate of a sample at C-4 with this relative note and no finetune.
double RateAtMiddleC(int relativeNote);

} // namespace soundgen

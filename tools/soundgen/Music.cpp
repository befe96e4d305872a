/*
 * Composes a whole tracker module from a plan: a style gives key, tempo, chords and timbres, and
 * one seeded random generator supplies the drum noise and the melodies. ComposeTrack builds the
 * instruments first, then has Composer fill one pattern per section, lists the patterns in playing
 * order and encodes the module to an exact byte size. Composer carries the last melody and pad
 * voicing from one pattern to the next, and all random draws come from the same generator, so the
 * order of the calls is part of the result.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "Dsp.h"
#include "XmModule.h"

namespace soundgen {

namespace {

// ----- Instruments ------------------------------------------------------------------------------

enum Instrument : std::uint8_t {
    // Numbers start at 1 because a 0 in an XM cell means no instrument. MakeInstruments therefore
    // stores each one at its number minus 1.
    Lead = 1,
    Echo,
    Pad,
    Bass,
    Bell,
    Kick,
    Snare,
    Hat,
    Crash,
    InstrumentCount = Crash
};

// The columns of a pattern row, in the order in which PatternBuilder lays out its cells. Channels,
// being last, is their count.
enum Channel {
    ChLead,
    ChEcho,
    ChPad1,
    ChPad2,
    ChPad3,
    ChBass,
    ChBell,
    ChKick,
    ChSnare,
    ChHat,
    ChCrash,
    Channels
};

// Scaling by 32000 instead of 32767 leaves a little headroom below full scale.
std::vector<std::int16_t> ToPcm(const Signal& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = std::int16_t(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32000));
    return pcm;
}

// One looped cycle (or several, for a chorus of two slightly detuned voices) built from harmonics.
XmSample Waveform(const std::vector<double>& harmonics, int period, int cycles, bool chorus, bool bits8) {
    const int length = period * cycles;
    Signal s(std::size_t(length), 0.0f);
    for (int i = 0; i < length; ++i) {
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            const double n = double(h + 1);
            // Both voices make a whole number of turns over the loop, cycles and cycles + 1, so
            // the end meets the start without a click. With 128 cycles the second voice is 129/128
            // as fast, about 13 cents sharp. Its phase offset keeps the two from starting aligned.
            v += harmonics[h] * std::sin(TwoPi * n * cycles * i / length);
            if (chorus) v += harmonics[h] * std::sin(TwoPi * n * (cycles + 1) * i / length + 0.7 * n);
        }
        s[std::size_t(i)] = float(v);
    }
    // The sum of the harmonics can go well past 1, so it is scaled here, before ToPcm would clip
    // it.
    Normalise(s, 0.8f);
    XmSample sample;
    sample.Data = ToPcm(s);
    sample.Bits8 = bits8;
    sample.LoopStart = 0;
    sample.LoopLength = std::size_t(length);
    // The chorus's two voices sit half a cycle of detune apart over the loop: tune to their middle.
    TuneSample(sample, chorus ? double(length) / (cycles + 0.5) : double(period));
    return sample;
}

// Wraps a one-shot sound, with no loop set. relativeNote has to be the number whose RateAtMiddleC
// the signal was synthesised at, otherwise the drum plays at the wrong pitch and speed.
XmSample Drum(const Signal& s, int relativeNote, bool bits8) {
    XmSample sample;
    sample.Data = ToPcm(s);
    sample.Bits8 = bits8;
    sample.RelativeNote = std::int8_t(relativeNote);
    return sample;
}

// A sine whose pitch drops from 166 Hz towards 46 Hz; after 28 ms it is near 90 Hz. A brief third
// harmonic adds the click of the beater.
Signal KickDrum(double rate) {
    Signal s(std::size_t(0.34 * rate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // The phase is summed step by step because the frequency changes all the time; multiplying
        // the current frequency by t would bend the sweep.
        phase += TwoPi * (46 + 120 * std::exp(-t / 0.028)) / rate;
        s[i] = float(std::sin(phase) * Envelope(t, 0.001, 0.13) +
                     0.25 * std::sin(3 * phase) * Envelope(t, 0.0, 0.01));
    }
    Normalise(s, 0.95f);
    FadeEnds(s, 2, std::size_t(0.03 * rate));
    return s;
}

// Two short tones for the drum skin under a longer burst of filtered noise for the wires.
Signal SnareDrum(double rate, Rng& rng) {
    Signal s(std::size_t(0.24 * rate));
    Biquad rattle(Biquad::Kind::HighPass, 1500, 0.7, rate);
    Biquad body(Biquad::Kind::BandPass, 3500, 0.8, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // One draw feeds both filters, so they shape the same noise. The filters keep state, so
        // the samples have to go through in order.
        const float noise = float(rng.Bipolar());
        const double tone = std::sin(TwoPi * 188 * t) * Envelope(t, 0.001, 0.045) +
                            0.5 * std::sin(TwoPi * 330 * t) * Envelope(t, 0.001, 0.03);
        s[i] = float(0.55 * tone +
                     (rattle.Process(noise) * 0.8 + body.Process(noise)) * Envelope(t, 0.001, 0.075));
    }
    Normalise(s, 0.9f);
    FadeEnds(s, 2, std::size_t(0.03 * rate));
    return s;
}

// High-passed noise with a very short decay, 70 ms in all.
Signal HiHat(double rate, Rng& rng) {
    Signal s(std::size_t(0.07 * rate));
    Biquad air(Biquad::Kind::HighPass, 7000, 0.8, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = float(air.Process(float(rng.Bipolar())) * Envelope(t, 0.0005, 0.018));
    }
    Normalise(s, 0.8f);
    FadeEnds(s, 2, std::size_t(0.01 * rate));
    return s;
}

// A cymbal: bright noise with a long, shimmering decay.
Signal CrashCymbal(double rate, double seconds, Rng& rng) {
    Signal s(std::size_t(seconds * rate));
    Biquad air(Biquad::Kind::HighPass, 5000, 0.7, rate);
    Biquad ring(Biquad::Kind::BandPass, 6200, 3.0, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const float noise = float(rng.Bipolar());
        // The decay follows the length, so a longer cymbal also fades more slowly: 1.8 seconds
        // give a decay time of 0.4.
        s[i] = float((air.Process(noise) + 0.6 * ring.Process(noise)) * Envelope(t, 0.002, seconds / 4.5));
    }
    Normalise(s, 0.8f);
    FadeEnds(s, 2, std::size_t(0.05 * rate));
    return s;
}

// The sound of one style. Each list holds the strengths of the harmonics, fundamental first, and
// Waveform turns it into a loop.
struct Timbre {
    std::vector<double> Lead, Pad, Bass, Bell;
    bool Bits8 = true;
    int PadCycles = 64;
    bool DrumBits8 = true;
    std::array<int, 3> DrumNotes{12, 17, 24}; // relative notes (sample rates) of kick, snare and hat
    double CrashSeconds = 0.6;
};

// Draws noise for the snare, the hat and the crash, in that order, one value per sample. The
// melodies come later from the same generator, so a change to DrumNotes, CrashSeconds or a drum's
// length also changes the tunes.
std::vector<XmInstrument> MakeInstruments(const Timbre& timbre, Rng& rng) {
    // The list gets its full size at once, so the references taken below stay valid.
    std::vector<XmInstrument> list(InstrumentCount);
    auto& lead = list[Lead - 1];
    lead.Name = "lead";
    lead.Sample = Waveform(timbre.Lead, 128, 1, false, timbre.Bits8);
    lead.Sample.Panning = 108;
    // Points are pairs of tick and level, with 64 as the full level. The envelope holds at its
    // sustain point until a key-off, which is why Line and BassLine write key-offs.
    lead.VolumeEnvelope = {{0, 0}, {2, 64}, {10, 46}, {60, 34}, {90, 0}};
    lead.SustainPoint = 3;
    lead.Fadeout = 900;
    lead.VibratoDepth = 3, lead.VibratoRate = 10, lead.VibratoSweep = 24;

    auto& echo = list[Echo - 1];
    // Copied only after the lead is complete, so the echo has the same sound and differs just in
    // its name and its place in the stereo field.
    echo = lead;
    echo.Name = "echo";
    echo.Sample.Panning = 176;

    auto& pad = list[Pad - 1];
    pad.Name = "pad";
    pad.Sample = Waveform(timbre.Pad, 64, timbre.PadCycles, true, timbre.Bits8);
    pad.VolumeEnvelope = {{0, 0}, {14, 52}, {40, 44}, {48, 44}, {80, 0}};
    pad.SustainPoint = 3;
    pad.Fadeout = 700;

    auto& bass = list[Bass - 1];
    bass.Name = "bass";
    bass.Sample = Waveform(timbre.Bass, 128, 1, false, timbre.Bits8);
    bass.VolumeEnvelope = {{0, 64}, {5, 48}, {30, 34}, {40, 30}, {48, 0}};
    bass.SustainPoint = 3;
    bass.Fadeout = 2000;

    auto& bell = list[Bell - 1];
    bell.Name = "bell";
    bell.Sample = Waveform(timbre.Bell, 128, 1, false, true); // 8-bit: the file's padding goes here
    bell.Sample.Panning = 150;
    // No sustain point is set here: the bell dies away by itself by tick 40, and Bells writes no
    // key-offs.
    bell.VolumeEnvelope = {{0, 64}, {3, 38}, {14, 14}, {40, 0}};
    bell.Fadeout = 1200;

    list[Kick - 1].Name = "kick";
    const auto [kickNote, snareNote, hatNote] = timbre.DrumNotes;
    list[Kick - 1].Sample = Drum(KickDrum(RateAtMiddleC(kickNote)), kickNote, timbre.DrumBits8);
    list[Snare - 1].Name = "snare";
    list[Snare - 1].Sample = Drum(SnareDrum(RateAtMiddleC(snareNote), rng), snareNote, timbre.DrumBits8);
    list[Snare - 1].Sample.Panning = 140;
    list[Hat - 1].Name = "hat";
    list[Hat - 1].Sample = Drum(HiHat(RateAtMiddleC(hatNote), rng), hatNote, timbre.DrumBits8);
    list[Hat - 1].Sample.Panning = 100;
    list[Crash - 1].Name = "crash";
    // The crash is sampled five semitones below the hat. Its length in samples, and so its share
    // of the file, grows with both CrashSeconds and that rate.
    list[Crash - 1].Sample = Drum(CrashCymbal(RateAtMiddleC(hatNote - 5), timbre.CrashSeconds, rng),
                                  hatNote - 5, timbre.DrumBits8);
    list[Crash - 1].Sample.Panning = 160;
    return list;
}

// ----- Harmony and melody ---------------------------------------------------------------------

struct Key {
    int Tonic = 49;             // XM note of the tonic in the fourth octave
    std::array<int, 7> Scale{}; // semitones of the seven degrees
    // XM note of an extended degree (7 = the tonic an octave up), octave shifted.
    int Note(int degree, int octave = 0) const {
        // The double modulo keeps d within 0 to 6 for negative degrees too. Degree -1 gives d = 6
        // and o = -1, the seventh below the tonic. Degree 9 in D minor gives 51 + 12 + 3 = 66.
        const int d = ((degree % 7) + 7) % 7;
        const int o = (degree - d) / 7;
        return Tonic + 12 * (o + octave) + Scale[std::size_t(d)];
    }
};

// Start and Length count sixteenths, which are pattern rows, from the start of the bar. Degree is
// not limited to one octave.
struct NoteEvent {
    int Start, Length, Degree;
};
using Bar = std::vector<NoteEvent>;

// Rhythms of one bar, as (start, length) in sixteenths.
const std::vector<std::vector<std::pair<int, int>>> Rhythms = {
    {{0, 3}, {3, 1}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
    {{0, 6}, {6, 2}, {8, 6}, {14, 2}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
    {{2, 2}, {4, 2}, {6, 4}, {10, 2}, {12, 4}},
    {{0, 4}, {4, 2}, {6, 2}, {8, 8}},
};
// Two short notes and a long one, for a phrase that comes to rest.
const std::vector<std::pair<int, int>> Cadence = {{0, 4}, {4, 4}, {8, 8}};

// Root, third and fifth lie 0, 2 and 4 degrees above the root in any octave. The seventh, at 6, is
// even as well and has to be ruled out separately.
bool IsChordTone(int degree, int root) {
    return ((degree - root) % 7 + 7) % 7 % 2 == 0 && ((degree - root) % 7 + 7) % 7 != 6;
}

// Searches outwards and tries the lower side first. Degree 8 over root 0 gives 7, although 9 is
// just as near. A chord tone is at most one degree away.
int NearestChordTone(int target, int root) {
    for (int d = 0; d < 7; ++d) {
        if (IsChordTone(target - d, root)) return target - d;
        if (IsChordTone(target + d, root)) return target + d;
    }
    return target;
}

// A random walk over scale degrees. The position survives from bar to bar, so a new bar carries on
// near the point where the last written one stopped.
class MelodyWriter {
  public:
    MelodyWriter(Rng& rng, int low, int high)
        : rng_(rng), low_(low), high_(high), position_((low + high) / 2) {}

    Bar Write(int chordRoot, const std::vector<std::pair<int, int>>& rhythm, bool cadence) {
        Bar bar;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            const auto [start, length] = rhythm[i];
            const bool last = i + 1 == rhythm.size();
            if (cadence && last) {
                // The closing note belongs to the chord, and half of the time it moves on to a
                // root: degree 9 over root 0 becomes 7.
                position_ = NearestChordTone(position_, chordRoot);
                if (rng_.Chance(0.5))
                    position_ = NearestChordTone(chordRoot + 7 * ((position_ - chordRoot) / 7), chordRoot);
            } else if (start % 8 == 0) {
                // The strong beats, rows 0 and 8, land on a chord tone at or near a point up to
                // two degrees away; the notes between them may pass through any degree.
                position_ = NearestChordTone(position_ + rng_.Below(5) - 2, chordRoot);
            } else {
                // Six of the ten entries are single steps, so the tune moves mostly to
                // neighbouring degrees and leaps seldom.
                static const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 1, -1, 3};
                position_ += steps[rng_.Below(int(std::size(steps)))];
            }
            // A nudge back inside instead of a clamp, which would leave the tune stuck on the
            // limit: with a high of 13, a 14 becomes 10, 11 or 12.
            if (position_ > high_) position_ -= 2 + rng_.Below(3);
            if (position_ < low_) position_ += 2 + rng_.Below(3);
            bar.push_back({start, length, position_});
        }
        return bar;
    }

  private:
    Rng& rng_;
    int low_, high_, position_;
};

// Four bars of melody over four chords: a motif, an answer, the motif moved to the third chord,
// and a cadence.
std::vector<Bar> WritePhrase(MelodyWriter& writer, const std::array<int, 4>& chords, Rng& rng, int low,
                             int high) {
    const auto& motifRhythm = Rhythms[std::size_t(rng.Below(int(Rhythms.size())))];
    const auto& answerRhythm = Rhythms[std::size_t(rng.Below(int(Rhythms.size())))];
    std::vector<Bar> bars;
    bars.push_back(writer.Write(chords[0], motifRhythm, false));
    bars.push_back(writer.Write(chords[1], answerRhythm, false));
    Bar moved = bars[0];
    // Moving by the distance between the two roots keeps each note's place in its chord, and
    // folding by whole octaves does not alter that. With chords 0 and 2, degree 12 becomes 14 and
    // folds to 7. The range has to span at least seven degrees, or the second loop could undo the
    // first.
    const int shift = chords[2] - chords[0];
    for (NoteEvent& e : moved) {
        e.Degree += shift;
        while (e.Degree > high)
            e.Degree -= 7;
        while (e.Degree < low)
            e.Degree += 7;
    }
    bars.push_back(moved);
    // The writer did not see the moved bar, so this one continues from the end of the second.
    bars.push_back(writer.Write(chords[3], rng.Chance(0.5) ? Cadence : answerRhythm, true));
    return bars;
}

// ----- Patterns -------------------------------------------------------------------------------

enum class Section { Intro, Verse, Chorus, Breakdown, Outro };

// Everything that sets one track apart from another. The chord lists hold the scale degrees of the
// roots, one chord per bar.
struct Style {
    Key Tonality;
    int Bpm = 125;
    int Speed = 6; // ticks per row
    std::array<int, 4> VerseChords{}, ChorusChords{}, BridgeChords{};
    int BassStyle = 0; // 0 pulse, 1 walking, 2 sparse
    int Groove = 0;    // 0 four on the floor, 1 backbeat, 2 half time
    int BellStyle = 0; // 0 sixteenths, 1 eighths
    Timbre Sound;
};

// In the XM volume column the values 0x10 to 0x50 set the volume, so 0 becomes 0x10 and 64 becomes
// 0x50.
std::uint8_t Volume(int v) {
    return std::uint8_t(0x10 + std::clamp(v, 0, 64));
}

// Fills one pattern, stored row by row with one cell per channel. Take moves the pattern out, so
// it has to be the last call.
class PatternBuilder {
  public:
    explicit PatternBuilder(int rows) {
        pattern_.Rows = rows, pattern_.Cells.resize(std::size_t(rows) * Channels);
    }

    void Note(int row, Channel channel, int note, Instrument instrument, int volume) {
        // Rows outside the pattern are dropped silently. Callers rely on this: an echo or a
        // key-off may fall past the last row. 1 to 96 are the notes that XM can play.
        if (row < 0 || row >= pattern_.Rows || note < 1 || note > 96) return;
        XmCell& c = Cell(row, channel);
        c.Note = std::uint8_t(note), c.Instrument = instrument, c.Volume = Volume(volume);
    }
    void Off(int row, Channel channel) {
        if (row < 0 || row >= pattern_.Rows) return;
        XmCell& c = Cell(row, channel);
        // A note has priority over a key-off on the same row. Note in turn overwrites a key-off,
        // so the order of the two calls does not matter.
        if (c.Note == 0) c.Note = KeyOff;
    }
    // A melodic line: notes with key-offs before the rests.
    void Line(int barRow, Channel channel, const Bar& bar, const Key& key, int octave, Instrument instrument,
              int volume, int delay = 0) {
        for (std::size_t i = 0; i < bar.size(); ++i) {
            const NoteEvent& e = bar[i];
            Note(barRow + e.Start + delay, channel, key.Note(e.Degree, octave), instrument, volume);
            const int end = e.Start + e.Length;
            // A key-off is needed only before a rest, since the next note on the channel ends the
            // previous one. A last note that reaches row 16 rings on into the next bar.
            const bool gapFollows = i + 1 == bar.size() ? end < 16 : bar[i + 1].Start > end;
            if (gapFollows) Off(barRow + end + delay, channel);
        }
    }
    int Rows() const { return pattern_.Rows; }
    XmPattern Take() { return std::move(pattern_); }

  private:
    XmCell& Cell(int row, Channel channel) {
        return pattern_.Cells[std::size_t(row) * Channels + std::size_t(channel)];
    }
    XmPattern pattern_;
};

// Chord voicings that move as little as possible from one chord to the next.
std::array<int, 3> Voice(const Key& key, int root, const std::array<int, 3>& previous) {
    std::array<int, 3> best{};
    // Tries three inversions in three octaves. The voices that wrap round past the fifth go up an
    // octave, so inversion 1 is third, fifth, root.
    int bestCost = 1 << 30;
    for (int inversion = 0; inversion < 3; ++inversion)
        for (int octave = -1; octave <= 1; ++octave) {
            std::array<int, 3> notes{};
            for (int v = 0; v < 3; ++v) {
                const int degree = root + 2 * ((v + inversion) % 3);
                notes[std::size_t(v)] = key.Note(degree, octave + ((v + inversion) >= 3 ? 1 : 0));
            }
            // Sorted so that the lowest voice is compared with the lowest, the middle with the
            // middle and the highest with the highest.
            std::sort(notes.begin(), notes.end());
            int cost = 0;
            for (int v = 0; v < 3; ++v)
                cost += std::abs(notes[std::size_t(v)] - previous[std::size_t(v)]);
            // Without this pull, a long chain of small moves could drift far up or down. The
            // integer division makes the first two semitones free. For D minor, from the starting
            // 46, 51, 55, the tonic chord comes out as 46, 51, 54 at a cost of 1.
            cost += std::abs(notes[1] - (key.Tonic + 2)) / 3; // stay near the middle of the register
            if (cost < bestCost) bestCost = cost, best = notes;
        }
    return best;
}

// Writes the patterns of one track in turn. Build uses the voicing and the melody left by the call
// before, so the sections have to be built in the intended order.
class Composer {
  public:
    Composer(const Style& style, Rng& rng) : style_(style), rng_(rng) {
        const int t = style.Tonality.Tonic;
        // A made-up chord around the tonic that gives Voice something to move from in the first
        // bar.
        voicing_ = {t - 5, t, t + 4};
    }

    XmPattern Build(Section section, const std::array<int, 4>& chords, int rows, bool fill) {
        PatternBuilder p(rows);
        const Key& key = style_.Tonality;
        MelodyWriter writer(rng_, 4, 13);
        // Composed even when the old tune is kept, because its last bar becomes the second ending.
        std::vector<Bar> melody = WritePhrase(writer, chords, rng_, 4, 13);
        // A section played again right away keeps its tune and changes only its last bar, as a
        // second ending: the repeat is what makes a melody stick.
        if (fill && section == previousSection_ && chords == previousChords_ && previousMelody_.size() == 4)
            melody = {previousMelody_[0], previousMelody_[1], previousMelody_[2], melody[3]};
        // Remembered whether or not fill is set, so a first verse or chorus can be picked up by
        // its repeat. The chorus over the bridge chords follows a breakdown, finds no match and
        // gets a tune of its own.
        previousSection_ = section, previousChords_ = chords, previousMelody_ = melody;
        for (int bar = 0; bar * 16 < rows; ++bar) {
            const int at = bar * 16;
            const int root = chords[std::size_t(bar % 4)];
            // True for the fourth bar, or for the one that reaches the end of the pattern; only
            // there may Drums play its fill.
            const bool lastBar = bar == 3 || (bar + 1) * 16 >= rows;
            Pads(p, at, root, section);
            if (section != Section::Intro && section != Section::Outro)
                BassLine(p, at, root, chords[std::size_t((bar + 1) % 4)], section);
            if (section == Section::Intro || section == Section::Chorus || section == Section::Breakdown)
                Bells(p, at, root, section == Section::Intro && bar < 2 ? 20 : 28);
            if (section == Section::Verse || section == Section::Chorus ||
                (section == Section::Breakdown && bar % 2 == 1)) {
                const int volume = section == Section::Breakdown ? 46 : 58;
                p.Line(at, ChLead, melody[std::size_t(bar % 4)], key, 0, Lead, volume);
                // The echo is the same line three rows later at two fifths of the volume: 58
                // becomes 23.
                p.Line(at, ChEcho, melody[std::size_t(bar % 4)], key, 0, Echo, volume * 2 / 5, 3);
            }
            Drums(p, at, section, bar, fill && lastBar);
        }
        if (section == Section::Outro) Ending(p, chords[0]);
        return p.Take();
    }

  private:
    void Pads(PatternBuilder& p, int at, int root, Section section) {
        // The chosen voicing is kept, so the next chord, in this pattern or the next, moves from
        // here.
        voicing_ = Voice(style_.Tonality, root, voicing_);
        const int volume = section == Section::Breakdown || section == Section::Intro ? 34 : 26;
        const Channel channels[] = {ChPad1, ChPad2, ChPad3};
        for (int v = 0; v < 3; ++v)
            p.Note(at, channels[v], voicing_[std::size_t(v)], Pad, volume);
    }

    // Writes one bar of bass two octaves below the melody's register. A key-off at row 16 falls on
    // the next bar, whose first note then replaces it.
    void BassLine(PatternBuilder& p, int at, int root, int nextRoot, Section section) {
        const Key& key = style_.Tonality;
        const int octave = -2;
        const int vol = section == Section::Breakdown ? 50 : 64;
        struct Step {
            int Start, Length, Degree, Octave;
        };
        std::vector<Step> steps;
        switch (style_.BassStyle) {
        case 0:
            steps = {{0, 3, root, 0}, {4, 2, root, 0},  {6, 2, root + 4, 0},
                     {8, 3, root, 0}, {12, 2, root, 1}, {14, 2, root + 4, 0}};
            break;
        case 1:
            steps = {{0, 4, root, 0},
                     {4, 4, root + 2, 0},
                     {8, 4, root + 4, 0},
                     {12, 4, nextRoot + (nextRoot > root ? -1 : 1), 0}};
            break;
        default:
            steps = {{0, 7, root, 0}, {8, 5, root + 4, 0}, {14, 2, root, 1}};
            break;
        }
        // A breakdown replaces the style's figure with a single held note.
        if (section == Section::Breakdown) steps = {{0, 12, root, 0}};
        for (const Step& s : steps) {
            p.Note(at + s.Start, ChBass, key.Note(s.Degree, octave + s.Octave), Bass, vol);
            p.Off(at + s.Start + s.Length, ChBass);
        }
    }

    // Runs up the chord to the octave and back down. The figure of six starts afresh in each bar,
    // so with eight notes the last two are root and third again. Every second note is a little
    // softer.
    void Bells(PatternBuilder& p, int at, int root, int volume) {
        const Key& key = style_.Tonality;
        const int tones[] = {root, root + 2, root + 4, root + 7, root + 4, root + 2};
        const int step = style_.BellStyle == 0 ? 2 : 4;
        for (int i = 0; i * step < 16; ++i) {
            const int degree = tones[std::size_t(i % 6)];
            p.Note(at + i * step, ChBell, key.Note(degree, 1), Bell, volume - (i % 2) * 4);
        }
    }

    void Drums(PatternBuilder& p, int at, Section section, int bar, bool fill) {
        if (section == Section::Outro) return;
        // Note 49 is the C at which a drum sounds as it was synthesised, so all the drum hits
        // below use it.
        const bool full = section == Section::Verse || section == Section::Chorus;
        if (section == Section::Intro) {
            // The intro has no drums for two bars, then hats on the off-beats at volume 22 and 24.
            if (bar >= 2)
                for (int r = 2; r < 16; r += 4)
                    p.Note(at + r, ChHat, 49, Hat, 18 + 2 * bar);
            return;
        }
        for (int r = 0; r < 16; r += 2) {
            // The hats between the beats are the louder ones, 30 against 22 in a verse.
            const int accent = r % 4 == 2 ? 8 : 0;
            p.Note(at + r, ChHat, 49, Hat, (section == Section::Chorus ? 30 : 22) + accent);
        }
        // Adds soft hats on rows 3, 7, 11 and 15, just before each beat.
        if (section == Section::Chorus && style_.Groove != 2)
            for (int r = 1; r < 16; r += 4)
                p.Note(at + r + 2, ChHat, 49, Hat, 14);
        // Only the breakdown gets here: a soft kick at the start of every other bar.
        if (!full) {
            if (bar % 2 == 0) p.Note(at, ChKick, 49, Kick, 46);
            return;
        }
        // Rows of the hits within a bar, indexed by Groove, which has to stay within 0 to 2.
        static const std::vector<int> kicks[] = {{0, 4, 8, 12}, {0, 7, 10}, {0, 10}};
        static const std::vector<int> snares[] = {{4, 12}, {4, 12}, {8}};
        const std::size_t g = std::size_t(style_.Groove);
        for (int r : kicks[g])
            p.Note(at + r, ChKick, 49, Kick, 62);
        for (int r : snares[g])
            p.Note(at + r, ChSnare, 49, Snare, 54);
        if (section == Section::Verse && bar % 2 == 1 && g == 1) p.Note(at + 14, ChKick, 49, Kick, 52);
        if (bar == 0 && section == Section::Chorus) p.Note(at, ChCrash, 49, Crash, 40);
        // Four snares growing from 34 to 55. They come last, so the first one replaces the regular
        // snare on row 12 where the groove has one.
        if (fill)
            for (int r = 12; r < 16; ++r)
                p.Note(at + r, ChSnare, 49, Snare, 34 + 7 * (r - 12));
    }

    // The last, shorter pattern: the tonic chord left to ring, the melody on the tonic, then key-offs.
    void Ending(PatternBuilder& p, int root) {
        const Key& key = style_.Tonality;
        p.Note(0, ChLead, key.Note(root + 7, 0), Lead, 52);
        p.Note(0, ChEcho, key.Note(root + 7, 0), Echo, 18);
        p.Note(0, ChBass, key.Note(root, -2), Bass, 56);
        p.Note(0, ChKick, 49, Kick, 40);
        const int last = p.Rows() - 1;
        for (Channel c : {ChLead, ChEcho, ChBass, ChPad1, ChPad2, ChPad3})
            p.Off(std::max(1, last - 6), c);
    }

    // A reference, so the style has to outlive the composer.
    const Style& style_;
    Rng& rng_;
    std::array<int, 3> voicing_;
    Section previousSection_ = Section::Intro;
    std::array<int, 4> previousChords_{};
    std::vector<Bar> previousMelody_;
};

// Chords are scale degrees, so 0, 5, 2, 6 in D minor are Dm, Bb, F and C. Bpm and Speed fix the
// length of a row, and ComposeTrack rejects a planned length that is no whole number of rows;
// change them only together with the plan.
Style StyleOf(int style) {
    const std::array<int, 7> minor{0, 2, 3, 5, 7, 8, 10};
    const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
    Style s;
    switch (style) {
    case 0: // warm and steady, D minor
        s.Tonality = {51, minor};
        s.Bpm = 126, s.Speed = 6;
        s.VerseChords = {0, 5, 2, 6}, s.ChorusChords = {3, 5, 6, 0}, s.BridgeChords = {5, 3, 0, 4};
        s.BassStyle = 0, s.Groove = 1, s.BellStyle = 0;
        s.Sound.Lead = {1, 0.3, 0.5, 0.12, 0.22, 0.05, 0.1};
        s.Sound.Pad = {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.1};
        s.Sound.Bass = {1, 0.45, 0.25, 0.12, 0.08};
        s.Sound.Bell = {1, 0.55, 0, 0.3, 0, 0.15, 0, 0.08};
        s.Sound.Bits8 = true, s.Sound.PadCycles = 128;
        s.Sound.DrumNotes = {12, 19, 24}, s.Sound.CrashSeconds = 1.1;
        break;
    case 1: // unhurried and bright, F major; 160 ms rows, four to the beat
        s.Tonality = {54, major};
        s.Bpm = 125, s.Speed = 8;
        s.VerseChords = {0, 5, 3, 4}, s.ChorusChords = {3, 4, 2, 5}, s.BridgeChords = {1, 4, 0, 0};
        s.BassStyle = 1, s.Groove = 2, s.BellStyle = 1;
        s.Sound.Lead = {1, 0.15, 0.3, 0.05, 0.1, 0.02};
        s.Sound.Pad = {1, 0.45, 0.3, 0.22, 0.16, 0.12, 0.09, 0.07, 0.05, 0.04};
        s.Sound.Bass = {1, 0.5, 0.2, 0.1};
        s.Sound.Bell = {1, 0.4, 0.1, 0.35, 0, 0.2, 0, 0.12};
        s.Sound.Bits8 = false, s.Sound.PadCycles = 192;
        s.Sound.DrumBits8 = false, s.Sound.DrumNotes = {17, 24, 29}, s.Sound.CrashSeconds = 1.8;
        break;
    default: // quick and driving, A minor
        s.Tonality = {46, minor};
        s.Bpm = 147, s.Speed = 6;
        s.VerseChords = {0, 6, 5, 6}, s.ChorusChords = {0, 3, 6, 2}, s.BridgeChords = {5, 6, 0, 0};
        s.BassStyle = 0, s.Groove = 0, s.BellStyle = 0;
        s.Sound.Lead = {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12};
        s.Sound.Pad = {1, 0.4, 0.3, 0.2, 0.14, 0.1};
        s.Sound.Bass = {1, 0.6, 0.35, 0.2, 0.1, 0.05};
        s.Sound.Bell = {1, 0.5, 0.2, 0.3, 0.1, 0.1};
        s.Sound.Bits8 = true, s.Sound.PadCycles = 64;
        s.Sound.DrumNotes = {12, 17, 24}, s.Sound.CrashSeconds = 0.5;
        break;
    }
    return s;
}

} // namespace

std::vector<std::uint8_t> ComposeTrack(const TrackPlan& plan) {
    Rng rng(plan.Seed);
    const Style style = StyleOf(plan.Style);

    XmModule module;
    module.Name = plan.Title;
    module.Channels = Channels;
    module.Speed = style.Speed;
    module.Bpm = style.Bpm;
    module.Instruments = MakeInstruments(style.Sound, rng);

    // A tick lasts 2500 / Bpm milliseconds and a row lasts Speed ticks: 8 at 125 gives 160 ms.
    const double rowMs = module.Speed * 2500.0 / module.Bpm;
    const double rowsExact = plan.LengthMs / rowMs;
    const int rows = int(std::lround(rowsExact));
    if (std::fabs(rowsExact - rows) > 1e-6)
        throw std::logic_error(plan.Title + ": length is no whole number of rows");
    int blocks = rows / 64;
    int outroRows = rows % 64;
    // The outro thus has 32 to 95 rows. 1000 rows make 15 blocks and an outro of 40; 970 would
    // leave only 10, so they make 14 blocks and an outro of 74.
    if (outroRows < 32) --blocks, outroRows += 64; // an ending long enough to ring out

    Composer composer(style, rng);
    // Builds a pattern and returns its index for the order list. Each call draws random numbers
    // and updates the composer's memory, so moving a call changes the music after it.
    const auto add = [&](Section s, const std::array<int, 4>& chords, int patternRows, bool fill) {
        module.Patterns.push_back(composer.Build(s, chords, patternRows, fill));
        return std::uint8_t(module.Patterns.size() - 1);
    };
    const std::uint8_t intro = add(Section::Intro, style.VerseChords, 64, false);
    // Several takes of every section, so that each repeat of the form differs a little.
    std::vector<std::uint8_t> form;
    const int takes = plan.Style == 1 ? 3 : 2; // the long track gets more variety
    for (int take = 0; take < takes; ++take) {
        const std::uint8_t verse1 = add(Section::Verse, style.VerseChords, 64, false);
        const std::uint8_t verse2 = add(Section::Verse, style.VerseChords, 64, true);
        const std::uint8_t chorus1 = add(Section::Chorus, style.ChorusChords, 64, false);
        const std::uint8_t chorus2 = add(Section::Chorus, style.ChorusChords, 64, true);
        const std::uint8_t bridge = add(Section::Breakdown, style.BridgeChords, 64, false);
        const std::uint8_t bridgeChorus = add(Section::Chorus, style.BridgeChords, 64, true);
        // The second chorus is listed twice, so a take plays seven blocks from six patterns.
        form.insert(form.end(), {verse1, verse2, chorus1, chorus2, bridge, bridgeChorus, chorus2});
    }
    module.Orders.push_back(intro);
    // The intro is already in the list and counts as the first block. The form starts again if the
    // track is longer than all the takes, and it may be cut off anywhere to leave room for the
    // outro.
    for (int i = 0; int(module.Orders.size()) < blocks; ++i)
        module.Orders.push_back(form[std::size_t(i) % form.size()]);
    module.Orders.push_back(add(Section::Outro, {0, 0, 0, 0}, outroRows, false));

    // Also catches a plan too short to hold both the intro and an outro.
    if (std::fabs(module.LengthMs() - plan.LengthMs) > 0.5)
        throw std::logic_error(plan.Title + ": wrong length");
    // A first encoding measures the size without padding. The second one, with the difference
    // added, has to match the plan to the byte.
    std::vector<std::uint8_t> bytes = EncodeXm(module);
    if (bytes.size() > std::size_t(plan.FileSize))
        throw std::runtime_error(plan.Title + ": " + std::to_string(bytes.size()) + " bytes, more than " +
                                 std::to_string(plan.FileSize));
    // The exact size marks the file as the one whose length the game knows: the rest is silence
    // stored after the bell's loop, where playing never reaches.
    module.Instruments[Bell - 1].Sample.Padding = std::size_t(plan.FileSize) - bytes.size();
    bytes = EncodeXm(module);
    if (bytes.size() != std::size_t(plan.FileSize)) throw std::logic_error(plan.Title + ": size");
    return bytes;
}

} // namespace soundgen

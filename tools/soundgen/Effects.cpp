/*
 * Synthesises the sound effects sample by sample from sines, filtered noise and decaying
 * envelopes, and returns each as a buffer of floats at EffectRate. All randomness comes from the
 * caller's generator, whose state moves on with every draw, so a sound depends on the seed and on
 * what was drawn before it. One-shot sounds are normalised and then faded at both ends. The rumble
 * and the saw are loops: they get no end fades, which would be heard as a dip at each wrap, and
 * their parts are built to meet at the seam instead.
 */
#include "Effects.h"

namespace soundgen {

namespace {

constexpr double Rate = EffectRate;

// Rounds to the nearest sample. The time must not be negative, as the result is unsigned.
std::size_t Samples(double seconds) {
    return std::size_t(std::lround(seconds * Rate));
}
double TimeOf(std::size_t i) {
    return double(i) / Rate;
}

// Band-passed noise bursts scattered over a window, thinning out: splinters and debris.
void AddCrackles(Signal& s, Rng& rng, int count, double from, double to, double level, double lowHz,
                 double highHz) {
    // Mixes into what the buffer already holds. The window must have a length above zero, because
    // the amplitude divides by it.
    for (int c = 0; c < count; ++c) {
        const double u = rng.Uniform();
        // Squaring pulls the starts forward: a draw of 0.5 lands a quarter of the way into the
        // window.
        const double start = from + (to - from) * u * u; // denser near the start
        const double frequency = lowHz + (highHz - lowHz) * rng.Uniform();
        const double amplitude =
            level * (0.4 + 0.6 * rng.Uniform()) * (1.0 - 0.7 * (start - from) / (to - from));
        const double length = 0.002 + 0.006 * rng.Uniform();
        // Every crackle gets a fresh filter, so no ringing carries over from the one before.
        Biquad band(Biquad::Kind::BandPass, frequency, 2.5, Rate);
        const std::size_t begin = Samples(start);
        // Four time constants are enough, as the envelope is then below 2%. The end is clamped to
        // the buffer, so a late crackle is cut short rather than written past it.
        for (std::size_t i = begin; i < std::min(s.size(), begin + Samples(length * 4)); ++i) {
            const double t = TimeOf(i - begin);
            s[i] += float(band.Process(float(rng.Bipolar())) * amplitude * Envelope(t, 0.0003, length));
        }
    }
}

// The body of an explosion: a falling sub-bass thump, a noise blast whose brightness dies away,
// a crack at the very start and a rumbling tail.
Signal Blast(Rng& rng, double seconds, double subHz, double brightness, double tail) {
    Signal s(Samples(seconds));
    double phase = 0;
    OnePoleLowPass blastTone1, blastTone2, rumbleTone, wobble;
    Biquad crackTone(Biquad::Kind::HighPass, 1800, 0.7, Rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // The phase is summed step by step because the pitch changes; this keeps the wave
        // continuous. The thump starts at 3.2 times subHz and sinks towards it, for example from
        // about 134 Hz to 42 Hz.
        phase += TwoPi * (subHz + 2.2 * subHz * std::exp(-t / 0.07)) / Rate;
        const double sub = std::sin(phase) * Envelope(t, 0.003, 0.28 * tail);
        // With a brightness of 5200 the cutoff starts at 5380 Hz and is down to about 2090 Hz
        // after 0.07 seconds, so the blast turns dull quickly.
        const double cutoff = 180 + brightness * std::exp(-t / 0.07);
        const float noise = float(rng.Bipolar());
        // Two one-pole filters in series cut the highs more steeply than one. A fast envelope
        // shapes the hit and a slower one, stretched by tail, the roar after it.
        const double blast = blastTone2.Process(blastTone1.Process(noise, cutoff, Rate), cutoff, Rate) *
                             (0.9 * Envelope(t, 0.002, 0.12) + 0.45 * Envelope(t, 0.01, 0.55 * tail));
        // Noise filtered down to 6 Hz is very weak, hence the factor of 30. It makes the rumble's
        // level waver irregularly.
        const double shake = 0.6 + 0.4 * wobble.Process(float(rng.Bipolar()), 6, Rate) * 30;
        const double rumble =
            rumbleTone.Process(noise, 90, Rate) * 5.0 * Envelope(t, 0.05, 0.7 * tail) * shake;
        const double crack = crackTone.Process(noise) * Envelope(t, 0.0005, 0.01);
        // The sum may exceed 1; callers clip and normalise it.
        s[i] = float(0.9 * sub + 2.2 * blast + 0.8 * rumble + 0.5 * crack);
    }
    return s;
}

} // namespace

Signal LandingBump(Rng& rng) {
    Signal s(Samples(0.18));
    double phase = 0;
    OnePoleLowPass clickTone;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        // Falls from 182 Hz towards 62 Hz within a few hundredths of a second, which is heard as a
        // thud rather than a note.
        phase += TwoPi * (62 + 120 * std::exp(-t / 0.022)) / Rate;
        const double body = std::sin(phase) * Envelope(t, 0.0015, 0.045);
        const double click = clickTone.Process(float(rng.Bipolar()), 2200, Rate) * Envelope(t, 0.0005, 0.004);
        const double tap = std::sin(TwoPi * 870 * t) * Envelope(t, 0.0008, 0.011);
        s[i] = float(body + 1.2 * click + 0.12 * tap);
    }
    Normalise(s, 0.9f);
    // Comes after Normalise and can only lower samples, so the peak stays within 0.9. The fade-in
    // is just 8 samples, to keep the attack.
    FadeEnds(s, 8, Samples(0.02));
    return s;
}

Signal WoodenCrack(Rng& rng) {
    Signal s(Samples(0.42));
    struct Mode {
        double Hz, Tau, Level;
    };
    // The higher a mode, the quieter it is and the sooner it dies, so the ring darkens as it
    // fades.
    const Mode modes[] = {{392, 0.055, 0.5}, {1046, 0.032, 0.4}, {1733, 0.019, 0.26}, {2960, 0.011, 0.16}};
    const double strikes[] = {0.0, 0.022 + 0.012 * rng.Uniform()}; // the split, then its echo in the grain
    Biquad snap(Biquad::Kind::HighPass, 900, 0.7, Rate);
    Biquad grain(Biquad::Kind::BandPass, 620, 1.2, Rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        const float noise = float(rng.Bipolar());
        double v = snap.Process(noise) * Envelope(t, 0.0002, 0.0035) * 0.9;
        v += grain.Process(noise) * Envelope(t, 0.001, 0.05) * 0.5;
        for (std::size_t k = 0; k < std::size(strikes); ++k) {
            const double ts = t - strikes[k];
            // Envelope returns 0 before the strike anyway; this only saves the work.
            if (ts < 0) continue;
            // The second strike comes 22 to 34 ms after the first, at 55% of the level and with
            // its modes 6% higher, so 392 Hz becomes about 416 Hz.
            const double scale = k == 0 ? 1.0 : 0.55;
            for (const Mode& m : modes)
                v += scale * m.Level * std::sin(TwoPi * m.Hz * (k == 0 ? 1.0 : 1.06) * ts) *
                     Envelope(ts, 0.0004, m.Tau);
        }
        s[i] = float(v);
    }
    AddCrackles(s, rng, 16, 0.01, 0.26, 0.45, 1400, 4200);
    // Bringing the peak to 1 first gives the clipper a known input level. SoftClip leaves 1 at 1
    // but lifts 0.5 to about 0.76. The second Normalise then sets the final peak.
    Normalise(s, 1.0f);
    for (float& v : s)
        v = SoftClip(v, 1.8f); // denser, so the burst carries over the music
    Normalise(s, 0.9f);
    FadeEnds(s, 4, Samples(0.03));
    return s;
}

Signal BombBlast(Rng& rng) {
    Signal s = Blast(rng, 1.7, 42, 5200, 1.0);
    // Clips the raw blast without normalising it first, so a change of level inside Blast also
    // changes how hard this distorts.
    for (float& v : s)
        v = SoftClip(v, 1.4f);
    Normalise(s, 0.95f);
    FadeEnds(s, 4, Samples(0.15));
    return s;
}

Signal FinaleBlast(Rng& rng) {
    Signal s = Blast(rng, 2.8, 34, 4200, 1.6);
    // The same generator continues, so the echo has noise of its own instead of repeating the
    // first blast. It also has a higher thump and a shorter tail.
    const Signal echo = Blast(rng, 2.8, 48, 3000, 1.0);
    const std::size_t delay = Samples(0.19);
    // Shifts the echo by 0.19 seconds. Its last 0.19 seconds fall outside the buffer and are
    // dropped.
    for (std::size_t i = delay; i < s.size(); ++i)
        s[i] += 0.55f * echo[i - delay];
    // Added before the clipping, so debris and blast are squeezed together.
    AddCrackles(s, rng, 60, 0.25, 2.1, 0.35, 900, 3800);
    for (float& v : s)
        v = SoftClip(v, 1.6f);
    Normalise(s, 0.8f); // headroom for the encoder's ripple
    FadeEnds(s, 4, Samples(0.3));
    return s;
}

Signal Glow(Rng& rng) {
    Signal s(Samples(1.3));
    const double chord[] = {880.0, 1108.73, 1318.51, 1760.0, 2217.46};
    double detune[std::size(chord)];
    // Each chord note gets a twin 2 to 5 Hz higher, and the pair beats at that rate, giving a slow
    // shimmer.
    for (double& d : detune)
        d = 2.0 + 3.0 * rng.Uniform();
    Biquad air(Biquad::Kind::HighPass, 6500, 0.7, Rate);
    OnePoleLowPass sparkleGate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        const double glide = 1.0 + 0.025 * (1.0 - std::exp(-t / 0.35));
        double v = 0;
        for (std::size_t k = 0; k < std::size(chord); ++k) {
            const double level = 1.0 / (1.0 + 0.6 * double(k));
            const double f = chord[k] * glide;
            // The phase offset grows with k, so the pairs do not all swell at the same moment.
            v += level * (std::sin(TwoPi * f * t) + std::sin(TwoPi * (f + detune[k]) * t + 1.3 * double(k)));
        }
        const double tremolo = 1.0 + 0.3 * std::sin(TwoPi * 11 * t);
        // About one sample in 500 fires a pulse, which the 30 Hz filter smears into a short
        // decaying bump. The filter flattens it strongly, hence the input of 40; the min below
        // caps overlapping bumps.
        const double gate = sparkleGate.Process(rng.Chance(0.002) ? 40.0f : 0.0f, 30, Rate);
        const double sparkle =
            air.Process(float(rng.Bipolar())) * std::min(1.0, gate) * Envelope(t, 0.01, 0.3);
        s[i] = float(v * tremolo * Envelope(t, 0.06, 0.42) * 0.25 + 0.5 * sparkle);
    }
    Normalise(s, 0.85f);
    FadeEnds(s, Samples(0.004), Samples(0.1));
    return s;
}

Signal RisingRumble(Rng& rng) {
    const double loopSeconds = 3.0;
    const std::size_t loop = Samples(loopSeconds);
    const std::size_t tail = Samples(0.3);
    constexpr int partials = 6;
    constexpr double lowestHz = 30;

    // Octave-spaced partials that each rise one octave per loop under a fixed bell over pitch:
    // at the loop's end every partial stands where the next one up began, so the rise never ends.
    // Starting phases chain the partials so that the hand-over is exact.
    double phase[partials];
    phase[0] = 0;
    // Adds the phase the partial below gains over one loop, the integral of its doubling pitch, to
    // that partial's start. Partial k thus begins exactly where partial k - 1 ends. The fmod only
    // keeps the numbers small.
    for (int k = 1; k < partials; ++k)
        phase[k] = std::fmod(
            phase[k - 1] + TwoPi * lowestHz * std::pow(2.0, k - 1) * loopSeconds / std::log(2.0), TwoPi);
    Signal shepard(loop);
    for (std::size_t i = 0; i < loop; ++i) {
        const double u = double(i) / double(loop);
        double v = 0;
        for (int k = 0; k < partials; ++k) {
            const double position = double(k) + u;
            // The weight is 0 at positions 0 and 6 and full at 3, so the lowest partial enters and
            // the highest leaves in silence.
            const double weight = 0.5 - 0.5 * std::cos(TwoPi * position / partials);
            // The closed-form integral of a pitch that doubles over the loop. Partial 0 goes from
            // 30 to 60 Hz and partial 5 from 960 to 1920 Hz. If the pitch law changes, the
            // starting phases above must change with it.
            const double p = phase[k] + TwoPi * lowestHz * std::pow(2.0, k) * loopSeconds *
                                            (std::pow(2.0, u) - 1.0) / std::log(2.0);
            v += weight * (std::sin(p) + 0.35 * std::sin(2.0 * p));
        }
        shepard[i] = float(v);
    }

    // Grinding blocks: low noise pulsing a whole number of times per loop.
    Signal grind(loop + tail);
    OnePoleLowPass low1, low2;
    Biquad scrape(Biquad::Kind::BandPass, 700, 1.5, Rate);
    for (std::size_t i = 0; i < grind.size(); ++i) {
        const double t = TimeOf(i);
        const float noise = float(rng.Bipolar());
        // 8 Hz makes 24 whole pulses in 3 seconds, so the tail pulses in step with the start it is
        // blended into.
        const double pulse = 0.65 + 0.35 * std::sin(TwoPi * 8.0 * t);
        grind[i] = float(
            (low2.Process(low1.Process(noise, 160, Rate), 160, Rate) * 6.0 + scrape.Process(noise) * 0.35) *
            pulse);
    }
    const Signal grindLoop = MakeSeamlessLoop(grind, loop);

    Signal s(loop);
    // SoftClip looks at one sample at a time and has no memory, so it cannot disturb the seam.
    for (std::size_t i = 0; i < loop; ++i)
        s[i] = SoftClip(0.22f * shepard[i] + 1.0f * grindLoop[i], 1.3f);
    Normalise(s, 0.85f);
    return s;
}

Signal BuzzingSaw(Rng& rng) {
    const std::size_t loop = Samples(1.0);
    const std::size_t tail = Samples(0.2);
    const double baseHz = 110; // whole cycles per loop, as are the vibrato and the teeth below
    Signal tone(loop);
    for (std::size_t i = 0; i < loop; ++i) {
        const double t = TimeOf(i);
        // The cosine term is the integral of a 5 Hz vibrato that moves the pitch by 1.2%, or 1.32
        // Hz, either way.
        const double phase = TwoPi * baseHz * t - baseHz * 0.012 * std::cos(TwoPi * 5.0 * t) / 5.0;
        double v = 0;
        // Harmonics at 1/n build a sawtooth. The sum stops below 16 kHz, at harmonic 145 (15950
        // Hz), instead of running on into ever higher frequencies.
        for (int n = 1; n * baseHz < 16000; ++n)
            v += std::sin(double(n) * phase) / double(n);
        const double teeth = 0.75 + 0.25 * std::sin(TwoPi * 40.0 * t);
        tone[i] = float(v * teeth);
    }
    Signal whine(loop + tail);
    Biquad band(Biquad::Kind::BandPass, 3100, 4.0, Rate);
    for (std::size_t i = 0; i < whine.size(); ++i) {
        const double t = TimeOf(i);
        // Uses the same 40 Hz as the teeth of the tone, so both parts pulse together.
        whine[i] = float(band.Process(float(rng.Bipolar())) * (0.6 + 0.4 * std::sin(TwoPi * 40.0 * t)));
    }
    const Signal whineLoop = MakeSeamlessLoop(whine, loop);
    Signal s(loop);
    for (std::size_t i = 0; i < loop; ++i)
        s[i] = SoftClip(0.35f * tone[i] + 1.4f * whineLoop[i], 1.8f);
    // Takes the edge off the clipped buzz. The filter runs over the loop twice and keeps the second
    // pass, whose start follows on from the end, so the loop stays seamless.
    Biquad soften(Biquad::Kind::LowPass, 6500, 0.7, Rate);
    // The first pass discards its output and only fills the filter's memory with the end of the
    // loop.
    for (float v : s)
        soften.Process(v);
    for (float& v : s)
        v = soften.Process(v);
    // Done last, since the filter changes the peak.
    Normalise(s, 0.85f);
    return s;
}

} // namespace soundgen

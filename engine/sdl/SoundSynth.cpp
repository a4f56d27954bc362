/*
 * Turns a sound name into samples: Render picks one recipe function, which starts from a silent
 * Track, layers notes and noise onto it and hands back its buffer. Every layer is summed in
 * through Add, so the order of layers does not shape the result beyond rounding. Recipes give
 * times in seconds and pitches in hertz or note numbers, and the Track converts them with its
 * rate. Layer amplitudes matter only relative to each other, because Normalize sets the final
 * level; the one-shot sounds then fade out, while the music wraps around instead.
 */
#include "engine/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace engine::sdl {

namespace {

constexpr double kTau = 6.283185307179586;

// Equal temperament: note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A buffer of mono samples with the building blocks the sounds are made of.
class Track {
public:
    Track(int rate, double seconds, bool wrap = false)
        : rate(rate), samples(static_cast<std::size_t>(seconds * rate), 0.0f), _wrap(wrap) {}

    int rate;
    std::vector<float> samples;

    // Samples past the end are dropped, or with wrap folded back to the start. Notes may therefore
    // ring longer than the track without a bounds check of their own.
    void Add(std::size_t i, double v) {
        if (i < samples.size()) samples[i] += static_cast<float>(v);
        else if (_wrap && !samples.empty()) samples[i % samples.size()] += static_cast<float>(v);
    }

    // A note: harmonics with their own weights, a short attack and an exponential decay.
    // Without vibrato the harmonics are oscillators turned by a fixed angle each sample and
    // the decay a fixed factor, which is what makes the whole library cheap to synthesise.
    void Tone(double start, double freq, double amp, double decay, std::initializer_list<double> harmonics,
              double attack = 0.004, double length = -1, double vibrato = 0) {
        // By default a note lasts six decay times, when the envelope is down to e^-6, about 0.25
        // percent.
        if (length < 0) length = decay * 6.0;
        std::size_t first = static_cast<std::size_t>(start * rate);
        std::size_t n = static_cast<std::size_t>(length * rate);
        // The last stretch ramps to zero so that a cut note does not click: 50 ms at most, less
        // for short notes. A length of 0.036 s gets 0.0108 s.
        double release = std::min(0.05, length * 0.3);
        if (vibrato != 0) {
            for (std::size_t k = 0; k < n; ++k) {
                double t = static_cast<double>(k) / rate;
                double env = std::min(1.0, t / attack) * std::exp(-t / decay);
                if (t > length - release) env *= std::max(0.0, (length - t) / release);
                double f = freq * (1.0 + vibrato * std::sin(kTau * 5.2 * t));
                double v = 0;
                int h = 1;
                for (double w : harmonics) {
                    // Harmonics near or above half the sample rate would fold back as false tones,
                    // so they are left out from 45 percent of it. `h` still advances, so each
                    // weight keeps its place: {1.0, 0.0, 0.14} sounds harmonics 1 and 3.
                    if (w != 0 && f * h < rate * 0.45) v += w * std::sin(kTau * f * h * t);
                    ++h;
                }
                Add(first + k, amp * env * v);
            }
            return;
        }
        struct Osc {
            double weight, s, c, sinStep, cosStep;
        };
        Osc oscs[8];
        int count = 0, h = 1;
        for (double w : harmonics) {
            // Same limit as in the vibrato branch; the count check also keeps the writes inside
            // `oscs`.
            if (w != 0 && freq * h < rate * 0.45 && count < 8) {
                double step = kTau * freq * h / rate;
                oscs[count++] = {w, 0.0, 1.0, std::sin(step), std::cos(step)};
            }
            ++h;
        }
        // Multiplying by this once a sample equals exp(-t / decay): after decay * rate samples the
        // level is 1/e.
        const double fall = std::exp(-1.0 / (decay * rate));
        double decayEnv = 1.0;
        for (std::size_t k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / rate;
            double env = std::min(1.0, t / attack) * decayEnv;
            if (t > length - release) env *= std::max(0.0, (length - t) / release);
            double v = 0;
            for (int i = 0; i < count; ++i) {
                Osc& o = oscs[i];
                v += o.weight * o.s;
                // Turns the (sin, cos) pair by one step with the angle-sum formulas. The new sine
                // waits in `s2` because the cosine line still needs the old one.
                double s2 = o.s * o.cosStep + o.c * o.sinStep;
                o.c = o.c * o.cosStep - o.s * o.sinStep;
                o.s = s2;
            }
            Add(first + k, amp * env * v);
            decayEnv *= fall;
        }
    }

    // A bell: inharmonic partials that die away faster the higher they are.
    void Bell(double start, double freq, double amp, double decay) {
        const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.43};
        const double weights[] = {1.0, 0.45, 0.3, 0.14, 0.08};
        for (int p = 0; p < 5; ++p) {
            if (freq * ratios[p] > rate * 0.45) continue;
            // Decay shrinks with the partial's number: for 0.35 s the first keeps 0.35 and the
            // fifth gets 0.35 / 3.8, about 0.09 s. As length is left to its default, the higher
            // partials also end sooner.
            Tone(start, freq * ratios[p], amp * weights[p], decay / (1.0 + p * 0.7), {1.0}, 0.002);
        }
    }

    // A held pad note: two slightly detuned sines with a slow swell in and out.
    void Pad(double start, double freq, double amp, double length, double attack, double release) {
        std::size_t first = static_cast<std::size_t>(start * rate);
        // `length` is where the fall begins, not where the note ends; the tail adds `release`
        // seconds.
        std::size_t n = static_cast<std::size_t>((length + release) * rate);
        // Three oscillators: the detuned pair (the second starting at phase 1.3) and the octave.
        const double steps[3] = {kTau * freq * 0.9985 / rate, kTau * freq * 1.0015 / rate, kTau * freq * 2.0 / rate};
        // The pair lies 0.3 percent apart, so it drifts in and out of step: at 261.6 Hz about 0.8
        // times a second, heard as a slow beating.
        const double phases[3] = {0.0, 1.3, 0.0};
        const double weights[3] = {1.0, 1.0, 0.18};
        double os[3], oc[3], ss[3], cs[3];
        for (int i = 0; i < 3; ++i) {
            os[i] = std::sin(phases[i]);
            oc[i] = std::cos(phases[i]);
            ss[i] = std::sin(steps[i]);
            cs[i] = std::cos(steps[i]);
        }
        // The tail's time constant is 0.35 of the release, so a release of 0.9 s falls to 1/e in
        // 0.315 s.
        const double fall = std::exp(-1.0 / (release * 0.35 * rate));
        double tail = 1.0;
        for (std::size_t k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / rate;
            double env = std::min(1.0, t / attack);
            if (t > length) {
                env *= tail;
                tail *= fall;
            }
            double v = 0;
            for (int i = 0; i < 3; ++i) {
                v += weights[i] * os[i];
                double s2 = os[i] * cs[i] + oc[i] * ss[i];
                oc[i] = oc[i] * cs[i] - os[i] * ss[i];
                os[i] = s2;
            }
            Add(first + k, amp * env * v * 0.5);
        }
    }

    // Noise through a band-pass whose centre follows `centre(t)`, shaped by `env(t)`.
    template <class Centre, class Env>
    void Noise(double start, double length, double amp, double q, Centre centre, Env env) {
        std::size_t first = static_cast<std::size_t>(start * rate);
        std::size_t n = static_cast<std::size_t>(length * rate);
        double low = 0, band = 0;
        for (std::size_t k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / rate;
            // Filter coefficient 2 sin(pi * centre / rate). This filter form turns unstable as the
            // coefficient grows, so the centre is capped at a fifth of the rate: at 22050 Hz, a
            // centre of 7000 is held to 4410 and the coefficient to about 1.18.
            double f = 2.0 * std::sin(kTau * 0.5 * std::min(centre(t), rate * 0.2) / rate);
            double input = NextNoise();
            // State-variable filter.
            low += f * band;
            // 1 / q is the damping: a larger q gives a narrower, more ringing band. The order
            // matters, as `high` uses the new `low` but the old `band`.
            double high = input - low - band / q;
            band += f * high;
            Add(first + k, amp * env(t) * band);
        }
    }

    // Scales the track so that its loudest sample lands on `peak`. A silent track is left alone,
    // which avoids dividing by zero.
    void Normalize(double peak) {
        float m = 0;
        for (float s : samples) m = std::max(m, std::fabs(s));
        if (m <= 0) return;
        float k = static_cast<float>(peak / m);
        for (float& s : samples) s *= k;
    }

    // Fades the last few milliseconds so no sound ends with a click.
    void FadeOut(double seconds) {
        // Counts back from the end: k = 0 is the last sample and becomes exactly zero. A fade
        // longer than the track is cut to the track's size.
        std::size_t n = std::min(samples.size(), static_cast<std::size_t>(seconds * rate));
        for (std::size_t k = 0; k < n; ++k)
            samples[samples.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
    }

private:
    // Xorshift generator. The top 53 bits, as many as a double holds exactly, become a value from
    // -1 up to but not including 1.
    double NextNoise() {
        _noise ^= _noise << 13;
        _noise ^= _noise >> 7;
        _noise ^= _noise << 17;
        return static_cast<double>(_noise >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }
    bool _wrap;
    // Must not be zero, or the xorshift would give zero forever. Each Track starts here, so a
    // recipe renders the same noise every time.
    std::uint64_t _noise = 0x9E3779B97F4A7C15ull;
};

std::vector<float> Click(int rate) {
    Track t(rate, 0.08);
    // A soft wooden tick: a quick pitch drop and a very short body.
    std::size_t n = t.samples.size();
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double s = static_cast<double>(k) / rate;
        double f = 900 + 700 * std::exp(-s / 0.006);
        // Phase is summed step by step so the wave stays continuous while the pitch falls from
        // 1600 Hz towards 900; after 6 ms it is near 1158.
        phase += kTau * f / rate;
        t.Add(k, std::min(1.0, s / 0.0015) * std::exp(-s / 0.012) * std::sin(phase));
    }
    t.Tone(0, 2400, 0.18, 0.006, {1.0}, 0.001);
    t.Normalize(0.55);
    t.FadeOut(0.01);
    return t.samples;
}

std::vector<float> Victory(int rate) {
    Track t(rate, 1.9);
    const double bright[] = {1.0, 0.5, 0.22, 0.12, 0.05};
    // An initializer_list cannot be built from an array, so the weights are spelled out one by
    // one.
    auto note = [&](double at, double midi, double amp, double decay) {
        t.Tone(at, Midi(midi), amp, decay, {bright[0], bright[1], bright[2], bright[3], bright[4]});
    };
    const double arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) note(0.1 * i, arp[i], 0.5, 0.22);
    for (double m : {72.0, 76.0, 79.0, 84.0}) t.Tone(0.44, Midi(m), 0.28, 0.55, {1.0, 0.35, 0.12}, 0.02, 1.4);
    t.Tone(0.44, Midi(48), 0.3, 0.5, {1.0, 0.3}, 0.01, 1.3);
    t.Bell(0.44, Midi(96), 0.16, 0.45);
    t.Bell(0.56, Midi(100), 0.1, 0.4);
    t.Normalize(0.8);
    // The bell at 0.44 s would ring for 2.7 s, past the track's 1.9; Add drops the rest and this
    // fade softens the cut.
    t.FadeOut(0.05);
    return t.samples;
}

std::vector<float> Defeat(int rate) {
    Track t(rate, 2.3);
    // Falling through A minor, soft and hollow (odd harmonics), then the minor chord low.
    const double phrase[] = {76, 72, 71, 69};
    // Notes start every 0.3 s but last 0.5, so each overlaps the next by 0.2 s.
    for (int i = 0; i < 4; ++i)
        t.Tone(0.3 * i, Midi(phrase[i]), 0.45, 0.32, {1.0, 0.0, 0.14, 0.0, 0.05}, 0.012, 0.5, 0.004);
    for (double m : {57.0, 60.0, 64.0}) t.Tone(1.2, Midi(m), 0.3, 0.6, {1.0, 0.0, 0.12}, 0.05, 1.05, 0.003);
    t.Tone(1.2, Midi(45), 0.3, 0.6, {1.0, 0.25}, 0.03, 1.05);
    t.Normalize(0.65);
    t.FadeOut(0.08);
    return t.samples;
}

std::vector<float> Reward(int rate) {
    Track t(rate, 0.9);
    // Two coins: each a quick pair of bell tones, the second quieter.
    t.Bell(0.0, Midi(83), 0.5, 0.18);
    t.Bell(0.07, Midi(88), 0.6, 0.35);
    t.Bell(0.2, Midi(83), 0.3, 0.15);
    t.Bell(0.27, Midi(88), 0.35, 0.3);
    t.Normalize(0.7);
    t.FadeOut(0.05);
    return t.samples;
}

std::vector<float> SwordHit(int rate) {
    Track t(rate, 0.5);
    // The ring of struck steel (inharmonic partials), the scrape of the hit, a dull thump.
    const double partials[] = {1870, 2960, 4170, 5630, 7210};
    const double decays[] = {0.22, 0.16, 0.12, 0.08, 0.05};
    // Tone drops a partial above its frequency limit, so the highest, 7210 Hz, sounds only at
    // rates over about 16 kHz.
    for (int i = 0; i < 5; ++i) t.Tone(0, partials[i], 0.3 / (1 + i * 0.4), decays[i], {1.0}, 0.001);
    t.Noise(
        0, 0.12, 1.6, 1.2, [](double) { return 5200.0; },
        [](double s) { return std::min(1.0, s / 0.0015) * std::exp(-s / 0.018); });
    t.Tone(0, 170, 0.35, 0.035, {1.0, 0.4}, 0.001);
    t.Normalize(0.7);
    t.FadeOut(0.05);
    return t.samples;
}

std::vector<float> BuyUpgrade(int rate) {
    Track t(rate, 1.0);
    // A rising sweep with sparkles climbing a pentatonic scale over it.
    std::size_t n = static_cast<std::size_t>(0.45 * rate);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double s = static_cast<double>(k) / rate;
        // The glide is exponential, so pitch rises evenly to the ear: halfway, at 0.225 s, it is
        // about 967 Hz, not the linear middle of 1160.
        double f = 520 * std::pow(1800.0 / 520.0, s / 0.45);
        phase += kTau * f / rate;
        // Half a sine: zero at both ends of the 0.45 s, so the sweep starts and stops without a
        // click.
        double env = std::sin(kTau * 0.5 * s / 0.45);
        t.Add(k, 0.25 * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    const double sparkle[] = {84, 86, 88, 91, 93, 96, 98, 100};
    // The last of the eight starts at 0.425 s, just before the sweep ends; the closing bell
    // follows at 0.5.
    for (int i = 0; i < 8; ++i) t.Bell(0.04 + 0.055 * i, Midi(sparkle[i]), 0.22, 0.16);
    t.Bell(0.5, Midi(103), 0.25, 0.35);
    t.Normalize(0.65);
    t.FadeOut(0.05);
    return t.samples;
}

// The filter's centre climbs from 350 to 1450 Hz at 0.225 s and is back at 0.45; the level reaches
// zero at 0.48. The min calls hold both there, since a sine run past its half turn would go
// negative and, squared, swell again.
std::vector<float> Sending(int rate) {
    Track t(rate, 0.5);
    // A soft whoosh: filtered noise sweeping up and back down, swelling and fading.
    t.Noise(
        0, 0.5, 1.0, 1.6, [](double s) { return 350 + 1100 * std::sin(kTau * 0.5 * std::min(s / 0.45, 1.0)); },
        [](double s) { return std::pow(std::sin(kTau * 0.5 * std::min(s / 0.48, 1.0)), 2.0); });
    t.Normalize(0.45);
    t.FadeOut(0.03);
    return t.samples;
}

std::vector<float> Freezing(int rate) {
    Track t(rate, 1.5);
    // Icy shimmer: high partials trembling at different rates, a glassy hiss, a falling glint.
    const double notes[] = {96, 100, 103, 107, 110};
    for (int i = 0; i < 5; ++i) {
        double f = Midi(notes[i]);
        double start = 0.04 * i;
        std::size_t first = static_cast<std::size_t>(start * rate);
        std::size_t n = static_cast<std::size_t>(1.2 * rate);
        double trem = 6.5 + 1.7 * i;
        for (std::size_t k = 0; k < n; ++k) {
            double s = static_cast<double>(k) / rate;
            // The tremolo moves each partial between 0.3 and 1.0 of its level, at 6.5 Hz for the
            // first up to 13.3 for the fifth.
            double env = std::min(1.0, s / 0.03) * std::exp(-s / 0.4) * (0.65 + 0.35 * std::sin(kTau * trem * s));
            t.Add(first + k, 0.12 * env * std::sin(kTau * f * s + i));
        }
    }
    t.Noise(
        0, 0.9, 0.5, 3.0, [](double) { return 7000.0; },
        [](double s) { return std::min(1.0, s / 0.02) * std::exp(-s / 0.25); });
    t.Bell(0.15, Midi(103), 0.15, 0.3);
    t.Bell(0.3, Midi(98), 0.12, 0.35);
    t.Normalize(0.55);
    t.FadeOut(0.1);
    return t.samples;
}

std::vector<float> Music(int rate) {
    // Four bars at 84 beats a minute: Cmaj7, Am7, Fmaj7, G6, a soft pad, a plucked bass and a
    // small pentatonic tune. Notes ringing past the end are folded onto the start, so the
    // loop has no seam.
    const double beat = 60.0 / 84.0, bar = beat * 4;
    // The loop lasts about 11.43 s. The last tune note starts at 11.07 and rings for 1.6, so some
    // 1.24 s of it land on the opening.
    Track t(rate, bar * 4, true);
    const double chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const double roots[4] = {36, 33, 29, 31};
    for (int b = 0; b < 4; ++b) {
        // A pad sounds for 0.92 of a bar plus its 0.9 s release, about 3.53 s against a bar of
        // 2.86, so each chord melts into the next.
        for (double m : chords[b]) t.Pad(b * bar, Midi(m), 0.07, bar * 0.92, 0.35, 0.9);
        t.Tone(b * bar, Midi(roots[b] + 12), 0.22, 0.45, {1.0, 0.45, 0.1}, 0.008, 1.4);
        t.Tone(b * bar + 2 * beat, Midi(roots[b] + 12), 0.16, 0.4, {1.0, 0.45, 0.1}, 0.008, 1.2);
    }
    struct N {
        int bar;
        double beat;
        double midi;
    };
    const N tune[] = {{0, 0, 76}, {0, 1, 79}, {0, 1.5, 81}, {0, 2, 79}, {0, 3, 76}, {1, 0, 72},
                      {1, 1, 76}, {1, 2, 74}, {1, 2.5, 72}, {1, 3, 69}, {2, 0, 69}, {2, 1, 72},
                      {2, 2, 77}, {2, 3, 76}, {3, 0, 74},   {3, 1, 76}, {3, 2, 79}, {3, 3.5, 74}};
    for (const N& n : tune)
        t.Tone(n.bar * bar + n.beat * beat, Midi(n.midi), 0.13, 0.42, {1.0, 0.0, 0.16, 0.0, 0.05}, 0.006, 1.6);
    // No FadeOut here: it would put a dip at the seam on every pass.
    t.Normalize(0.5);
    return t.samples;
}

}  // namespace

// This list and the comparisons in Render are kept by hand, so a new sound must be added to both
// with the same spelling.
const std::vector<std::string>& SoundSynth::Names() {
    static const std::vector<std::string> names = {"Music",     "Click",      "Victory",          "Defeat",  "Reward",
                                                   "SWORD_Hit", "BuyUpgrade", "OnSendingOfUnits", "Freezing"};
    return names;
}

std::vector<float> SoundSynth::Render(std::string_view name, int rate) {
    // The recipes divide by the rate and size their buffers with it, so zero or less gives an
    // empty result, just as an unknown name does.
    if (rate <= 0) return {};
    if (name == "Music") return Music(rate);
    if (name == "Click") return Click(rate);
    if (name == "Victory") return Victory(rate);
    if (name == "Defeat") return Defeat(rate);
    if (name == "Reward") return Reward(rate);
    if (name == "SWORD_Hit") return SwordHit(rate);
    if (name == "BuyUpgrade") return BuyUpgrade(rate);
    if (name == "OnSendingOfUnits") return Sending(rate);
    if (name == "Freezing") return Freezing(rate);
    return {};
}

}  // namespace engine::sdl

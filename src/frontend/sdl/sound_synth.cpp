#include "frontend/sdl/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace frontend {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// How a note's loudness moves: a linear rise, an exponential fall, and a short fade at its end so
// nothing clicks.
struct Env {
    double attack = 0.005;
    double decay = 0.3;  // seconds for the level to fall to 1/e
    double release = 0.01;
};

// Oscillators run by recursion frame to frame (cheap enough to stream music as it plays), and can
// be set to any frame of their note from a closed form. Notes are set afresh at their start and at
// every kGrid-th frame of the clip, whatever piece of it is being made, so a piece made alone
// equals the same frames of the whole clip exactly.
constexpr long kGrid = 256;

// A sine by the recursion sin(w(n+1)) = 2 cos(w) sin(wn) - sin(w(n-1)); starts at phase 0.
class Sine {
  public:
    explicit Sine(double w) : w_(w), c_(2 * std::cos(w)) {}
    void seek(long i) {
        y1_ = std::sin(w_ * static_cast<double>(i));
        y2_ = std::sin(w_ * static_cast<double>(i - 1));
    }
    double next() {
        double y = c_ * y1_ - y2_;
        y2_ = y1_;
        y1_ = y;
        return y2_;
    }

  private:
    double w_, c_, y1_ = 0, y2_ = 0;
};

// A tone's partials at their relative levels, run side by side: one envelope for them all, and
// recursions that do not wait on each other.
class Harmonics {
  public:
    static constexpr int kMost = 9;
    void add(double w, double level) {
        if (count_ < kMost) sines_[count_++] = {Sine(w), level};
    }
    bool empty() const { return count_ == 0; }
    void seek(long i) {
        for (int k = 0; k < count_; ++k) sines_[k].sine.seek(i);
    }
    double next() {
        double sum = 0;
        for (int k = 0; k < count_; ++k) sum += sines_[k].level * sines_[k].sine.next();
        return sum;
    }

  private:
    struct Partial {
        Sine sine{0};
        double level = 0;
    };
    std::array<Partial, kMost> sines_{};
    int count_ = 0;
};

// A sine whose pitch glides from f0 by `step` a frame.
class Glide {
  public:
    Glide(double f0, double step, int rate) : f0_(f0), step_(step), rate_(rate) {}
    void seek(long i) {
        double n = static_cast<double>(i), l = std::log(step_);
        f_ = f0_ * std::pow(step_, n);
        // The phase is the sum of the geometric run of frequencies before frame i.
        phase_ = kTwoPi * f0_ / rate_ * (l == 0 ? n : std::expm1(l * n) / std::expm1(l));
    }
    double next() {
        double s = std::sin(phase_);
        phase_ += kTwoPi * f_ / rate_;
        f_ *= step_;
        return s;
    }

  private:
    double f0_, step_, phase_ = 0, f_ = 0;
    int rate_;
};

// Noise through a one-pole low-pass whose cutoff glides by `step` a frame, held for `crush` frames
// and rounded coarsely for grit. A filter has memory and no closed form, so it is set to a frame by
// running it there from the note's start; its notes are short.
class FilteredNoise {
  public:
    FilteredNoise(double c0, double step, int crush, uint32_t seed, int rate)
        : c0_(c0), step_(step), crush_(crush), seed_(seed), rate_(rate) {
        restart();
    }
    void seek(long i) {
        if (i < at_) restart();
        while (at_ < i) next();
    }
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        double white = (state_ >> 8) / 8388608.0 - 1;
        double w = kTwoPi * cutoff_ / rate_;
        lp_ += w / (1 + w) * (white - lp_);  // one-pole low-pass
        cutoff_ *= step_;
        if (at_++ % crush_ == 0) held_ = crush_ > 1 ? std::round(lp_ * 6) / 6 : lp_;
        return held_ * 2;
    }

  private:
    void restart() {
        lp_ = held_ = 0;
        cutoff_ = c0_;
        at_ = 0;
        state_ = seed_ * 2654435761u + 1;
    }
    double c0_, step_, lp_ = 0, held_ = 0, cutoff_ = 0;
    int crush_;
    uint32_t seed_, state_ = 0;
    long at_ = 0;
    int rate_;
};

// A recipe's notes as it lays them out, to be made afterwards: by a Track (effects, sample for
// sample as the recipe's calls would), or by a MusicLoop (music, a piece at a time).
struct NoteSpec {
    enum Kind { Tone, Sweep, Noise } kind = Tone;
    double start = 0, dur = 0, amp = 0;
    Env env;
    double f0 = 0, f1 = 0;  // Tone: the pitch; Sweep: from and to; Noise: the cutoff from and to
    std::array<double, Harmonics::kMost> partials{};
    int count = 0;  // partials given
    int crush = 1;
    uint32_t seed = 1;
};

class Score {
  public:
    void tone(double start, double dur, double freq, double amp, Env env,
              std::initializer_list<double> partials = {1}) {
        NoteSpec n{NoteSpec::Tone, start, dur, amp, env, freq, 0};
        for (double level : partials)
            if (n.count < Harmonics::kMost) n.partials[static_cast<size_t>(n.count++)] = level;
        notes.push_back(n);
    }
    void sweep(double start, double dur, double f0, double f1, double amp, Env env) {
        notes.push_back({NoteSpec::Sweep, start, dur, amp, env, f0, f1});
    }
    void noise(double start, double dur, double amp, Env env, double c0, double c1, int crush = 1,
               uint32_t seed = 1) {
        NoteSpec n{NoteSpec::Noise, start, dur, amp, env, c0, c1};
        n.crush = crush;
        n.seed = seed;
        notes.push_back(n);
    }
    std::vector<NoteSpec> notes;
};

// The frames [from, from + out.size()) of a clip `size` frames long, which notes are mixed into.
// Notes of a looping clip that ring past its end wrap round to its start.
class Track {
  public:
    Track(std::span<float> out, size_t size, size_t from, int rate, bool wrap)
        : out_(out),
          size_(static_cast<long>(size)),
          from_(static_cast<long>(from)),
          rate_(rate),
          wrap_(wrap) {
        std::fill(out_.begin(), out_.end(), 0.0f);
    }

    // A sine whose pitch glides from f0 to f1 (exponentially) over the note.
    void sweep(double start, double dur, double f0, double f1, double amp, Env env) {
        if (!reaches(start, dur)) return;
        double step = std::pow(f1 / f0, 1 / std::max(1.0, dur * rate_));
        note(start, dur, amp, env, Glide(f0, step, rate_));
    }

    // Noise through a low-pass whose cutoff glides from c0 to c1 Hz; `crush` holds each value for
    // that many frames and rounds it coarsely, for grit.
    void noise(double start, double dur, double amp, Env env, double c0, double c1, int crush = 1,
               uint32_t seed = 1) {
        if (!reaches(start, dur)) return;
        double step = std::pow(c1 / c0, 1 / std::max(1.0, dur * rate_));
        note(start, dur, amp, env, FilteredNoise(c0, step, crush, seed, rate_));
    }

    // A note of the score; a tone has harmonics at the given relative levels, each a sine.
    void play(const NoteSpec& n) {
        if (n.kind == NoteSpec::Sweep) return sweep(n.start, n.dur, n.f0, n.f1, n.amp, n.env);
        if (n.kind == NoteSpec::Noise)
            return noise(n.start, n.dur, n.amp, n.env, n.f0, n.f1, n.crush, n.seed);
        if (!reaches(n.start, n.dur)) return;
        Harmonics h;
        for (int k = 1; k <= n.count; ++k) {
            double level = n.partials[static_cast<size_t>(k - 1)], f = n.f0 * k;
            if (level != 0 && f < rate_ * 0.45) h.add(kTwoPi * f / rate_, level);
        }
        if (!h.empty()) note(n.start, n.dur, n.amp, n.env, h);
    }

  private:
    // Whether a note sounds in the window at all: most of a song does not, and making its
    // oscillators would cost more than the frames that do.
    bool reaches(double start, double dur) const {
        if (out_.empty() || size_ <= 0 || dur <= 0) return false;
        long first = std::lround(start * rate_), frames = std::lround(dur * rate_);
        long to = from_ + static_cast<long>(out_.size());
        if (!wrap_) return first < to && first + frames > from_;
        if (frames >= size_) return true;
        first %= size_;
        // Lying at [first, first + frames) of the clip, or of the next turn of the loop.
        return (first < to && first + frames > from_) || first + frames - size_ > from_;
    }

    template <class Osc>
    void note(double start, double dur, double amp, Env env, Osc osc) {
        if (out_.empty() || size_ <= 0 || dur <= 0) return;
        Shape shape;
        shape.first = std::lround(start * rate_);
        shape.frames = std::lround(dur * rate_);
        shape.attack = std::max(1L, std::lround(env.attack * rate_));
        shape.release = std::max(1L, std::lround(env.release * rate_));
        shape.fall = std::exp(-1.0 / (env.decay * rate_));
        shape.amp = amp;
        if (wrap_) shape.first %= size_;
        // The note as it lies in the clip: up to the clip's end, and in a loop on from its start.
        for (long begin = 0, at = shape.first; begin < shape.frames && at < size_; at = 0) {
            long end = begin + std::min(shape.frames - begin, size_ - at);
            piece(shape, osc, begin, end, at - begin);
            begin = end;
            if (!wrap_) break;
        }
    }

    struct Shape {
        long first, frames, attack, release;
        double fall, amp;
    };

    // Frames [begin, end) of the note, which lie at clip frame i + offset; only those in the
    // window are made.
    template <class Osc>
    void piece(const Shape& s, Osc& osc, long begin, long end, long offset) {
        long to = from_ + static_cast<long>(out_.size());
        long lo = std::max(begin, from_ - offset), hi = std::min(end, to - offset);
        if (lo >= hi) return;
        // Start from the last point the note is set at: its start or a grid frame of the clip.
        long i = std::max(begin, (lo + offset) / kGrid * kGrid - offset);
        double level = 1;
        auto seek = [&] {
            osc.seek(i);
            level = i <= s.attack ? 1 : std::pow(s.fall, static_cast<double>(i - s.attack));
        };
        seek();
        long grid = kGrid - (i + offset) % kGrid;  // frames to the next grid frame
        for (; i < hi; ++i, --grid) {
            if (grid == 0) {
                seek();
                grid = kGrid;
            }
            // The level moves by one multiplication a frame: no exp() in the loop.
            double g = i < s.attack ? static_cast<double>(i) / s.attack : (level *= s.fall);
            long left = s.frames - i;
            if (left < s.release) g *= static_cast<double>(left) / s.release;
            double v = s.amp * g * osc.next();
            if (i >= lo) out_[static_cast<size_t>(i + offset - from_)] += static_cast<float>(v);
        }
    }

    std::span<float> out_;
    long size_, from_;
    int rate_;
    bool wrap_;
};

// --- sound effects -----------------------------------------------------------------------------

void tap(Score& t) {
    t.sweep(0, 0.085, 1150, 650, 0.6, {0.002, 0.02, 0.01});
    t.noise(0, 0.012, 0.25, {0.0005, 0.004, 0.003}, 5000, 2000);
}

void mergePop(Score& t) {
    t.sweep(0, 0.07, 380, 1300, 0.55, {0.003, 0.03, 0.01});
    t.tone(0.035, 0.24, midi(91), 0.32, {0.002, 0.07, 0.03}, {1, 0.3});  // G6
    t.tone(0.06, 0.22, midi(98), 0.22, {0.002, 0.08, 0.03}, {1, 0.2});   // D7
}

void congrats(Score& t) {
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        double start = 0.1 * i;
        t.tone(start, 0.9 - start, midi(notes[i]), i == 3 ? 0.4 : 0.3,
               {0.004, i == 3 ? 0.35 : 0.18, 0.05}, {1, 0.4, 0.15});
    }
    t.tone(0.32, 0.5, midi(100), 0.08, {0.002, 0.1, 0.05});  // a sparkle on top
}

void levelUp(Score& t) {
    const double lead[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i)
        t.tone(0.09 * i, 0.16, midi(lead[i]), 0.25, {0.01, 0.2, 0.04}, {1, 0.6, 0.4, 0.25, 0.15});
    for (double n : {72.0, 76.0, 79.0, 84.0})
        t.tone(0.3, 0.9, midi(n), 0.18, {0.02, 0.6, 0.25}, {1, 0.5, 0.3, 0.18, 0.1});
}

void newBlock(Score& t) {
    t.sweep(0, 0.3, 600, 1500, 0.3, {0.02, 0.12, 0.05});
    t.tone(0.12, 0.45, midi(95), 0.2, {0.002, 0.12, 0.05});    // B6
    t.tone(0.22, 0.38, midi(100), 0.16, {0.002, 0.12, 0.05});  // E7
}

void noDiamond(Score& t) {
    const std::initializer_list<double> buzz = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.1};
    t.tone(0, 0.14, 130, 0.4, {0.005, 0.4, 0.02}, buzz);
    t.tone(0.17, 0.17, 110, 0.4, {0.005, 0.4, 0.03}, buzz);
}

void burst(Score& t) {
    t.noise(0, 0.38, 0.8, {0.001, 0.07, 0.05}, 7000, 350, 3, 7);
    t.sweep(0, 0.22, 150, 45, 0.7, {0.002, 0.08, 0.03});
}

void gameOver(Score& t) {
    const std::initializer_list<double> soft = {1, 0, 0.11, 0, 0.04};
    const double notes[] = {67, 64, 60};  // G4 E4 C4
    for (int i = 0; i < 3; ++i)
        t.tone(0.22 * i, 0.32, midi(notes[i]), 0.35, {0.01, 0.4, 0.06}, soft);
    t.tone(0.68, 0.72, midi(55), 0.4, {0.015, 0.5, 0.3}, soft);  // G3, held
    t.tone(0.68, 0.72, midi(43), 0.12, {0.015, 0.5, 0.3}, soft);
}

// --- music: 8 bars of 2 s (120 beats a minute), one calm loop a screen ------------------------

struct Song {
    int chords[8][3];  // MIDI notes of each bar's chord
    int pattern[8];    // the arpeggio: chord tone index per eighth note (3 = root an octave up)
    int arpOctave;     // added to the chord notes for the arpeggio
    int arpStep;       // 1: every eighth, 2: every quarter
    double arpDecay;
    bool pulse;  // a soft kick and shaker under the game screen
};

void music(Score& t, const Song& s) {
    for (int bar = 0; bar < 8; ++bar) {
        double at = bar * 2.0;
        const int* ch = s.chords[bar];
        for (int i = 0; i < 3; ++i)
            t.tone(at, 2.4, midi(ch[i]), 0.07, {0.4, 3.0, 0.6}, {1, 0.25, 0.08});
        for (double b : {0.0, 1.0})
            t.tone(at + b, 0.95, midi(ch[0] - 12), 0.16, {0.01, 0.6, 0.2}, {1, 0.35, 0.1});
        for (int e = 0; e < 8; e += s.arpStep) {
            int idx = s.pattern[e];
            double note = (idx == 3 ? ch[0] + 12 : ch[idx]) + s.arpOctave;
            t.tone(at + e * 0.25, 0.9, midi(note), 0.09, {0.004, s.arpDecay, 0.1},
                   {1, 0.45, 0.18, 0.06});
        }
        if (s.pulse)
            for (int beat = 0; beat < 4; ++beat) {
                if (beat % 2 == 0)
                    t.sweep(at + beat * 0.5, 0.2, 110, 45, 0.22, {0.002, 0.06, 0.04});
                t.noise(at + beat * 0.5 + 0.25, 0.06, 0.035, {0.003, 0.02, 0.02}, 9000, 6000, 1,
                        static_cast<uint32_t>(bar * 4 + beat + 1));
            }
    }
}

// C - Am - F - G - C - Am - Dm - G
constexpr Song kMainSong{{{60, 64, 67},
                          {57, 60, 64},
                          {53, 57, 60},
                          {55, 59, 62},
                          {60, 64, 67},
                          {57, 60, 64},
                          {50, 53, 57},
                          {55, 59, 62}},
                         {0, 1, 2, 3, 2, 1, 0, 1},
                         12,
                         1,
                         0.35,
                         false};
// Am - F - C - G, twice
constexpr Song kGameSong{{{57, 60, 64},
                          {53, 57, 60},
                          {48, 52, 55},
                          {55, 59, 62},
                          {57, 60, 64},
                          {53, 57, 60},
                          {48, 52, 55},
                          {55, 59, 62}},
                         {0, 2, 1, 3, 0, 2, 1, 2},
                         12,
                         1,
                         0.25,
                         true};
// F - Dm - Bb - C, twice: a music box in quarter notes
constexpr Song kTutorialSong{{{53, 57, 60},
                              {50, 53, 57},
                              {46, 50, 53},
                              {48, 52, 55},
                              {53, 57, 60},
                              {50, 53, 57},
                              {46, 50, 53},
                              {48, 52, 55}},
                             {3, 0, 1, 2, 3, 2, 1, 0},
                             24,
                             2,
                             0.5,
                             false};

struct Recipe {
    std::string_view name;
    void (*make)(Score&);
    bool loop;
    double peak;
    // A loop is made a piece at a time, so it cannot be scaled by its own loudest sample: this is
    // that sample before scaling, at 48 kHz (sound_synth_test checks it).
    float rawPeak = 0;
};

// One table from clip name to recipe.
const Recipe kRecipes[] = {
    {"tikses", tap, false, 0.7},
    {"mergeSes", mergePop, false, 0.8},
    {"congratsSes", congrats, false, 0.8},
    {"levelupSes", levelUp, false, 0.8},
    {"newBlockSes", newBlock, false, 0.7},
    {"noDiamondSes", noDiamond, false, 0.7},
    {"patlatSes", burst, false, 0.85},
    {"gameOverSound", gameOver, false, 0.8},
    {"musicMain", [](Score& t) { music(t, kMainSong); }, true, 0.55, 0.431400664f},
    {"musicGame", [](Score& t) { music(t, kGameSong); }, true, 0.55, 0.541193107f},
    {"musicTutorial", [](Score& t) { music(t, kTutorialSong); }, true, 0.55, 0.455947371f},
};

const Recipe* find(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

// --- music, a piece at a time ---------------------------------------------------------------

// One cycle of a tone's partials, sampled kTable times (and once more, the first again, so a
// lookup never wraps): a note reads it at its own pace, one lookup a frame for all its partials.
constexpr int kTable = 2048;

// Four lanes of floats or of ints, one instruction for all four where the machine has one.
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

// Where `mask` is set, a's lanes; elsewhere b's.
F4 pick(I4 mask, F4 a, F4 b) {
    return reinterpret_cast<F4>((mask & reinterpret_cast<I4>(a)) |
                                (~mask & reinterpret_cast<I4>(b)));
}

// Whether any lane of `mask` is set.
bool any(I4 mask) {
#ifdef __SSE2__
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0;
#endif
    const I4 half = mask | __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    return (half | __builtin_shufflevector(half, half, 1, 0, 3, 2))[0] != 0;
}

struct MusicLoop::Notes {
    // A tone as the loop lays it out, in frames; the level and the phase are set afresh at its
    // start and at every kGrid-th frame of the clip, as the Track's oscillators are.
    struct Tone {
        long first, frames, attack, release;
        double fall;  // the level's fall a frame, for setting it
        float fallStep, attackStep, releaseStep, amp;
        double cycles;       // of the table a frame (at its start, for a sweep)
        double glide;        // a sweep's change of pitch a frame; 1 for a tone
        const float* table;  // one cycle of its timbre
    };
    std::vector<Tone> tones, sweeps;
    std::vector<NoteSpec> noises;  // made by a Track
    std::vector<std::vector<float>> tables;
    std::vector<std::array<double, Harmonics::kMost>> timbres;  // the partials of each table
    int rate = 0;
    long size = 0;
    float scale = 0;

    const float* table(const std::array<double, Harmonics::kMost>& partials) {
        for (size_t t = 0; t < timbres.size(); ++t)
            if (timbres[t] == partials) return tables[t].data();
        std::vector<float> cycle(kTable + 1);
        for (int j = 0; j <= kTable; ++j) {
            double v = 0;
            for (int k = 1; k <= Harmonics::kMost; ++k)
                if (partials[static_cast<size_t>(k - 1)] != 0)
                    v += partials[static_cast<size_t>(k - 1)] *
                         std::sin(kTwoPi * k * (j % kTable) / kTable);
            cycle[static_cast<size_t>(j)] = static_cast<float>(v);
        }
        timbres.push_back(partials);
        tables.push_back(std::move(cycle));
        return tables.back().data();
    }

    void add(const NoteSpec& n) {
        if (n.kind == NoteSpec::Noise) {
            noises.push_back(n);
            return;
        }
        const bool sweep = n.kind == NoteSpec::Sweep;
        // The partials the rate can carry, as the Track keeps them; a sweep is a sine.
        std::array<double, Harmonics::kMost> kept{};
        bool any = sweep;
        if (sweep) kept[0] = 1;
        for (int k = 1; k <= n.count && !sweep; ++k) {
            double level = n.partials[static_cast<size_t>(k - 1)];
            if (level != 0 && n.f0 * k < rate * 0.45) {
                kept[static_cast<size_t>(k - 1)] = level;
                any = true;
            }
        }
        if (!any || n.dur <= 0) return;
        Tone t{};
        t.first = std::lround(n.start * rate) % size;
        t.frames = std::lround(n.dur * rate);
        t.attack = std::max(1L, std::lround(n.env.attack * rate));
        t.release = std::max(1L, std::lround(n.env.release * rate));
        t.fall = std::exp(-1.0 / (n.env.decay * rate));
        t.fallStep = static_cast<float>(t.fall);
        t.attackStep = 1.0f / static_cast<float>(t.attack);
        t.releaseStep = 1.0f / static_cast<float>(t.release);
        t.amp = static_cast<float>(n.amp);
        t.cycles = n.f0 / rate;
        t.glide = sweep ? std::pow(n.f1 / n.f0, 1 / std::max(1.0, n.dur * rate)) : 1;
        t.table = table(kept);
        (sweep ? sweeps : tones).push_back(t);
    }

    // Sets a tone's phase (and a sweep's step) and level at its frame i, from their closed forms.
    template <bool Sweeps>
    static void seek(const Tone& t, long i, float& phase, float& step, float& level) {
        const double n = static_cast<double>(i);
        // A sweep's phase is the sum of the geometric run of its pitches before frame i.
        const double l = Sweeps ? std::log(t.glide) : 0;
        const double p = l == 0 ? t.cycles * n : t.cycles * std::expm1(l * n) / std::expm1(l);
        phase = static_cast<float>(p - std::floor(p)) * kTable;
        if (phase >= kTable) phase -= kTable;  // a fraction just short of 1, rounded up
        if (Sweeps) step = static_cast<float>(t.cycles * kTable * std::pow(t.glide, n));
        level = i <= t.attack
                    ? 1.0f
                    : static_cast<float>(std::pow(t.fall, static_cast<double>(i - t.attack)));
    }

    // Adds the tone to `out`, frames [from, from + out.size()) of the clip.
    template <bool Sweeps>
    void make(const Tone& t, long from, std::span<float> out) const {
        // The note as it lies in the clip: up to the clip's end, and on from its start.
        for (long begin = 0, at = t.first; begin < t.frames && at < size; at = 0) {
            long end = begin + std::min(t.frames - begin, size - at);
            piece<Sweeps>(t, begin, end, at - begin, from, out);
            begin = end;
        }
    }

    // Frames [begin, end) of the tone, which lie at clip frame i + offset; only those in the
    // window are added, made on from the last frame the tone is set at.
    template <bool Sweeps>
    void piece(const Tone& t, long begin, long end, long offset, long from,
               std::span<float> out) const {
        long to = from + static_cast<long>(out.size());
        long lo = std::max(begin, from - offset), hi = std::min(end, to - offset);
        if (lo >= hi) return;
        long i = std::max(begin, (lo + offset) / kGrid * kGrid - offset);
        float phase = 0, level = 1, step = static_cast<float>(t.cycles * kTable);
        const float glide = static_cast<float>(t.glide);
        seek<Sweeps>(t, i, phase, step, level);
        long grid = kGrid - (i + offset) % kGrid;
        for (; i < hi; ++i, --grid) {
            if (grid == 0) {
                seek<Sweeps>(t, i, phase, step, level);
                grid = kGrid;
            }
            // The level and the phase move by one multiplication and one addition a frame.
            float g = i < t.attack ? static_cast<float>(i) * t.attackStep : (level *= t.fallStep);
            long left = t.frames - i;
            if (left < t.release) g *= static_cast<float>(left) * t.releaseStep;
            int k = static_cast<int>(phase);
            float v = t.table[k] + (phase - static_cast<float>(k)) * (t.table[k + 1] - t.table[k]);
            phase += step;
            if (phase >= kTable) phase -= kTable;
            if (Sweeps) step *= glide;
            if (i >= lo) out[static_cast<size_t>(i + offset - from)] += t.amp * g * v;
        }
    }

    // A tone sounding through a whole stretch between two grid frames, set at its start.
    struct Lane {
        const Tone* t;
        long i;  // its frame at the stretch's start
    };
    static constexpr int kLanes = 4;

    // Adds `frames` frames of up to kLanes tones at once, each lane made exactly as piece()
    // makes a tone, and added to each frame in the lanes' order, as one tone after another
    // would be. One tone's next frame waits on its last; lanes side by side in one vector do
    // not wait on each other, and take one instruction for all of them.
    struct LaneSet {
        F4 phase{}, step{}, level{}, fall{}, amp{}, attackStep{}, releaseStep{};
        I4 i{}, attack{}, release{}, length{};
        const float* table[kLanes]{};
    };

    // The stretch's frames of N lanes; Rising: some lane is in its attack in the stretch,
    // Ending: some lane is in its release. A lane outside them takes the same steps either way.
    // One frame of the lanes, each lane as piece() makes a tone; Rising: some lane is in its
    // attack in the stretch, Ending: some lane is in its release (a lane outside them takes the
    // same steps either way).
    template <int N, bool Rising, bool Ending>
    static F4 next(LaneSet& l) {
        // The level falls by one multiplication a frame, except in the attack.
        const F4 fallen = l.level * l.fall;
        F4 g = fallen;
        if constexpr (Rising) {
            const I4 rising = l.i < l.attack;
            g = pick(rising, __builtin_convertvector(l.i, F4) * l.attackStep, fallen);
            l.level = pick(rising, l.level, fallen);
        } else {
            l.level = fallen;
        }
        if constexpr (Ending) {
            // Times exactly 1 outside the release: the same as leaving it be.
            const I4 left = l.length - l.i;
            g *= pick(left < l.release, __builtin_convertvector(left, F4) * l.releaseStep,
                      F4{} + 1.0f);
        }
        if constexpr (Rising || Ending) l.i += 1;
        const I4 x = __builtin_convertvector(l.phase, I4);
        const F4 within = l.phase - __builtin_convertvector(x, F4);
        F4 below{}, above{};
        for (int k = 0; k < N; ++k) {
            below[k] = l.table[k][x[k]];
            above[k] = l.table[k][x[k] + 1];
        }
        const F4 v = below + within * (above - below);
        l.phase += l.step;
        // A lane comes round once in many frames: the test is off the phase's path from one
        // frame to the next, where a subtraction in every frame would not be. Less exactly 0
        // where a lane has not come round.
        const I4 round = l.phase >= F4{} + static_cast<float>(kTable);
        if (any(round)) l.phase -= pick(round, F4{} + static_cast<float>(kTable), F4{});
        return l.amp * g * v;
    }

    // The stretch's frames of N lanes, added to each frame in the lanes' order.
    template <int N, bool Rising, bool Ending>
    static void run(LaneSet& l, long frames, float* out) {
        long f = 0;
        // Four frames at a time: turned so that each vector is one lane's four frames, the
        // lanes are added to four frames at once, still lane after lane.
        for (; f + 4 <= frames; f += 4) {
            const F4 h0 = next<N, Rising, Ending>(l), h1 = next<N, Rising, Ending>(l);
            const F4 h2 = next<N, Rising, Ending>(l), h3 = next<N, Rising, Ending>(l);
            const F4 a = __builtin_shufflevector(h0, h1, 0, 4, 1, 5);
            const F4 b = __builtin_shufflevector(h2, h3, 0, 4, 1, 5);
            const F4 c = __builtin_shufflevector(h0, h1, 2, 6, 3, 7);
            const F4 d = __builtin_shufflevector(h2, h3, 2, 6, 3, 7);
            F4 sum;
            std::memcpy(&sum, out + f, sizeof sum);
            sum += __builtin_shufflevector(a, b, 0, 1, 4, 5);
            if constexpr (N > 1) sum += __builtin_shufflevector(a, b, 2, 3, 6, 7);
            if constexpr (N > 2) sum += __builtin_shufflevector(c, d, 0, 1, 4, 5);
            if constexpr (N > 3) sum += __builtin_shufflevector(c, d, 2, 3, 6, 7);
            std::memcpy(out + f, &sum, sizeof sum);
        }
        for (; f < frames; ++f) {
            const F4 heard = next<N, Rising, Ending>(l);
            float sum = out[f];
            for (int k = 0; k < N; ++k) sum += heard[k];
            out[f] = sum;
        }
    }

    template <int N>
    static void run(LaneSet& l, bool rising, bool ending, long frames, float* out) {
        if (rising && ending) return run<N, true, true>(l, frames, out);
        if (rising) return run<N, true, false>(l, frames, out);
        if (ending) return run<N, false, true>(l, frames, out);
        run<N, false, false>(l, frames, out);
    }

    static void lanes(const Lane* lane, int n, long frames, float* out) {
        // Gathered lane by lane, then set as vectors whole.
        float phase[kLanes]{}, step[kLanes]{}, level[kLanes]{}, fall[kLanes]{}, amp[kLanes]{},
            attackStep[kLanes]{}, releaseStep[kLanes]{};
        int32_t i[kLanes]{}, attack[kLanes]{}, release[kLanes]{}, length[kLanes]{};
        LaneSet l{};
        bool rising = false, ending = false;
        for (int k = 0; k < n; ++k) {
            const Tone& t = *lane[k].t;
            step[k] = static_cast<float>(t.cycles * kTable);
            seek<false>(t, lane[k].i, phase[k], step[k], level[k]);
            fall[k] = t.fallStep;
            amp[k] = t.amp;
            attackStep[k] = t.attackStep;
            releaseStep[k] = t.releaseStep;
            i[k] = static_cast<int32_t>(lane[k].i);
            attack[k] = static_cast<int32_t>(t.attack);
            release[k] = static_cast<int32_t>(t.release);
            length[k] = static_cast<int32_t>(t.frames);
            l.table[k] = t.table;
            rising = rising || lane[k].i < t.attack;
            ending = ending || t.frames - (lane[k].i + frames - 1) < t.release;
        }
        auto set = [](auto& lanes, const auto& each) { std::memcpy(&lanes, each, sizeof lanes); };
        set(l.phase, phase);
        set(l.step, step);
        set(l.level, level);
        set(l.fall, fall);
        set(l.amp, amp);
        set(l.attackStep, attackStep);
        set(l.releaseStep, releaseStep);
        set(l.i, i);
        set(l.attack, attack);
        set(l.release, release);
        set(l.length, length);
        switch (n) {
            case 1:
                return run<1>(l, rising, ending, frames, out);
            case 2:
                return run<2>(l, rising, ending, frames, out);
            case 3:
                return run<3>(l, rising, ending, frames, out);
            case 4:
                return run<4>(l, rising, ending, frames, out);
        }
    }

    // Adds every tone to `out`, frames [from, from + out.size()) of the clip, one stretch
    // between grid frames at a time. A tone that sounds through the whole stretch and is set at
    // its start joins the lanes; one that starts or ends inside it, or is made on from before
    // it, is made alone, after the lanes of the tones before it, so every frame still gets the
    // tones in their order.
    void makeTones(long from, std::span<float> out) const {
        const long to = from + static_cast<long>(out.size());
        for (long s = from; s < to;) {
            const long e = std::min(to, (s / kGrid + 1) * kGrid);
            float* stretch = out.data() + (s - from);
            Lane pending[kLanes];
            int count = 0;
            for (const Tone& t : tones) {
                for (long begin = 0, at = t.first; begin < t.frames && at < size; at = 0) {
                    const long b = begin, end = begin + std::min(t.frames - begin, size - at);
                    const long offset = at - b, first = at, last = end + offset;  // clip frames
                    begin = end;
                    if (first >= e || last <= s) continue;
                    if (first <= s && last >= e && (first == s || s % kGrid == 0)) {
                        pending[count++] = {&t, s - offset};
                        if (count == kLanes) {
                            lanes(pending, count, e - s, stretch);
                            count = 0;
                        }
                        continue;
                    }
                    lanes(pending, count, e - s, stretch);
                    count = 0;
                    piece<false>(
                        t, b, end, offset, s,
                        out.subspan(static_cast<size_t>(s - from), static_cast<size_t>(e - s)));
                }
            }
            lanes(pending, count, e - s, stretch);
            s = e;
        }
    }
};

MusicLoop::MusicLoop(std::string_view name, float seconds, int rate) {
    size_t frames = seconds > 0 && rate > 0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
    const Recipe* r = find(name);
    if (!r || !r->loop || frames == 0) return;
    notes_ = std::make_unique<Notes>();
    notes_->rate = rate;
    notes_->size = static_cast<long>(frames);
    notes_->scale = static_cast<float>(r->peak / r->rawPeak);
    Score score;
    r->make(score);
    for (const NoteSpec& n : score.notes) notes_->add(n);
}

MusicLoop::~MusicLoop() = default;
MusicLoop::MusicLoop(MusicLoop&&) noexcept = default;

size_t MusicLoop::frames() const {
    return notes_ ? static_cast<size_t>(notes_->size) : 0;
}

size_t MusicLoop::bytes() const {
    if (!notes_) return 0;
    size_t b = sizeof(Notes) +
               (notes_->tones.capacity() + notes_->sweeps.capacity()) * sizeof(Notes::Tone) +
               notes_->noises.capacity() * sizeof(NoteSpec);
    for (const auto& t : notes_->tables) b += t.capacity() * sizeof(float);
    return b + notes_->timbres.capacity() * sizeof(notes_->timbres[0]);
}

void MusicLoop::make(size_t from, std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    if (!notes_) return;
    const Notes& n = *notes_;
    from %= static_cast<size_t>(n.size);
    // Up to the loop's end, then on from its start.
    while (!out.empty()) {
        const size_t count = std::min(out.size(), static_cast<size_t>(n.size) - from);
        std::span<float> piece = out.first(count);
        if (!n.noises.empty()) {
            Track t(piece, static_cast<size_t>(n.size), from, n.rate, true);
            for (const NoteSpec& o : n.noises) t.play(o);
        }
        for (const Notes::Tone& t : n.sweeps) n.make<true>(t, static_cast<long>(from), piece);
        n.makeTones(static_cast<long>(from), piece);
        for (float& v : piece) v *= n.scale;
        out = out.subspan(count);
        from = 0;
    }
}

bool hasRecipe(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<float> synthesizeClip(std::string_view name, float seconds, int rate) {
    size_t frames = seconds > 0 && rate > 0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
    std::vector<float> out(frames, 0.0f);
    const Recipe* r = find(name);
    if (!r) return out;
    if (r->loop) {
        synthesizeLoop(name, seconds, rate, 0, out);
        return out;
    }
    Score score;
    r->make(score);
    Track t(out, frames, 0, rate, false);
    for (const NoteSpec& n : score.notes) t.play(n);
    // Scaled to the wanted peak, the very ends faded to zero.
    float top = 0;
    for (float v : out) top = std::max(top, std::fabs(v));
    float k = top > 0 ? static_cast<float>(r->peak / top) : 0;
    for (float& v : out) v *= k;
    size_t fade = std::min(out.size() / 4, static_cast<size_t>(rate * 0.004));
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

bool synthesizeLoop(std::string_view name, float seconds, int rate, size_t from,
                    std::span<float> out) {
    MusicLoop loop(name, seconds, rate);
    loop.make(from, out);
    return loop.frames() > 0;
}

}  // namespace frontend

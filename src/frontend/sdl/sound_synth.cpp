#include "frontend/sdl/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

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

// A buffer that notes are mixed into. A looping one wraps writes past the end to the start.
class Track {
  public:
    Track(size_t frames, int rate, bool wrap) : buf_(frames, 0.0f), rate_(rate), wrap_(wrap) {}

    // A note with harmonics at the given relative levels: each partial is a recursive sine
    // oscillator, cheap enough to make sixteen seconds of music at start-up.
    void tone(double start, double dur, double freq, double amp, Env env,
              std::initializer_list<double> partials = {1}) {
        int k = 1;
        for (double level : partials) {
            double f = freq * k++;
            if (level == 0 || f >= rate_ * 0.45) continue;
            double w = kTwoPi * f / rate_;
            double c = 2 * std::cos(w), y1 = 0, y2 = -std::sin(w);
            note(start, dur, amp * level, env, [&] {
                double y = c * y1 - y2;
                y2 = y1;
                y1 = y;
                return y2;  // starts at phase 0
            });
        }
    }

    // A sine whose pitch glides from f0 to f1 (exponentially) over the note.
    void sweep(double start, double dur, double f0, double f1, double amp, Env env) {
        double phase = 0, f = f0;
        double step = std::pow(f1 / f0, 1 / std::max(1.0, dur * rate_));
        note(start, dur, amp, env, [&] {
            double s = std::sin(phase);
            phase += kTwoPi * f / rate_;
            f *= step;
            return s;
        });
    }

    // Noise through a one-pole low-pass whose cutoff glides from c0 to c1 Hz; `crush` holds each
    // value for that many frames and rounds it coarsely, for grit.
    void noise(double start, double dur, double amp, Env env, double c0, double c1, int crush = 1,
               uint32_t seed = 1) {
        double lp = 0, held = 0, cutoff = c0;
        double step = std::pow(c1 / c0, 1 / std::max(1.0, dur * rate_));
        long i = 0;
        uint32_t state = seed * 2654435761u + 1;
        note(start, dur, amp, env, [&] {
            state = state * 1664525u + 1013904223u;
            double white = (state >> 8) / 8388608.0 - 1;
            double w = kTwoPi * cutoff / rate_;
            lp += w / (1 + w) * (white - lp);  // one-pole low-pass
            cutoff *= step;
            if (i++ % crush == 0) held = crush > 1 ? std::round(lp * 6) / 6 : lp;
            return held * 2;
        });
    }

    // Scales to the wanted peak, and for one-shots fades the very ends to zero.
    std::vector<float> finish(double peak) {
        float top = 0;
        for (float v : buf_) top = std::max(top, std::fabs(v));
        float k = top > 0 ? static_cast<float>(peak / top) : 0;
        for (float& v : buf_) v *= k;
        if (!wrap_) {
            size_t fade = std::min(buf_.size() / 4, static_cast<size_t>(rate_ * 0.004));
            for (size_t i = 0; i < fade; ++i) {
                float g = static_cast<float>(i) / fade;
                buf_[buf_.size() - 1 - i] *= g;
            }
        }
        return std::move(buf_);
    }

  private:
    template <class Osc>
    void note(double start, double dur, double amp, Env env, Osc&& osc) {
        if (buf_.empty() || dur <= 0) return;
        long first = std::lround(start * rate_);
        long frames = std::lround(dur * rate_);
        long attack = std::max(1L, std::lround(env.attack * rate_));
        long release = std::max(1L, std::lround(env.release * rate_));
        long size = static_cast<long>(buf_.size());
        // The level moves by one multiplication a frame: no exp() in the loop.
        double fall = std::exp(-1.0 / (env.decay * rate_)), level = 1;
        for (long i = 0; i < frames; ++i) {
            long at = first + i;
            if (wrap_)
                at %= size;
            else if (at >= size)
                break;
            double g = i < attack ? static_cast<double>(i) / attack : (level *= fall);
            long left = frames - i;
            if (left < release) g *= static_cast<double>(left) / release;
            buf_[static_cast<size_t>(at)] += static_cast<float>(amp * g * osc());
        }
    }

    std::vector<float> buf_;
    int rate_;
    bool wrap_;
};

// --- sound effects -----------------------------------------------------------------------------

void tap(Track& t) {
    t.sweep(0, 0.085, 1150, 650, 0.6, {0.002, 0.02, 0.01});
    t.noise(0, 0.012, 0.25, {0.0005, 0.004, 0.003}, 5000, 2000);
}

void mergePop(Track& t) {
    t.sweep(0, 0.07, 380, 1300, 0.55, {0.003, 0.03, 0.01});
    t.tone(0.035, 0.24, midi(91), 0.32, {0.002, 0.07, 0.03}, {1, 0.3});  // G6
    t.tone(0.06, 0.22, midi(98), 0.22, {0.002, 0.08, 0.03}, {1, 0.2});   // D7
}

void congrats(Track& t) {
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        double start = 0.1 * i;
        t.tone(start, 0.9 - start, midi(notes[i]), i == 3 ? 0.4 : 0.3,
               {0.004, i == 3 ? 0.35 : 0.18, 0.05}, {1, 0.4, 0.15});
    }
    t.tone(0.32, 0.5, midi(100), 0.08, {0.002, 0.1, 0.05});  // a sparkle on top
}

void levelUp(Track& t) {
    const double lead[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i)
        t.tone(0.09 * i, 0.16, midi(lead[i]), 0.25, {0.01, 0.2, 0.04}, {1, 0.6, 0.4, 0.25, 0.15});
    for (double n : {72.0, 76.0, 79.0, 84.0})
        t.tone(0.3, 0.9, midi(n), 0.18, {0.02, 0.6, 0.25}, {1, 0.5, 0.3, 0.18, 0.1});
}

void newBlock(Track& t) {
    t.sweep(0, 0.3, 600, 1500, 0.3, {0.02, 0.12, 0.05});
    t.tone(0.12, 0.45, midi(95), 0.2, {0.002, 0.12, 0.05});    // B6
    t.tone(0.22, 0.38, midi(100), 0.16, {0.002, 0.12, 0.05});  // E7
}

void noDiamond(Track& t) {
    const std::initializer_list<double> buzz = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.1};
    t.tone(0, 0.14, 130, 0.4, {0.005, 0.4, 0.02}, buzz);
    t.tone(0.17, 0.17, 110, 0.4, {0.005, 0.4, 0.03}, buzz);
}

void burst(Track& t) {
    t.noise(0, 0.38, 0.8, {0.001, 0.07, 0.05}, 7000, 350, 3, 7);
    t.sweep(0, 0.22, 150, 45, 0.7, {0.002, 0.08, 0.03});
}

void gameOver(Track& t) {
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

void music(Track& t, const Song& s) {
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
    void (*make)(Track&);
    bool loop;
    double peak;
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
    {"musicMain", [](Track& t) { music(t, kMainSong); }, true, 0.55},
    {"musicGame", [](Track& t) { music(t, kGameSong); }, true, 0.55},
    {"musicTutorial", [](Track& t) { music(t, kTutorialSong); }, true, 0.55},
};

const Recipe* find(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

bool hasRecipe(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<float> synthesizeClip(std::string_view name, float seconds, int rate) {
    size_t frames = seconds > 0 && rate > 0 ? static_cast<size_t>(std::lround(seconds * rate)) : 0;
    const Recipe* r = find(name);
    Track t(frames, std::max(rate, 1), r && r->loop);
    if (r) r->make(t);
    return t.finish(r ? r->peak : 0);
}

}  // namespace frontend

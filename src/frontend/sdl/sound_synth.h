#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace frontend {

// Makes the game's sounds by code: mono samples in [-1, 1] at `rate` frames a second, exactly
// lround(seconds * rate) frames long, the same every run. Music clips loop seamlessly: notes that
// ring past the end wrap round to the start. An unknown name gives silence of that length.
std::vector<float> synthesizeClip(std::string_view name, float seconds, int rate);

// Frames [from, from + out.size()) of a music clip, going on from its start past its end: equal,
// sample for sample, to the same frames of synthesizeClip, but made on their own, so music can be
// made a piece at a time as it plays. False, with silence, for a clip that is not music.
bool synthesizeLoop(std::string_view name, float seconds, int rate, size_t from,
                    std::span<float> out);

// A music clip made a piece at a time, as it plays: its notes laid out once (35 to 50 KB, most
// of it one cycle of each timbre), then any frames of the loop made from them, running round its
// end. Any window made on its own is, sample for sample, the same frames of the whole clip.
class MusicLoop {
  public:
    // Makes silence for a clip that is not music.
    MusicLoop(std::string_view name, float seconds, int rate);
    ~MusicLoop();
    MusicLoop(MusicLoop&&) noexcept;

    // The loop's length; 0 for a clip that is not music.
    size_t frames() const;
    // Frames [from, from + out.size()) of the loop, going on from its start past its end.
    void make(size_t from, std::span<float> out) const;
    // Memory held for the notes.
    size_t bytes() const;

  private:
    struct Notes;
    std::unique_ptr<Notes> notes_;
};

// Whether there is a recipe for the clip (the rest are silent).
bool hasRecipe(std::string_view name);

}  // namespace frontend

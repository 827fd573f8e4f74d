#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/vec.h"

namespace engine {

class Audio;
class Object;

// How an image is drawn. Pictures are drawn by our own painter, never loaded from files.
enum class Shape { Rect, RoundedTile, Panel, Circle, Icon };

struct Image {
    Color color;
    Vec2 size{100, 100};
    Shape shape = Shape::RoundedTile;
    std::string icon;          // for Shape::Icon: a name the painter knows ("crown", "gem", ...)
    bool blocksInput = false;  // panels swallow presses that land on them
    // The game blinks this picture by hiding and showing its object; a painter that spares the
    // player flashes (reduced motion) draws it steadily, dimmed, in both phases instead.
    bool blinking = false;
};

enum class Align { Left, Center, Right };

struct Text {
    std::string text;
    float fontSize = 40;
    Color color;
    Align align = Align::Center;
    Vec2 box{200, 60};  // the label shrinks its font to fit this box
    // Drawn in white or in a near-black ink, whichever reads better on the image of the object
    // the text belongs to (a block's label on its tile, whatever colour the tile takes); the
    // colour's alpha still applies.
    bool inkFromTile = false;
    // A rim round the glyphs, in canvas units (0: none), for text that floats over pictures.
    float outline = 0;
    Color outlineColor{0.05f, 0.03f, 0.08f, 1};
};

struct Button {
    bool interactable = true;
    Vec2 size{0, 0};  // hit box; zero takes the image's size
    std::function<void()> onClick;
    // A panel's main action: the keyboard's focus starts on it rather than in reading order.
    bool mainAction = false;
    // How the button looks right now, kept up by the input each frame for the painter: the
    // pointer is over it, a press on it is held over it, it has the keyboard focus.
    bool hovered = false, held = false, focused = false;
};

// A press target with its own size. The handlers get the pointer in screen pixels of the view.
struct TouchArea {
    bool enabled = true;
    Vec2 size{100, 100};
    std::function<void(Vec2)> onPress;
    std::function<void(Vec2)> onDrag;
    std::function<void(Vec2)> onRelease;
    // The platform took the press away (the window lost focus, the app was paused): no release
    // follows, and the press must come to nothing.
    std::function<void(Vec2)> onCancel;
};

struct Light2D {
    bool enabled = false;
    Color color{1, 1, 1, 0.8f};
    float radius = 90;
};

// A burst of small fading sprites. The painter derives every sprite from the burst's age, so the
// effect needs no per-sprite state and looks the same in every run.
struct Particles {
    Color color{1, 1, 1, 1};
    int count = 14;
    float lifetime = 0.45f;
    float speed = 260;
    float size = 14;
    void play() {
        age = 0;
        playing = true;
        ++plays;
    }
    void advance(float dt) {
        if (!playing) return;
        age += dt;
        if (age >= lifetime) playing = false;
    }
    float age = 0;
    bool playing = false;
    int plays = 0;  // how many bursts were started: what tests look at
};

enum class AnimProperty { PositionX, PositionY, ScaleX, ScaleY, ScaleXY, Alpha };

struct KeyFrame {
    float time;
    float value;
};

struct AnimTrack {
    AnimProperty property;
    std::vector<KeyFrame> keys;  // in time order; values are linearly interpolated
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

// Key-frame clips on the object's local position, scale and alpha (of its image and text).
class Animator {
  public:
    std::vector<AnimClip> clips;
    std::string playOnShow;  // a clip restarted each time the object becomes shown

    void play(const std::string& clip);  // restarts the clip from its first key
    // Starts the clip unless it is already running: a repeated call does not rewind it.
    void playIfIdle(const std::string& clip);
    void stop() { current_ = -1; }
    bool isPlaying() const { return current_ >= 0; }
    const std::string& currentClip() const;
    float clipTime() const { return time_; }
    // Moves the clip on and applies it to the object; called once a frame by the runtime.
    void advance(Object& owner, float dt);

  private:
    void apply(Object& owner, const AnimClip& clip, float t) const;
    int current_ = -1;
    float time_ = 0;
};

// Plays clips through the runtime's audio. One-shots count as playing until their clip ends.
class AudioSource {
  public:
    explicit AudioSource(Audio& audio);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::string clip;  // what play() plays
    bool loop = false;
    float volume = 1;

    void playOneShot(const std::string& clip, float volume);
    // Starts `clip` from its beginning at `volume` times the scale, replacing what the source
    // played; without `loop` it plays through once.
    void play(float volumeScale = 1);
    void pause();
    void resume();
    void stop();
    bool isPlaying() const;  // playing and not paused
    bool isPaused() const;
    // Seconds into the clip of the last play(), kept while paused.
    float time() const;
    void setVolume(float v);
    int voice() const { return voice_; }
    Audio& audio() const { return audio_; }

  private:
    Audio& audio_;
    int voice_;
};

}  // namespace engine

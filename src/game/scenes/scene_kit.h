#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/components.h"
#include "engine/object.h"
#include "engine/object_builders.h"
#include "engine/vec.h"

// The pieces every screen's scene data is built from, and the game's palette, so the three
// screens share one look. Positions are local to the parent, in canvas units (y up).
namespace scene_kit {

using engine::Color;
using engine::Object;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

// The palette: deep night blue with warm accents.
inline constexpr Color kBackground{0.047f, 0.051f, 0.071f, 1};
inline constexpr Color kBar{0.12f, 0.12f, 0.17f, 1};
inline constexpr Color kWell{0.07f, 0.07f, 0.10f, 1};
inline constexpr Color kSlot{0.15f, 0.15f, 0.21f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kMuted{0.62f, 0.64f, 0.72f, 1};
inline constexpr Color kGold{1.0f, 0.80f, 0.24f, 1};
inline constexpr Color kGem{0.36f, 0.84f, 1.0f, 1};
inline constexpr Color kGreen{0.20f, 0.72f, 0.36f, 1};
inline constexpr Color kViolet{0.52f, 0.36f, 0.95f, 1};
inline constexpr Color kRed{0.90f, 0.30f, 0.22f, 1};
inline constexpr Color kDim{0.02f, 0.02f, 0.05f, 0.72f};
inline constexpr Color kCard{0.13f, 0.13f, 0.19f, 1};

// An empty object at a place; an image (a shape of a size and colour); a text label fitted into
// its box: the engine's own.
using engine::builders::image;
using engine::builders::label;
using engine::builders::node;
// One of the painter's icons, square.
Object& icon(Object& parent, const std::string& name, Vec3 at, float size, const char* what,
             Color c);
// A rounded button with an optional icon left of (or, on a tall button, above) its caption; the
// icon is "<name>Icon" and the caption "<name>Text".
Object& button(Object& parent, const std::string& name, Vec3 at, Vec2 size, Color c,
               const char* iconName, const std::string& caption, float font,
               std::function<void()> onClick);
// A full-screen dimmed panel that swallows every press under it, with a card "<name>Card" in the
// middle and an optional title "<name>Title" at its top. Hidden until shown.
Object& panel(Object& parent, const std::string& name, Vec2 card, const std::string& title);
// A confirmation, one style on every screen: a panel with its title, the question (the label
// `questionName`) and its consequence under it ("<questionName>Hint"), then `choices`.
inline constexpr Vec2 kConfirmCard{600, 480};
Object& confirmation(Object& parent, const std::string& name, const std::string& title,
                     const std::string& questionName, const std::string& question,
                     const std::string& hint);
// A confirmation's answers: the destructive Yes in red on the left, No on the right, and a
// close control at the card's top right.
void choices(Object& card, const std::string& yesName, std::function<void()> onYes,
             const std::string& noName, std::function<void()> onNo, const std::string& closeName,
             std::function<void()> onClose);

// An animation clip of key-frame tracks.
engine::AnimClip clip(const std::string& name, float length, bool loop,
                      std::vector<engine::AnimTrack> tracks);

}  // namespace scene_kit

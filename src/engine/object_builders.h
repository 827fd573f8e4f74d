#pragma once
#include <string>

#include "engine/color.h"
#include "engine/components.h"
#include "engine/object.h"
#include "engine/vec.h"

// The plain pieces a scene is built from in code: a placed object, an image, a label. Positions
// are local to the parent, in canvas units (y up). The game's scene kit adds its palette and
// composite pieces on top; the ad overlay uses them as they are.
namespace engine::builders {

// An empty object at a place.
Object& node(Object& parent, const std::string& name, Vec3 at);
// An image: a shape of a size and colour.
Object& image(Object& parent, const std::string& name, Vec3 at, Vec2 size, Color c,
              Shape shape = Shape::Panel);
// A text label fitted into its box.
Object& label(Object& parent, const std::string& name, Vec3 at, const std::string& text, float font,
              Color c, Vec2 box, Align align = Align::Center);

}  // namespace engine::builders

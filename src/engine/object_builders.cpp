/*
 * Builds scene objects in code: images and labels start as a plain placed child and gain one
 * component, and the child's reference comes back for further changes.
 */
#include "engine/object_builders.h"

namespace engine::builders {

Object& node(Object& parent, const std::string& name, Vec3 at) {
    Object& o = parent.createChild(name);
    o.localPosition = at;
    return o;
}

Object& image(Object& parent, const std::string& name, Vec3 at, Vec2 size, Color c, Shape shape) {
    Object& o = node(parent, name, at);
    Image& img = o.addImage();
    img.color = c;
    img.size = size;
    img.shape = shape;
    return o;
}

Object& label(Object& parent, const std::string& name, Vec3 at, const std::string& text, float font,
              Color c, Vec2 box, Align align) {
    Object& o = node(parent, name, at);
    // Filled by position, with align before box, unlike the parameters.
    o.addText() = {text, font, c, align, box};
    return o;
}

}  // namespace engine::builders

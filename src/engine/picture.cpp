#include "engine/picture.h"

#include <string_view>

#include "engine/word_hash.h"

namespace engine {

namespace {

using Digest = WordHash;

void addImage(Digest& d, const Image& img) {
    d.add(img.color), d.add(img.size), d.add(static_cast<uint64_t>(img.shape));
    d.add(std::string_view(img.icon)), d.add(img.blinking);
}

void addText(Digest& d, const Text& t) {
    d.add(std::string_view(t.text)), d.add(t.fontSize), d.add(t.color);
    d.add(static_cast<uint64_t>(t.align)), d.add(t.box), d.add(t.inkFromTile);
    d.add(t.outline), d.add(t.outlineColor);
}

void addObject(Digest& d, const Object& o) {
    const Image* img = o.image();
    d.add(o.activeSelf());
    if (!o.activeSelf() && !(img && img->blinking)) return;
    d.add(o.localPosition), d.add(o.localScale);
    if (img) addImage(d, *img);
    if (const Text* t = o.text()) addText(d, *t);
    if (const Button* b = o.button()) {
        d.add(b->interactable), d.add(b->hovered), d.add(b->held), d.add(b->focused);
        d.add(b->size);
    }
    if (const Light2D* l = o.light()) d.add(l->enabled), d.add(l->color), d.add(l->radius);
    if (const Particles* p = o.particles(); p && p->playing) {
        d.add(p->age), d.add(p->color), d.add(static_cast<uint64_t>(p->count));
        d.add(p->lifetime), d.add(p->speed), d.add(p->size);
    }
    // The child count keeps a moved subtree from reading like its old neighbours.
    d.add(static_cast<uint64_t>(o.children().size()));
    for (const auto& c : o.children()) addObject(d, *c);
}

}  // namespace

uint64_t pictureDigest(const Object& root) {
    Digest d;
    addObject(d, root);
    return d.value();
}

uint64_t PictureChanges::look(const Object* root) {
    uint64_t digest = root ? pictureDigest(*root) : 0;
    if (!looked_ || root != root_ || digest != digest_) ++count_;
    looked_ = true;
    root_ = root;
    digest_ = digest;
    return count_;
}

}  // namespace engine

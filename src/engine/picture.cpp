#include "engine/picture.h"

#include <cstring>
#include <string_view>

namespace engine {

namespace {

// A 64-bit multiply-xorshift mix, fed a word at a time: a few cycles per value, and a changed
// bit anywhere changes the whole digest.
class Digest {
  public:
    void add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdULL;
        h_ ^= h_ >> 32;
    }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(bool v) { add(static_cast<uint64_t>(v ? 0x5bd1e995 : 0x1b873593)); }
    void add(const Vec2& v) { add(v.x), add(v.y); }
    void add(const Vec3& v) { add(v.x), add(v.y), add(v.z); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(std::string_view s) {
        add(static_cast<uint64_t>(s.size()));
        uint64_t word = 0;
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            add(word);
        }
        if (i < s.size()) {
            word = 0;
            std::memcpy(&word, s.data() + i, s.size() - i);
            add(word);
        }
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x243f6a8885a308d3ULL;
};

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

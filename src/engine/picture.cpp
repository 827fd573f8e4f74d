#include "engine/picture.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/word_hash.h"

namespace engine {

namespace {

// The most 32-bit words addObject writes for one object, strings aside (55 now).
constexpr size_t kObjectWords = 72;

// What shows of an object and its subtree, fed value by value to a sink: a hash for the
// digest, or a recording that the next look compares word for word.
template <class Sink>
void addImage(Sink& d, const Image& img) {
    d.add(img.color), d.add(img.size), d.add(static_cast<uint64_t>(img.shape));
    d.add(std::string_view(img.icon)), d.add(img.blinking);
}

template <class Sink>
void addText(Sink& d, const Text& t) {
    d.add(std::string_view(t.text)), d.add(t.fontSize), d.add(t.color);
    d.add(static_cast<uint64_t>(t.align)), d.add(t.box), d.add(t.inkFromTile);
    d.add(t.outline), d.add(t.outlineColor);
}

// Where an object is in the world and how large, composed on the way down as
// Object::worldPosition and worldScale compose them (the same floats, without walking up again).
struct World {
    Vec3 position, scale;
    World below(const Object& o, bool isRoot) const {
        if (isRoot) return {o.worldPosition(), o.worldScale()};
        return {position + o.localPosition.scaled(scale), scale.scaled(o.localScale)};
    }
};

// `live`: the object and all above it are shown, so the input's hit test goes down to it (a
// blinking picture may be drawn hidden); `above`: the world place of its parent then.
template <class Sink>
void addObject(Sink& d, const Object& o, bool live, const World& above = {}, bool isRoot = true) {
    d.room(kObjectWords);
    const Image* img = o.image();
    d.add(o.activeSelf());
    if (!o.activeSelf() && !(img && img->blinking)) return;
    live = live && o.activeSelf();
    World here;
    if (live) {
        here = above.below(o, isRoot);
        d.hits(o, here.position, here.scale);
    }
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
    for (const auto& c : o.children()) addObject(d, *c, live, here, false);
}

// Every value as 32-bit words, appended: a store a value where a hash would chain a multiply,
// and an exact comparison (no two pictures can read alike). The words vector only grows: what
// lies past the record's size is room, kept from one look to the next.
class PictureRecord {
  public:
    PictureRecord(std::vector<uint32_t>& words, size_t& size, std::vector<uint32_t>& hits)
        : words_(words), hits_(hits), recorded_(size) {
        if (words_.size() < 1024) words_.resize(1024);
        data_ = words_.data();
        hits_.clear();
    }
    ~PictureRecord() { recorded_ = size_; }
    PictureRecord(const PictureRecord&) = delete;
    PictureRecord& operator=(const PictureRecord&) = delete;

    // Makes room for an object: its values are then written without a check each.
    void room(size_t words) {
        if (size_ + words > words_.size()) {
            words_.resize(2 * (size_ + words));
            data_ = words_.data();
        }
    }
    void add(uint64_t v) {
        put(static_cast<uint32_t>(v));
        put(static_cast<uint32_t>(v >> 32));
    }
    void add(float v) { put(bits(v)); }
    void add(bool v) { put(v ? 1u : 0u); }
    void add(const Vec2& v) { add(v.x), add(v.y); }
    void add(const Vec3& v) { add(v.x), add(v.y), add(v.z); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(std::string_view s) {
        const size_t words = (s.size() + 3) / 4;
        // The object's other values still have their room after the string.
        room(words + 1 + kObjectWords);
        put(static_cast<uint32_t>(s.size()));
        if (words == 0) return;
        data_[size_ + words - 1] = 0;  // the last word's padding
        std::memcpy(data_ + size_, s.data(), s.size());
        size_ += words;
    }
    // Everything the input's hit test reads: which shown objects take presses, in tree order,
    // each with how, where and how large, so that the same hits mean the same test result
    // whatever else of the picture changed. Which object it is counts too (one put in the
    // place of another alike is another hit): its address, and the tree's version, which
    // moves whenever an object goes or comes. Places and scales in the world are composed as
    // the hit test composes them on its way down.
    void hits(const Object& o, const Vec3& pos, const Vec3& scale) {
        const TouchArea* t = o.touchArea();
        const Button* b = o.button();
        const Image* img = o.image();
        const bool blocks = img && img->blocksInput;
        // A touch area switched off takes nothing (a block's, while it flies and merges).
        if (!(t && t->enabled) && !b && !blocks) return;
        const uint32_t kinds = (t ? 1u : 0u) | (t && t->enabled ? 2u : 0u) | (b ? 4u : 0u) |
                               (blocks ? 8u : 0u) | (img ? 16u : 0u);
        const auto at = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&o));
        hits_.insert(hits_.end(), {static_cast<uint32_t>(at), static_cast<uint32_t>(at >> 32),
                                   kinds, bits(pos.x), bits(pos.y), bits(scale.x), bits(scale.y)});
        if (t) hits_.insert(hits_.end(), {bits(t->size.x), bits(t->size.y)});
        if (b) hits_.insert(hits_.end(), {bits(b->size.x), bits(b->size.y)});
        if (img) hits_.insert(hits_.end(), {bits(img->size.x), bits(img->size.y)});
    }

  private:
    static uint32_t bits(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    void put(uint32_t w) { data_[size_++] = w; }
    std::vector<uint32_t>& words_;
    std::vector<uint32_t>& hits_;
    size_t& recorded_;
    uint32_t* data_;
    size_t size_ = 0;  // written; the vector past it is room
};

// The digest's hash takes the same values; it needs no room.
struct HashSink : WordHash {
    void room(size_t) {}
    void hits(const Object&, const Vec3&, const Vec3&) {}
};

}  // namespace

uint64_t pictureDigest(const Object& root) {
    HashSink d;
    addObject(d, root, false);
    return d.value();
}

uint64_t PictureChanges::look(const Object* root) {
    {
        PictureRecord record(next_, nextSize_, nextHits_);
        if (root) addObject(record, *root, true);
    }
    const bool same =
        looked_ && root == root_ && nextSize_ == lastSize_ &&
        std::equal(next_.begin(), next_.begin() + static_cast<long>(nextSize_), last_.begin());
    if (!same) ++count_;
    const uint64_t tree = root ? root->treeVersion() : 0;
    if (!looked_ || root != root_ || tree != tree_ || nextHits_ != lastHits_) ++hitCount_;
    looked_ = true;
    root_ = root;
    tree_ = tree;
    last_.swap(next_);
    std::swap(lastSize_, nextSize_);
    lastHits_.swap(nextHits_);
    return count_;
}

}  // namespace engine

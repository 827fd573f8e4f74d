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

template <class Sink>
void addObject(Sink& d, const Object& o) {
    d.room(kObjectWords);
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

// Every value as 32-bit words, appended: a store a value where a hash would chain a multiply,
// and an exact comparison (no two pictures can read alike).
class PictureRecord {
  public:
    explicit PictureRecord(std::vector<uint32_t>& words) : words_(words) {
        words_.resize(std::max<size_t>(words_.capacity(), 1024));
        data_ = words_.data();
    }
    ~PictureRecord() { words_.resize(size_); }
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
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(bits);
    }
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

  private:
    void put(uint32_t w) { data_[size_++] = w; }
    std::vector<uint32_t>& words_;
    uint32_t* data_;
    size_t size_ = 0;  // written; the vector past it is room
};

// The digest's hash takes the same values; it needs no room.
struct HashSink : WordHash {
    void room(size_t) {}
};

}  // namespace

uint64_t pictureDigest(const Object& root) {
    HashSink d;
    addObject(d, root);
    return d.value();
}

uint64_t PictureChanges::look(const Object* root) {
    {
        PictureRecord record(next_);
        if (root) addObject(record, *root);
    }
    if (!looked_ || root != root_ || next_ != last_) ++count_;
    looked_ = true;
    root_ = root;
    last_.swap(next_);
    return count_;
}

}  // namespace engine

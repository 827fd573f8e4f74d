#include "frontend/sdl/text_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/software_target.h"

using engine::Align;
using frontend::TextCache;

namespace {

struct Ask {
    std::string text = "128";
    int px = 20, boxW = 60, boxH = 30;
    SDL_Color rgb{255, 255, 255, 255};
    Align align = Align::Center;
    uint8_t shadow = 0;
    int outline = 0;
    SDL_Color rim{0, 0, 0, 255};
};

class TextCacheTest : public ::testing::Test {
  protected:
    TextCacheTest() : target(64, 64) {
        std::string error;
        EXPECT_TRUE(frontend::loadFont("", font, error)) << error;
        cache = std::make_unique<TextCache>(target.renderer(), font);
    }
    const TextCache::Label* ask(const Ask& a) {
        return cache->label(a.text, a.px, a.boxW, a.boxH, a.rgb, a.align, a.shadow, a.outline,
                            a.rim);
    }
    SDL_Texture* texture(const Ask& a) {
        const TextCache::Label* l = ask(a);
        return l ? l->texture : nullptr;
    }

    frontend::SoftwareTarget target;
    frontend::FontFile font;
    std::unique_ptr<TextCache> cache;
};

// Each way a label can be asked differently from another: each needs a picture of its own, and
// asking the first way again finds the first picture.
struct Change {
    const char* name;
    void (*apply)(Ask&);
};
const Change kChanges[] = {
    {"Text", [](Ask& a) { a.text = "256"; }},
    {"LongerText", [](Ask& a) { a.text = "1280"; }},
    {"Size", [](Ask& a) { a.px = 21; }},
    {"BoxWidth", [](Ask& a) { a.boxW = 61; }},
    {"BoxHeight", [](Ask& a) { a.boxH = 31; }},
    {"NoBox", [](Ask& a) { a.boxW = a.boxH = 0; }},
    {"Red", [](Ask& a) { a.rgb.r = 254; }},
    {"Green", [](Ask& a) { a.rgb.g = 254; }},
    {"Blue", [](Ask& a) { a.rgb.b = 254; }},
    {"Align", [](Ask& a) { a.align = Align::Left; }},
    {"Shadow", [](Ask& a) { a.shadow = 80; }},
    {"Outline", [](Ask& a) { a.outline = 2; }},
    {"RimColour",
     [](Ask& a) {
         a.outline = 2;
         a.rim.g = 9;
     }},
};

TEST_F(TextCacheTest, EveryDifferenceInTheAskMakesItsOwnLabel) {
    const Ask base;
    SDL_Texture* first = texture(base);
    ASSERT_NE(first, nullptr);
    // Each change is held against every label made before it (the rim's colour against the
    // rimmed label just before it).
    std::set<SDL_Texture*> seen{first};
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        Ask changed = base;
        c.apply(changed);
        SDL_Texture* t = texture(changed);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(seen.insert(t).second) << "found another ask's label";
        EXPECT_EQ(texture(changed), t);
    }
    const int renders = cache->renders();
    EXPECT_EQ(texture(base), first);
    for (const Change& c : kChanges) {
        Ask changed = base;
        c.apply(changed);
        texture(changed);
    }
    EXPECT_EQ(cache->renders(), renders) << "a label made already was made again";
}

// Labels asked for in every frame stay, with their pictures; the others go after kKeepFrames
// frames, each dropped texture reported once, and come back as new pictures when asked again.
TEST_F(TextCacheTest, KeepsTheLabelsInUseAndDropsTheRest) {
    constexpr int kLabels = 300;
    auto nth = [](int i) {
        Ask a;
        a.text = std::to_string(i);
        a.px = 8 + i % 5;
        return a;
    };
    std::vector<SDL_Texture*> made;
    for (int i = 0; i < kLabels; ++i) made.push_back(texture(nth(i)));
    std::vector<SDL_Texture*> dropped;
    for (uint64_t f = 0; f <= TextCache::kKeepFrames + 1; ++f) {
        for (int i = 0; i < kLabels; i += 2) ASSERT_EQ(texture(nth(i)), made[i]) << i;
        cache->endFrame(&dropped);
    }
    EXPECT_EQ(cache->size(), static_cast<size_t>(kLabels / 2));
    std::vector<SDL_Texture*> odd;
    for (int i = 1; i < kLabels; i += 2) odd.push_back(made[i]);
    std::sort(odd.begin(), odd.end());
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, odd);
    const int renders = cache->renders();
    for (int i = 0; i < kLabels; i += 2) EXPECT_EQ(texture(nth(i)), made[i]) << i;
    EXPECT_EQ(cache->renders(), renders);
    for (int i = 1; i < kLabels; i += 2) texture(nth(i));
    EXPECT_EQ(cache->renders(), renders + kLabels / 2);
}

// Past the cap, the labels asked for longest ago go first.
TEST_F(TextCacheTest, PastTheCapTheLeastRecentlyAskedGo) {
    const int over = 40, total = static_cast<int>(TextCache::kMaxLabels) + over;
    auto nth = [](int i) {
        Ask a;
        a.text = "n" + std::to_string(i);
        a.px = 6;
        return a;
    };
    for (int i = 0; i < total; ++i) texture(nth(i));
    texture(nth(0));  // asked again: now the most recent
    cache->endFrame();
    EXPECT_EQ(cache->size(), TextCache::kMaxLabels);
    const int renders = cache->renders();
    texture(nth(0));
    for (int i = over + 1; i < total; ++i) texture(nth(i));
    EXPECT_EQ(cache->renders(), renders) << "a recent label was dropped";
    for (int i = 1; i <= over; ++i) texture(nth(i));
    EXPECT_EQ(cache->renders(), renders + over);
}

}  // namespace

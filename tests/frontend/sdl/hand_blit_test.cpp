// Fills, copies and bands written by hand into an RGB888 target come out byte for byte as SDL's
// software renderer draws them, the unused fourth byte too: each case plays one list twice, onto
// two targets that hold the same picture, once drawing by hand and once through SDL only, and
// compares the targets' memory. Lists, pictures and backdrops are random but fixed by the case.
#include "frontend/sdl/hand_blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frontend/sdl/draw_list.h"
#include "frontend/sdl/software_target.h"

namespace {

constexpr int kW = 83, kH = 61;

enum What : unsigned {
    Fills = 1,       // opaque and blended fills
    Blended = 2,     // unscaled copies of per-pixel alpha pictures, alpha modulation 255
    Modulated = 4,   // the same modulated below 255, 0 and 1 and 254 among them
    Opaque = 8,      // unscaled copies of opaque pictures
    Bands = 16,      // opaque bands
    Stretched = 32,  // stretched copies, which stay SDL's, between the others
};

struct Case {
    const char* name;
    unsigned what;
    uint32_t seed;
    bool clipped;  // every operation in a clip that cuts into it from each side
    bool offside;  // operations reaching out of the target
};

const Case kCases[] = {
    {"Fills", Fills, 11, false, false},
    {"BlendedCopies", Blended, 12, false, false},
    {"ModulatedCopies", Modulated, 13, false, false},
    {"OpaqueCopiesAndBands", Opaque | Bands, 14, false, false},
    {"CutByClips", Fills | Blended | Modulated | Opaque | Bands, 15, true, false},
    {"PartlyOutside", Fills | Blended | Modulated | Opaque | Bands, 16, false, true},
    {"CutAndOutside", Fills | Blended | Modulated | Opaque | Bands, 17, true, true},
    {"AmongStretchedCopies", Fills | Blended | Modulated | Stretched, 18, true, true},
};

// The raw engine, whose sequence the standard fixes (its distributions it does not).
struct Dice {
    std::mt19937 rng;
    explicit Dice(uint32_t seed) : rng(seed) {}
    int in(int lo, int hi) {
        return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
    }
    uint8_t byte() { return static_cast<uint8_t>(rng()); }
    // The values rounding goes wrong at first, else any.
    uint8_t edgy() {
        static constexpr uint8_t kEdges[] = {0, 1, 2, 127, 128, 253, 254, 255};
        return in(0, 2) == 0 ? byte() : kEdges[in(0, 7)];
    }
};

struct Picture {
    uint32_t format;
    SDL_BlendMode blend;
    int w, h;
    std::vector<uint32_t> pixels;
};

// Per-pixel alpha pictures with runs of clear and opaque pixels between edgy ones, opaque
// pictures with every byte random (the fourth too), and a band of one colour.
std::vector<Picture> pictures(uint32_t seed) {
    Dice d(seed * 7919u);
    std::vector<Picture> out;
    for (auto [w, h] : {std::pair{13, 9}, {32, 20}, {7, 7}, {41, 30}}) {
        Picture p{SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, w, h, {}};
        for (int i = 0; i < w * h; ++i) {
            const int kind = d.in(0, 3);
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : d.edgy();
            p.pixels.push_back(a << 24 | (d.rng() & 0xFFFFFF));
        }
        out.push_back(std::move(p));
    }
    for (auto [w, h] : {std::pair{19, 11}, {36, 24}}) {
        Picture p{SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, w, h, {}};
        for (int i = 0; i < w * h; ++i) p.pixels.push_back(static_cast<uint32_t>(d.rng()));
        out.push_back(std::move(p));
    }
    Picture band{SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, 97, 16, {}};
    band.pixels.assign(static_cast<size_t>(band.w) * band.h, d.rng() & 0xFFFFFF);
    out.push_back(std::move(band));
    return out;
}

constexpr size_t kFirstOpaque = 4, kBand = 6;

std::vector<SDL_Texture*> upload(SDL_Renderer* r, const std::vector<Picture>& ps) {
    std::vector<SDL_Texture*> out;
    for (const Picture& p : ps) {
        SDL_Texture* t = SDL_CreateTexture(r, p.format, frontend::hand::textureAccess(r), p.w, p.h);
        if (t) {
            SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.w * 4);
            SDL_SetTextureBlendMode(t, p.blend);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
        out.push_back(t);
    }
    return out;
}

SDL_Color colour(Dice& d) {
    return {d.edgy(), d.edgy(), d.edgy(), d.edgy()};
}

// A place for something w x h: inside the target, or reaching out of it on any side.
SDL_Rect place(Dice& d, int w, int h, bool offside) {
    if (offside) return {d.in(-w + 1, kW - 1), d.in(-h + 1, kH - 1), w, h};
    return {d.in(0, kW - w), d.in(0, kH - h), w, h};
}

void build(frontend::DrawList& list, const Case& c, const std::vector<SDL_Texture*>& ts,
           const std::vector<Picture>& ps) {
    Dice d(c.seed);
    std::vector<unsigned> kinds;
    for (unsigned k = 1; k <= Stretched; k <<= 1)
        if (c.what & k) kinds.push_back(k);
    list.begin(kW, kH);
    for (int i = 0; i < 60; ++i) {
        const unsigned kind =
            kinds[static_cast<size_t>(d.in(0, static_cast<int>(kinds.size()) - 1))];
        const size_t pick = kind == Opaque  ? kFirstOpaque + d.in(0, 1)
                            : kind == Bands ? kBand
                                            : static_cast<size_t>(d.in(0, 3));
        const Picture& p = ps[pick];
        // Source: the whole picture or a part of it.
        SDL_Rect src{0, 0, p.w, p.h};
        if (d.in(0, 2) == 0) {
            src.x = d.in(0, p.w / 2), src.y = d.in(0, p.h / 2);
            src.w = d.in(1, p.w - src.x), src.h = d.in(1, p.h - src.y);
        }
        SDL_Rect dst;
        if (kind == Fills || kind == Bands)
            dst = place(d, d.in(1, kW - 1), d.in(1, kH), c.offside);
        else if (kind == Stretched)
            dst = place(d, d.in(1, 50), d.in(1, 40), c.offside);
        else
            dst = place(d, src.w, src.h, c.offside);
        if (c.clipped) {
            SDL_Rect clip{dst.x + d.in(0, dst.w / 3), dst.y + d.in(0, dst.h / 3), 0, 0};
            clip.w = dst.x + dst.w - d.in(0, dst.w / 3) - clip.x;
            clip.h = dst.y + dst.h - d.in(0, dst.h / 3) - clip.y;
            list.setClip(&clip);
        } else {
            list.setClip(nullptr);
        }
        switch (kind) {
            case Fills:
                list.fill(dst, colour(d), d.in(0, 1) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                break;
            case Blended:
                list.copy(ts[pick], dst, 255, &src);
                break;
            case Modulated:
                list.copy(ts[pick], dst, static_cast<uint8_t>(std::min<int>(d.edgy(), 254)), &src);
                break;
            case Opaque:
                list.copy(ts[pick], dst, 255, &src);
                break;
            case Bands:
                list.bands(ts[pick], p.h, dst);
                break;
            case Stretched:
                list.copy(ts[pick], dst, d.edgy(), &src);
                break;
        }
    }
}

void paintBackdrop(SDL_Surface* s, uint32_t seed) {
    Dice d(seed * 104729u);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < kW; ++x) row[x] = static_cast<uint32_t>(d.rng());
    }
}

class HandBlit : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(HandBlit, WritesTheBytesSdlWrites) {
    const Case& c = GetParam();
    if (!frontend::DrawList::addsLikeSdl())
        GTEST_SKIP() << "another SDL than the one drawing by hand matches: the window uses SDL's";
    const std::vector<Picture> ps = pictures(c.seed);
    frontend::SoftwareTarget byHand(kW, kH, frontend::SoftwareTarget::kWindowFormat);
    frontend::SoftwareTarget bySdl(kW, kH, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(byHand.valid() && bySdl.valid());
    auto play = [&](frontend::SoftwareTarget& t, bool direct) {
        paintBackdrop(t.surface(), c.seed);
        std::vector<SDL_Texture*> ts = upload(t.renderer(), ps);
        frontend::DrawList list;
        build(list, c, ts, ps);
        frontend::DrawList::Played p =
            list.play(t.renderer(), nullptr, direct ? t.surface() : nullptr);
        SDL_RenderFlush(t.renderer());
        for (SDL_Texture* tx : ts) SDL_DestroyTexture(tx);
        return p;
    };
    const frontend::DrawList::Played hand = play(byHand, true);
    const frontend::DrawList::Played sdl = play(bySdl, false);
    ASSERT_GT(hand.ops, 20);
    EXPECT_EQ(sdl.byHand, 0);
    // All of it by hand, but what stays SDL's: stretched copies, and unmodulated blends where
    // SDL would not blend with its MMX loop.
    if (!(c.what & Stretched) && (frontend::hand::blendsLikeSdl() || !(c.what & Blended)))
        EXPECT_EQ(hand.byHand, hand.ops);
    else
        EXPECT_GT(hand.byHand, 0);
    SDL_Surface* a = byHand.surface();
    SDL_Surface* b = bySdl.surface();
    for (int y = 0; y < kH; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) +
                                                           static_cast<size_t>(y) * a->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) +
                                                           static_cast<size_t>(y) * b->pitch);
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(ra[x], rb[x]) << std::hex << "at " << std::dec << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, HandBlit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

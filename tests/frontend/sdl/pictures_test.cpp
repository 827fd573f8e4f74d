// The picture of a scripted game stays the same: frames of the main screen, of a full board in
// the middle of a merge chain (glows and bursts), and of the game-over panel, saved as snapshots
// (in a window's pixel format) at half size and compared pixel for pixel with pictures kept next
// to this file, and with the same frame painted on an ARGB8888 picture. A change that means to
// alter the look writes new ones: UPMERGE_WRITE_PICTURES=1 ctest -R Pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/sdl/painter.h"
#include "frontend/sdl/snapshot.h"
#include "frontend/sdl/software_target.h"
#include "game/gamescreen/panel_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::path(UPMERGE_SOURCE_DIR) / "tests/frontend/sdl/pictures";

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* from) {
        if (from) s = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(from);
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    uint32_t rgb(int x, int y) const {
        const auto* row =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
};

// How many pixels of two pictures of one size differ, and where the first is.
struct Difference {
    int pixels = 0, x = -1, y = -1;
};
Difference compare(const Surface& a, const Surface& b) {
    Difference d;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x)
            if (a.rgb(x, y) != b.rgb(x, y) && d.pixels++ == 0) d.x = x, d.y = y;
    return d;
}

class PicturesTest : public panel_test::PanelFixture {
  protected:
    PicturesTest() {
        viewWidth = 360;
        viewHeight = 640;
    }
    void SetUp() override {}

    // The snapshot of the frame now, against the kept picture of that name and against the
    // frame painted on an ARGB8888 picture.
    void picture(const std::string& name) {
        const fs::path kept = kPictures / (name + ".png");
        const fs::path made = temp.path() / (name + ".png");
        std::string error;
        ASSERT_TRUE(frontend::saveSnapshot(*rt, made.string(), error)) << error;
        if (std::getenv("UPMERGE_WRITE_PICTURES")) {
            fs::create_directories(kPictures);
            fs::copy_file(made, kept, fs::copy_options::overwrite_existing);
            return;
        }
        Surface want(IMG_Load(kept.c_str())), got(IMG_Load(made.c_str()));
        ASSERT_NE(want.s, nullptr) << kept << ": " << IMG_GetError();
        ASSERT_NE(got.s, nullptr) << IMG_GetError();
        ASSERT_EQ(got.s->w, want.s->w);
        ASSERT_EQ(got.s->h, want.s->h);
        if (Difference d = compare(got, want); d.pixels > 0) {
            const fs::path keep = fs::current_path() / "pictures-now" / (name + ".png");
            fs::create_directories(keep.parent_path());
            fs::copy_file(made, keep, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << name << ": " << d.pixels << " pixels differ, the first at (" << d.x
                          << ", " << d.y << "): now " << std::hex << got.rgb(d.x, d.y) << ", kept "
                          << want.rgb(d.x, d.y) << std::dec << "; this frame is in " << keep;
        }
        frontend::SoftwareTarget argb(got.s->w, got.s->h, SDL_PIXELFORMAT_ARGB8888);
        frontend::Painter painter(argb.renderer(), font, nullptr, argb.format());
        painter.draw(*rt->root(), frontend::View{0, 0, viewWidth, viewHeight}, argb.width(),
                     argb.height());
        Surface other(SDL_DuplicateSurface(argb.surface()));
        Difference d = compare(got, other);
        EXPECT_EQ(d.pixels, 0) << name << " on ARGB8888 differs first at (" << d.x << ", " << d.y
                               << ")";
    }

    frontend::FontFile font = [] {
        frontend::FontFile f;
        std::string error;
        EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
        return f;
    }();
};

TEST_F(PicturesTest, TheMainScreen) {
    startProcess("Ana_Ekran");
    frames(3);
    picture("main_screen");
}

// Four columns full and a fifth that a 2 sets off down to its top: the chain merges upward
// with its glows and bursts on a full board, which then ends the game.
TEST_F(PicturesTest, AFullBoardMergingUpAndTheGameOverPanel) {
    startProcess();
    for (int c : {0, 1, 3, 4})
        for (int r = 0; r < 7; ++r) place(ladder::tagAt(11 + 7 * (c < 2 ? c : c - 1) + r), c, r);
    column(2, {ladder::tagAt(10), ladder::tagAt(5), ladder::tagAt(3), ladder::tagAt(2),
               ladder::tagAt(1), ladder::tagAt(0)});
    begin({0, 0, 0, 0});
    aimAndRelease(2);
    frames(5);
    picture("merging");
    frames(25);
    picture("merging_on");
    runUntilStill();
    frames(60);
    picture("praise");
}

TEST_F(PicturesTest, TheGameOverPanel) {
    startProcess();
    startGameOver();
    frames(90);
    picture("game_over");
}

// The milestone panel while its burst comes out from behind the new block, and the claim's
// fly-in on its way to the balance over the tap-to-continue panel.
TEST_F(PicturesTest, TheMilestonePanelAndTheClaim) {
    startProcess();
    startMilestone();
    frames(6);
    picture("milestone");
    tap("claimB");
    frames(2);
    picture("claim_fly_in");
}

}  // namespace

// The picture of a scripted game stays the same: frames of the main screen, of a full board in
// the middle of a merge chain (glows and bursts), and of the game-over panel, saved as snapshots
// at half size and compared pixel for pixel with pictures kept next to this file. A change that
// means to alter the look writes new ones: UPMERGE_WRITE_PICTURES=1 ctest -R Pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/sdl/snapshot.h"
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

class PicturesTest : public panel_test::PanelFixture {
  protected:
    PicturesTest() {
        viewWidth = 360;
        viewHeight = 640;
    }
    void SetUp() override {}

    // The snapshot of the frame now, against the kept picture of that name.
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
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < got.s->h; ++y)
            for (int x = 0; x < got.s->w; ++x)
                if (got.rgb(x, y) != want.rgb(x, y) && differ++ == 0) firstX = x, firstY = y;
        if (differ > 0) {
            const fs::path keep = fs::current_path() / "pictures-now" / (name + ".png");
            fs::create_directories(keep.parent_path());
            fs::copy_file(made, keep, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << name << ": " << differ << " pixels differ, the first at (" << firstX
                          << ", " << firstY << "): now " << std::hex << got.rgb(firstX, firstY)
                          << ", kept " << want.rgb(firstX, firstY) << std::dec
                          << "; this frame is in " << keep;
        }
    }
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

}  // namespace

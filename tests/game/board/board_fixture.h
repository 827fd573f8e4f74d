#pragma once
// The game screen run headless, frame by frame at 60 fps, with helpers to lay out a board, aim and
// throw, and read what the board holds. Each test gets a fresh process (statics reset, memory
// store) and a data folder of its own for the board file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/ladder.h"
#include "support/game_fixture.h"

namespace board_test {

inline constexpr float kDt = 1.0f / 60.0f;

// Play-area coordinates of a column (0 … 4, left to right) and a row (0 … 6, top to bottom).
inline float columnX(int column) {
    return board::columnX(column);
}
inline float rowY(int row) {
    return board::rowY(row);
}

struct BlockView {
    std::string tag;
    float x, y, scale;
    bool crown, light;
};

class BoardFixture : public test_support::GameFixture {
  protected:
    BoardFixture() { memoryStore = true; }
    void SetUp() override { startProcess(); }

    // Starts the process on a scene; the game screen is created at game time 0, no frame run yet.
    void startProcess(const std::string& scene = "Oyun_Ekrani") {
        GameFixture::startProcess(scene);
    }
    // Loads the game screen again, as the game does (at the end of a frame), so a test can set
    // the store and the board file up first. The old screen runs that frame: before its first
    // frame it would draw its first blocks then and rewrite the spawn-range keys, so run a frame
    // before setting those up.
    void reloadScreen() { load("Oyun_Ekrani"); }

    KoordKontrol& board() { return *KoordKontrol::instance; }
    using GameFixture::shown;
    bool shown(const engine::ObjectRef& o) { return OyunYonet::shown(o); }
    OyunYonet& screen() { return *OyunYonet::instance; }
    engine::Object& area() { return *screen().oyunalani.get(); }

    // The next results of the random source (ladder steps of the next draws), then the first
    // frame, which draws the current and the next block.
    void begin(const std::vector<int>& draws = {}) {
        queue(draws);
        frames(1);
    }
    void queue(const std::vector<int>& draws) {
        for (int d : draws) rt->random().queue(d);
    }

    // Puts a pool block on the board at a cell, dressed as the ladder step of `tag`, as a saved
    // board would be restored.
    engine::Object* placeAt(const std::string& tag, float x, float y) {
        auto& pool = OyunYonet::disardaBloklarList;
        EXPECT_FALSE(pool.empty());
        if (pool.empty()) return nullptr;
        engine::ObjectRef ref = pool.front();
        pool.erase(pool.begin());
        engine::Object* b = ref.get();
        int step = ladder::stepOfTag(tag);
        EXPECT_NE(step, ladder::kNoStep) << tag;
        block_parts::dress(*b, step);
        b->touchArea()->enabled = false;
        b->setParent(&area());
        b->setActive(true);
        b->localPosition = {x, y, 0};
        b->localScale = {1, 1, 1};
        OyunYonet::oyundaBloklarList.push_back(ref);
        return b;
    }
    engine::Object* place(const std::string& tag, int column, int row) {
        return placeAt(tag, columnX(column), rowY(row));
    }
    // Fills a column from the top with these tags.
    void column(int c, const std::vector<std::string>& tags) {
        for (size_t r = 0; r < tags.size(); ++r) place(tags[r], c, static_cast<int>(r));
    }

    // Makes the current block (the one the next press takes) carry `tag`.
    void setCurrent(const std::string& tag) {
        int step = ladder::stepOfTag(tag);
        board().y_blokSayiindis = step;
        board().y_blokSayi = ladder::numberAt(step);
        board().y_blokColor = ladder::paintColor(ladder::colorAt(step));
        if (engine::Object* c = KoordKontrol::blokumuz.get()) {
            c->tag = tag;
            c->image()->color = board().y_blokColor;
            block_parts::setLabel(*c, ladder::textAt(step));
        }
    }

    // Screen pixels over a column, at the board's middle row.
    engine::Vec2 columnScreen(int c) const {
        float w = viewWidth;
        return {w * board::kBandMargin + w * board::kBandWidth * (static_cast<float>(c) + 0.5f),
                viewHeight / 2};
    }
    // Pointer events are delivered at the next frame.
    void press(int c) { rt->input().press(columnScreen(c)); }
    void move(int c) { rt->input().move(columnScreen(c)); }
    void release() { rt->input().release(); }

    // Presses over a column, holds it (the preview shows after 0.16 s) and lets go: returns once
    // the release frame has run, which is also the first frame of the flight.
    void aimAndRelease(int c, int holdFrames = 12) {
        press(c);
        frames(holdFrames);
        release();
        frames(1);
    }
    // A whole turn: aim, throw, and wait for the board to come to rest.
    int throwInto(int c, int holdFrames = 12) {
        aimAndRelease(c, holdFrames);
        return runUntilStill();
    }
    // Nothing flies, merges or grows in.
    bool still() {
        return !board().firlatbool && !board().animyapbool && !board().yenibanimbaslat &&
               !board().yenibolusturanim;
    }
    int runUntilStill(int limit = 1200) {
        int n = 0;
        while (!still() && n < limit) {
            frames(1);
            ++n;
        }
        EXPECT_LT(n, limit) << "the board never came to rest";
        return n;
    }

    std::vector<BlockView> boardView() const {
        std::vector<BlockView> out;
        for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
            engine::Object* b = r.get();
            if (!b) continue;
            engine::Object* crown = block_parts::crown(*b);
            engine::Light2D* light = block_parts::light(*b);
            out.push_back({b->tag, b->localPosition.x, b->localPosition.y, b->localScale.x,
                           crown && crown->activeSelf(), light && light->enabled});
        }
        return out;
    }
    // "tag@column,row" for every block, in board-list order: compact for expectations.
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (const BlockView& v : boardView()) {
            float c = (v.x - board::kLeftColumnX) / board::kCell,
                  r = (board::kTopRowY - v.y) / board::kCell;
            out.push_back(v.tag + "@" + std::to_string(static_cast<int>(c)) + "," +
                          std::to_string(static_cast<int>(r)));
        }
        return out;
    }
    int soundCount(const std::string& clip) {
        int n = 0;
        for (const auto& s : rt->audio().played()) n += s.clip == clip;
        return n;
    }

    float& viewWidth = options.runtime.viewWidth;
    float& viewHeight = options.runtime.viewHeight;
    // A test that restarts the process on the same data folder keeps the store in a file.
    bool& memoryStore = options.runtime.memoryStore;
};

}  // namespace board_test

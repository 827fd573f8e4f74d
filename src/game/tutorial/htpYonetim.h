#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"
#include "engine/vec.h"
#include "game/board/geometry.h"

// The tutorial's fixed numbers: its colours, speeds, heights and words. The board it plays on has
// the game's geometry (board/geometry.h), but which blocks exist and how they merge is scripted.
namespace htp {

// A colour as 8-bit components, the way the tutorial's colours are given.
struct Colour8 {
    int r, g, b, a = 255;
    friend bool operator==(const Colour8&, const Colour8&) = default;
};
constexpr engine::Color paint(Colour8 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
}

inline constexpr Colour8 kBlock2{250, 66, 255};  // the ladder's 2, the first block thrown
inline constexpr Colour8 kBlock4{69, 197, 66};
inline constexpr Colour8 kBlock8{0, 178, 255};
inline constexpr Colour8 kBlock16{31, 116, 242};
inline constexpr Colour8 kBlock32{231, 50, 47};
inline constexpr Colour8 kBlock128{128, 128, 128};
inline constexpr Colour8 kColumnNormal{28, 28, 28, 244};
// A column lit for the next throw takes the colour of the block about to be thrown, faintly.
inline constexpr int kHighlightAlpha = 60;
constexpr Colour8 highlight(Colour8 block) {
    return {block.r, block.g, block.b, kHighlightAlpha};
}

// Play-area units a second.
inline constexpr float kClimbSpeed = 4000;
inline constexpr float kFallSpeed = 800;
inline constexpr float kRiseSpeed = 800;
inline constexpr float kSlideSpeed = 600;

// The columns the script uses (2, 3 and 4 of five) and its two rows.
inline constexpr float kColumn2X = board::columnX(1);
inline constexpr float kColumn3X = board::columnX(2);
inline constexpr float kColumn4X = board::columnX(3);
inline constexpr float kTopRowY = board::rowY(0);
inline constexpr float kSecondRowY = board::rowY(1);
// A climb lands once the block is this close under its row; a rise snaps up from as close.
inline constexpr float kLandingGap = 10;

// The waiting block sits here in the canvas; the play area is placed so that this is the launch
// line of the board, so the first throw starts without a jump.
inline constexpr engine::Vec3 kSpawnPoint{0, -430, 0};
inline constexpr float kPlayAreaY = kSpawnPoint.y - board::kLaunchY;

// The pop-up's own animation shrinks it; at this width it is done.
inline constexpr float kPopupEndScale = 0.3f;

// Where the finger stands to point at column 2 and column 3 (its tip is left of its centre).
inline constexpr engine::Vec3 kFingerAtColumn2{-74, 50, 0};
inline constexpr engine::Vec3 kFingerAtColumn3{50, 50, 0};

inline constexpr const char* kFirstPraise = "Nice work!";
inline constexpr const char* kPraise2 = "Awesome!";
inline constexpr const char* kPraise3 = "So amazing!";
inline constexpr const char* kPraise4 = "You have made big number!";

// The column names the touch rules read.
inline constexpr const char* kColumn2Name = "sutun2_I";
inline constexpr const char* kColumn3Name = "sutun3_I";

}  // namespace htp

// The tutorial's manager: the set-up, the spawn of the next block by copying, the shared
// movements and the four scripted steps with the final question. The column presses
// (sutunadokun) reach it only through the eight statics.
class htpYonetim : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references, filled by the scene data.
    Ref canvash;     // the tutorial's canvas
    Ref oyunalanih;  // the play area, parent of every block
    Ref sutun1, sutun2, sutun3, sutun4, sutun5;
    Ref altBlok2;     // the template of the first block to throw
    Ref usttekiBlok;  // the 2 at the top of column 3
    Ref blok8;        // the 8 at the top of column 1
    Ref fingerI;
    Ref niceworkAnimli;  // the praise pop-up, with its text child and its shrinking animation
    Ref finalSoruText;
    Ref replayB, okB, skipB;

    // --- Working state.
    Ref blokumuz;                    // the block being thrown, or the next one waiting
    Ref ustBlok;                     // the block above that merges downward
    Ref solBlok, sagBlok;            // the neighbours that merge sideways
    float yp = board::kLaunchY;      // the height of the block during a throw
    std::vector<Ref> tumObjelerImg;  // what the neighbour search of step 3 went through
    bool parmakkapat1bool = false, parmakkapat2bool = false, parmakkapat3bool = false,
         parmakkapat4bool = false;
    bool cek1bool = false, yerles1bool = false, blok1bittibool = false;
    bool cek2bool = false, cek22bool = false, blok2bittibool = false;
    bool cek3bool = false, yerles3bool = false, blok3bittibool = false;
    bool cek4bool = false, blok4bittibool = false;
    bool finalsorugosterbool = false;
    int kopyaSayisi = 0;  // copies made, for their names

    // --- Process-wide statics, shared with the column presses.
    static htpYonetim* instance;
    static bool firlat1bool, firlat2bool, firlat3bool, firlat4bool;  // throw n asked for, in flight
    static bool yapildi1bool, yapildi2bool, yapildi3bool, yapildi4bool;  // step n finished
    static void resetStatics() { engine::FreshStatics<htpYonetim>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
        visit("firlat1bool", firlat1bool);
        visit("firlat2bool", firlat2bool);
        visit("firlat3bool", firlat3bool);
        visit("firlat4bool", firlat4bool);
        visit("yapildi1bool", yapildi1bool);
        visit("yapildi2bool", yapildi2bool);
        visit("yapildi3bool", yapildi3bool);
        visit("yapildi4bool", yapildi4bool);
    }

    ~htpYonetim() override;
    void awake() override;
    void start() override;   // the set-up
    void update() override;  // the script step

    // The script step: every stage of the four steps and the final question, in a fixed order,
    // so a stage that an earlier one starts takes its first move in the same frame.
    void VFirlatHtp();
    // Copies a block with its label and colour to the spawn point and makes it the next block.
    void VBlokOlustur(const Ref& kaynak);

  private:
    void VAdim1(float dt);
    void VAdim2(float dt);
    void VAdim3(float dt);
    void VAdim4(float dt);
    void VFinalSoru();

    // The shared movements. Each returns true on the frame it has ended.
    void VKilitle(bool& parmakkapat);  // the first frame of a throw: finger hidden, columns off
    bool VTirman(float dt, float x, float trigger, float landing);
    bool VDus(float dt);     // the upper block falls into the thrown one
    bool VYuksel(float dt);  // the merged block rises into the top row
    bool VTebrik();          // the pop-up, shown until its animation has shrunk it
    void VAcKilit();         // the columns take presses again

    void VSutunlarTouch(bool on);
    void VSutunRengi(const Ref& sutun, htp::Colour8 renk);
    void VParmakGoster(engine::Vec3 at);
    void VTebrikYazisi(const char* text);
    void VTebrikBuyut();   // the pop-up back to full size for its next run
    void VKomsulariBul();  // step 3's neighbour search, by exact position
};

// The tutorial's manager: its statics, the set-up, the spawn by copying and the movements the
// four steps share. The steps themselves are in script.cpp.
#include "game/tutorial/htpYonetim.h"

#include <string>

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/persistence/keys.h"

htpYonetim* htpYonetim::instance = nullptr;
bool htpYonetim::firlat1bool = false;
bool htpYonetim::firlat2bool = false;
bool htpYonetim::firlat3bool = false;
bool htpYonetim::firlat4bool = false;
bool htpYonetim::yapildi1bool = false;
bool htpYonetim::yapildi2bool = false;
bool htpYonetim::yapildi3bool = false;
bool htpYonetim::yapildi4bool = false;

const engine::FreshStatics<htpYonetim> kFresh;  // the values just defined

// The check matters if a new manager has already put itself in instance: clearing it regardless
// would drop the newcomer.
htpYonetim::~htpYonetim() {
    if (instance == this) instance = nullptr;
}

void htpYonetim::awake() {
    instance = this;
}

void htpYonetim::start() {
    rt().prefs().setString(keys::ekran.name, keys::kHowtoplay);
    // Step 1 drops the 2 already standing at the top of column 3; step 2 later points ustBlok at
    // its own 16.
    ustBlok = usttekiBlok;
    VBlokOlustur(altBlok2);
    parmakkapat1bool = parmakkapat2bool = parmakkapat3bool = parmakkapat4bool = false;
    cek1bool = yerles1bool = blok1bittibool = false;
    cek2bool = cek22bool = blok2bittibool = false;
    cek3bool = yerles3bool = blok3bittibool = false;
    cek4bool = blok4bittibool = false;
    finalsorugosterbool = false;
    // A replay reloads the scene: the statics are what would carry the last run over.
    firlat1bool = firlat2bool = firlat3bool = firlat4bool = false;
    yapildi1bool = yapildi2bool = yapildi3bool = yapildi4bool = false;
    yp = board::kLaunchY;
}

void htpYonetim::update() {
    VFirlatHtp();
}

// Callers pass blokumuz itself, so re-pointing it below also changes what kaynak refers to: use
// from, not kaynak, after that.
void htpYonetim::VBlokOlustur(const Ref& kaynak) {
    engine::Object* from = kaynak.get();
    engine::Object* canvas = canvash.get();
    engine::Object* area = oyunalanih.get();
    if (!from || !canvas || !area) return;
    std::shared_ptr<engine::Object> copy = from->clone("kopyaBlok" + std::to_string(++kopyaSayisi));
    engine::Object& b = *copy;
    b.setParent(canvas);
    b.localScale = {1, 1, 1};
    b.localPosition = htp::kSpawnPoint;
    blokumuz = &b;
    // Into the play area, keeping its place and size on screen.
    const engine::Vec3 world = b.worldPosition(), size = b.worldScale(), inner = area->worldScale();
    b.setParent(area);
    b.setWorldPosition(world);
    // World size over the parent's scale gives the local size: 1 in an area scaled 0.5 becomes 2.
    // A zero scale leaves the size undivided.
    auto div = [](float a, float d) { return d == 0 ? a : a / d; };
    b.localScale = {div(size.x, inner.x), div(size.y, inner.y), div(size.z, inner.z)};
}

// Called on each frame of a throw, but the step's own flag lets the body run once. The columns
// then stay off until the praise has ended.
void htpYonetim::VKilitle(bool& parmakkapat) {
    if (parmakkapat) return;
    parmakkapat = true;
    if (engine::Object* f = fingerI.get()) f->setActive(false);
    VSutunlarTouch(false);
}

// The height is tested before the move, so the frame that crosses the trigger still answers false
// and the next call lands the block. A 0.05 s frame climbs 200 units, far more than the 10-unit
// gap.
bool htpYonetim::VTirman(float dt, float x, float trigger, float landing) {
    engine::Object* b = blokumuz.get();
    if (!b) return true;  // nothing to throw: the throw is over
    if (b->localPosition.y < trigger) {
        yp += htp::kClimbSpeed * dt;
        b->localPosition = {x, yp, 0};
        return false;
    }
    // Also pulls back a block that a long frame carried past its cell.
    b->localPosition = {x, landing, 0};
    return true;
}

// A missing upper block counts as fallen, so the step goes on to its merge instead of waiting.
bool htpYonetim::VDus(float dt) {
    engine::Object* u = ustBlok.get();
    if (u && u->localPosition.y > htp::kSecondRowY) {
        u->localPosition.y -= htp::kFallSpeed * dt;
        return false;
    }
    if (u) u->destroy();
    return true;
}

bool htpYonetim::VYuksel(float dt) {
    engine::Object* b = blokumuz.get();
    if (b && b->localPosition.y < htp::kTopRowY - htp::kLandingGap) {
        b->localPosition.y += htp::kRiseSpeed * dt;
        return false;
    }
    // The exact height matters after step 3: VKomsulariBul finds the new 32 by ==, which a block
    // merely within the gap would fail.
    if (b) b->localPosition = {b->localPosition.x, htp::kTopRowY, 0};
    return true;
}

// Only the scale tells the end, so a pop-up still at 0.3 or less would finish at once, unseen.
// VTebrikBuyut therefore has to run before the praise of steps 2, 3 and 4.
bool htpYonetim::VTebrik() {
    engine::Object* p = niceworkAnimli.get();
    if (p && p->localScale.x > htp::kPopupEndScale) {
        p->setActive(true);
        return false;
    }
    if (p) p->setActive(false);
    return true;
}

void htpYonetim::VAcKilit() {
    // yp still holds the height the last throw reached; without this the next block would jump up
    // there on its first frame.
    if (engine::Object* b = blokumuz.get()) yp = b->localPosition.y;
    VSutunlarTouch(true);
}

void htpYonetim::VSutunlarTouch(bool on) {
    for (const Ref* s : {&sutun1, &sutun2, &sutun3, &sutun4, &sutun5})
        if (engine::Object* o = s->get(); o && o->touchArea()) o->touchArea()->enabled = on;
}

void htpYonetim::VSutunRengi(const Ref& sutun, htp::Colour8 renk) {
    if (engine::Object* o = sutun.get(); o && o->image()) o->image()->color = htp::paint(renk);
}

void htpYonetim::VParmakGoster(engine::Vec3 at) {
    if (engine::Object* f = fingerI.get()) {
        f->localPosition = at;
        f->setActive(true);
    }
}

void htpYonetim::VTebrikYazisi(const char* text) {
    if (engine::Object* p = niceworkAnimli.get())
        if (engine::Text* t = p->label()) t->text = text;
}

void htpYonetim::VTebrikBuyut() {
    if (engine::Object* p = niceworkAnimli.get()) p->localScale = {1, 1, 1};
}

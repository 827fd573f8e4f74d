/*
 * Rewrites both claim labels from the shared static reward on show and on update: a reward of 20
 * gives 20 plain and 60 tripled.
 */
#include "game/gamescreen/ClaimAmounts.h"

#include <string>

#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"

namespace {

void setText(engine::ObjectRef& o, const std::string& text) {
    if (engine::Object* p = o.get(); p && p->text()) p->text()->text = text;
}

}  // namespace

void ClaimAmounts::show() {
    const float reward = OyunYonet::claimrak;
    setText(plain, "+" + KoordKontrol::plainText(reward) + " diamonds");
    setText(tripled, "+" + KoordKontrol::plainText(reward * 3) + " with an ad");
}

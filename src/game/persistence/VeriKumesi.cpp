#include "game/persistence/VeriKumesi.h"

#include "engine/fresh_statics.h"

std::vector<std::string> VeriKumesi::kBlokTagList;
std::vector<float> VeriKumesi::kBlokXList;
std::vector<float> VeriKumesi::kBlokYList;

namespace {
// The values just defined, as a fresh process holds them.
const engine::FreshStatics<VeriKumesi> kFresh;
}  // namespace

void VeriKumesi::resetStatics() {
    kFresh.reset();
}

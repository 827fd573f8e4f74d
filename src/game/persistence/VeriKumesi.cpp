/*
 * Defines the three board lists, then kFresh after them, because statics in one source file
 * initialise in order.
 */
#include "game/persistence/VeriKumesi.h"

#include "engine/fresh_statics.h"

std::vector<std::string> VeriKumesi::kBlokTagList;
std::vector<float> VeriKumesi::kBlokXList;
std::vector<float> VeriKumesi::kBlokYList;

const engine::FreshStatics<VeriKumesi> kFresh;  // the values just defined

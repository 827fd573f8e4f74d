#include "game/persistence/VeriKumesi.h"

std::vector<std::string> VeriKumesi::kBlokTagList;
std::vector<float> VeriKumesi::kBlokXList;
std::vector<float> VeriKumesi::kBlokYList;

void VeriKumesi::resetStatics() {
    kBlokTagList.clear();
    kBlokXList.clear();
    kBlokYList.clear();
}

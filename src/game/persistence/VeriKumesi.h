#pragma once
#include <string>
#include <vector>

#include "engine/fresh_statics.h"

// The board image of the last save or load, kept for the whole process: entry i of the three
// lists is one block (its ladder tag and its local position in the play area), in the order of
// the on-board list.
class VeriKumesi {
  public:
    static std::vector<std::string> kBlokTagList;
    static std::vector<float> kBlokXList;
    static std::vector<float> kBlokYList;

    // Back to a fresh process: three empty lists.
    static void resetStatics() { engine::FreshStatics<VeriKumesi>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("kBlokTagList", kBlokTagList);
        visit("kBlokXList", kBlokXList);
        visit("kBlokYList", kBlokYList);
    }
};

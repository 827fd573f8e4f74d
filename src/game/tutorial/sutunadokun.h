#pragma once
#include <string>

#include "engine/behaviour.h"

// The press handler of the two columns the script throws into ("sutun2_I" and "sutun3_I"). A
// press asks the manager for a throw by the touch rules; the manager's frame step does the rest.
class sutunadokun : public engine::Behaviour {
  public:
    // A press on the column this handler sits on.
    void VBasildi();
    // The four touch rules, tested in their order on the pressed column's name. A press that no
    // rule takes does nothing.
    static void VDokunmaKurali(const std::string& sutunAdi);
};

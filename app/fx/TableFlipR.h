#pragma once
// A prop that flips open to the right: states "Rup" (open) and "Rdown" (shut).
#include "app/fx/HingedProp.h"

class TableFlipR : public HingedProp {
  public:
    TableFlipR() : HingedProp("Rup", "Rdown") {}
    /// Authored: plays "Rup" and "Rdown".
    engine::anim::Animator* FlipR = nullptr;

  protected:
    engine::anim::Animator* Controller() const override { return FlipR; }
};

#pragma once
// A prop that flips open to the left: states "Lup" (open) and "Ldown" (shut).
#include "app/fx/HingedProp.h"

class TableFlipL : public HingedProp {
  public:
    TableFlipL() : HingedProp("Lup", "Ldown") {}
    /// Authored: plays "Lup" and "Ldown".
    engine::anim::Animator* FlipL = nullptr;

  protected:
    engine::anim::Animator* Controller() const override { return FlipL; }
};

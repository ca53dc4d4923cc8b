#pragma once
// Keeps its object (with its whole hierarchy) alive across scene loads, from its first frame.
#include "platform/core/Component.h"

namespace Telvo::Utils {

class DontDestroy : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Telvo::Utils

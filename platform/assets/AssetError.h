#pragma once
#include <string>

#include "platform/core/Error.h"

namespace engine::assets {

/// A scene or resource file that cannot be used. The message is one line naming the
/// file, the object and the field: "assets/scenes/Game.json: object 'Spout' (id 3):
/// field 'EmissionCount': expected an integer".
class AssetError : public FatalError {
  public:
    using FatalError::FatalError;
};

}  // namespace engine::assets

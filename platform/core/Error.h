#pragma once
// Errors that must stop the run (a scene or resource that cannot be used), as opposed to
// a fault inside one component's callback, which is logged and the frame goes on.
#include <stdexcept>
#include <string>

namespace engine {

class FatalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

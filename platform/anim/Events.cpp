// Clip event receivers: operations that component types register by name, called on the
// components of an animator's object.
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimInternal.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine::anim {
namespace {

struct Receiver {
    std::type_index type;
    std::function<bool(Component&)> callIfType;
};

std::unordered_map<std::string, std::vector<Receiver>>& Receivers() {
    static std::unordered_map<std::string, std::vector<Receiver>> r;
    return r;
}

}  // namespace

namespace detail {
void AddEventReceiver(const std::string& name, std::type_index type,
                      std::function<bool(Component&)> callIfType) {
    auto& list = Receivers()[name];
    for (auto& r : list) {
        if (r.type == type) {
            r.callIfType = std::move(callIfType);
            return;
        }
    }
    list.push_back(Receiver{type, std::move(callIfType)});
}
}  // namespace detail

bool HasAnimEvent(const std::string& name) {
    return Receivers().count(name) != 0;
}

int DispatchEvent(GameObject& obj, const std::string& function) {
    const auto it = Receivers().find(function);
    if (it == Receivers().end()) return 0;
    const std::vector<Receiver>& receivers = it->second;
    int called = 0;
    // By index, re-reading the size: a receiver may add components.
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
        const std::shared_ptr<Component> c = obj.components()[i];  // a receiver may destroy it
        if (c->IsDestroyed()) continue;
        for (const Receiver& r : receivers) {
            bool took = false;
            try {
                took = r.callIfType(*c);
            } catch (const FatalError&) {
                throw;
            } catch (const std::exception& e) {
                took = true;
                log::Error("Exception in animation event '" + function + "' on '" + obj.name() +
                           "': " + e.what());
            }
            if (took) {
                ++called;
                break;  // each component once, even if registered for a base and a derived type
            }
        }
    }
    return called;
}

}  // namespace engine::anim

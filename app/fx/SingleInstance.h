#pragma once
// Base for a component of which one instance is wanted: Singleton finds one in the loaded
// scenes or makes an object "<TypeName>_Singleton" for it. The first instance to wake is
// registered; later ones are left alone. A derived Wake must call SingleInstance::Wake.
//
//   class Vibrator : public TelvoUtils::Helper::SingleInstance<Vibrator> { ... };
//   Vibrator::Singleton()->Pulse();
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

namespace TelvoUtils::Helper {

/// The class name of a type without its namespaces ("Game::Audio::Mixer" -> "Mixer").
std::string ShortTypeName(const std::type_info& type);

template <class T>
class SingleInstance : public engine::Component {
  public:
    /// The registered instance; found or created on first use, and again once it is gone.
    static T* Singleton() {
        if (Missing()) {
            if (T* found = engine::FindActive<T>()) Register(*found);
        }
        if (Missing()) {
            auto* object = engine::CreateGameObject(ShortTypeName(typeid(T)) + "_Singleton");
            Register(*object->template AddComponent<T>());
        }
        return static_cast<T*>(m_instance.lock().get());
    }

    void Wake() override {
        if (Missing()) Register(*this);
    }

  protected:
    /// The registered instance; a weak reference, so a destroyed one (or one of an engine
    /// that is gone) counts as missing.
    static inline std::weak_ptr<engine::Component> m_instance;

  private:
    static bool Missing() {
        auto instance = m_instance.lock();
        return !instance || instance->IsDestroyed();
    }
    static void Register(engine::Component& c) { m_instance = c.weak_from_this(); }
};

}  // namespace TelvoUtils::Helper

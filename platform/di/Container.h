#pragma once
// Service container: registrations by type, single instances created eagerly or on
// demand, lookups that fall through to the parent container, and field injection into
// components (their injected fields are declared in the type registry, assets/Registry.h:
// `.Injected("GameManager", &UIManager::GameManager)`). Every registration is one instance,
// the same for every lookup.
//
//   container.Register<PrefsManager>().Construct().Eager();
//   // UserDataManager(PrefsManager*):
//   container.Register<UserDataManager>().Construct<PrefsManager>().Eager();
//   container.Register<SceneTransition>().Instance(transition).Eager();
//   container.Register<Level>().FoundInHierarchy();
//   container.Replace<Level>().ComponentOnNewCopyOf("Levels/3").Eager();
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Error.h"
#include "platform/core/Fwd.h"

namespace engine::di {

/// A lookup that no container in the chain can satisfy.
class ResolveError : public FatalError {
  public:
    using FatalError::FatalError;
};

/// Readable name of a C++ type ("Game::Managers::UserDataManager").
std::string TypeName(std::type_index t);

class Container;

/// One registration; built through the fluent RegistrationBuilder.
struct Registration {
    std::type_index type{typeid(void)};
    std::function<void*(Container&)> provide;  // makes or finds the instance
    void* instance = nullptr;                  // once made (single instance)
    // Runs once the instance is known, so what it injects may resolve this very
    // registration (a level whose own components ask for the level).
    std::function<void(Container&, void*)> finish;
    bool eager = false;
    bool resolving = false;  // guards against dependency cycles
};

template <class T>
class RegistrationBuilder {
  public:
    RegistrationBuilder(Container& c, Registration& b) : c_(c), b_(b) {}

    /// The given object is the instance.
    RegistrationBuilder& Instance(T* instance);
    /// The container constructs T, passing the registered instances of Deps.
    template <class... Deps>
    RegistrationBuilder& Construct();
    /// The single component of type T in the container's scene (inactive objects included).
    RegistrationBuilder& FoundInHierarchy();
    /// The component T on a new instance of the resource at `path`; the new instance's
    /// components are injected.
    RegistrationBuilder& ComponentOnNewCopyOf(const std::string& path);
    /// Created as soon as the container is installed rather than on first use.
    RegistrationBuilder& Eager() {
        b_.eager = true;
        return *this;
    }

  private:
    Container& c_;
    Registration& b_;
};

class Container {
  public:
    /// `engine` defaults to the scene's, else the parent's; copies of resources need one.
    explicit Container(Container* parent = nullptr, Scene* scene = nullptr,
                       Engine* engine = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    /// The first parent (for a scene's container: the project-wide one); null at the top.
    Container* Parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    /// The engine its resource copies are made in; null for a container outside one.
    Engine* engine() const { return engine_; }

    template <class T>
    RegistrationBuilder<T> Register() {
        return RegistrationBuilder<T>(*this, AddRegistration(typeid(T)));
    }
    /// Drops every registration of T in this container, then registers anew.
    template <class T>
    RegistrationBuilder<T> Replace() {
        Unregister(typeid(T));
        return Register<T>();
    }
    void Unregister(std::type_index type);
    bool IsRegistered(std::type_index type) const;

    template <class T>
    T* Resolve() {
        return static_cast<T*>(ResolveRaw(typeid(T), "a call to Resolve"));
    }
    /// Null instead of an error when nothing is registered.
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(TryResolveRaw(typeid(T)));
    }
    void* ResolveRaw(std::type_index type, const char* forWhom);
    void* TryResolveRaw(std::type_index type);

    /// Creates every eager registration not made yet, in registration order.
    void ResolveEager();
    /// Fills the injected fields of a component, of an object's hierarchy, of a scene.
    /// A required field without a service throws ResolveError naming the file (`file`, or
    /// the scene's), the object and the field.
    void Inject(Component& c, const std::string& file);
    void Inject(Component& c);
    void InjectHierarchy(GameObject& root, const std::string& file);
    void InjectHierarchy(GameObject& root);
    void InjectScene(Scene& s);

    /// Keeps an object alive as long as the container (instances it constructed).
    void Own(std::shared_ptr<void> p) { owned_.push_back(std::move(p)); }
    /// True while the scene is still being composed (new instances wake with the scene).
    bool composing = false;

  private:
    Registration& AddRegistration(std::type_index type);
    Registration* Find(std::type_index type);
    void* Provide(Registration& b);

    Container* parent_;
    Scene* scene_;
    Engine* engine_;
    std::vector<std::unique_ptr<Registration>> registrations_;
    std::vector<std::shared_ptr<void>> owned_;
};

// ------------------------------------------------------------------ details

namespace detail {
void* FindComponentInScene(Scene* scene, std::type_index type,
                           const std::function<void*(Component&)>& cast);
/// An unborn copy of the resource at `path` in the container's scene.
GameObject* InstantiateResourceFor(Container& c, const std::string& path);
/// Injects a copy of the resource at `path` made by InstantiateResourceFor and, outside
/// composition, wakes it.
void FinishResourceInstance(Container& c, GameObject& root, const std::string& path);
void* ComponentOn(GameObject& root, const std::function<void*(Component&)>& cast);
}  // namespace detail

template <class T>
RegistrationBuilder<T>& RegistrationBuilder<T>::Instance(T* instance) {
    b_.provide = [instance](Container&) -> void* { return instance; };
    return *this;
}

template <class T>
template <class... Deps>
RegistrationBuilder<T>& RegistrationBuilder<T>::Construct() {
    b_.provide = [](Container& c) -> void* {
        auto obj = std::make_shared<T>(c.template Resolve<Deps>()...);
        T* raw = obj.get();
        c.Own(std::move(obj));
        return raw;
    };
    return *this;
}

template <class T>
RegistrationBuilder<T>& RegistrationBuilder<T>::FoundInHierarchy() {
    b_.provide = [](Container& c) -> void* {
        return detail::FindComponentInScene(
            c.scene(), typeid(T), [](Component& comp) -> void* { return dynamic_cast<T*>(&comp); });
    };
    return *this;
}

template <class T>
RegistrationBuilder<T>& RegistrationBuilder<T>::ComponentOnNewCopyOf(const std::string& path) {
    b_.provide = [path](Container& c) -> void* {
        GameObject* root = detail::InstantiateResourceFor(c, path);
        void* found = detail::ComponentOn(
            *root, [](Component& comp) -> void* { return dynamic_cast<T*>(&comp); });
        if (!found) detail::FinishResourceInstance(c, *root, path);  // still joins the scene
        return found;
    };
    b_.finish = [path](Container& c, void* instance) {
        detail::FinishResourceInstance(c, static_cast<T*>(instance)->gameObject(), path);
    };
    return *this;
}

}  // namespace engine::di

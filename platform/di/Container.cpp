/*
 * Turns registrations into single instances and hands them to components. A lookup walks from this
 * container up through its parents, takes the newest matching registration and lets Provide make
 * its instance on first use; making one may resolve others, so lookups nest and a flag catches
 * cycles. Injection runs the same lookup for each declared field and names the file, object and
 * field when a required one fails. The functions in detail serve the providers and finish steps
 * that the header's templates set up.
 */
#include "platform/di/Container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <optional>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Engine.h"

namespace engine::di {

// Falls back to the mangled name when demangling fails. The demangler allocates its result with
// malloc, so it is released with free, which accepts null.
std::string TypeName(std::type_index t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    std::free(d);
    return out;
}

Container::Container(Container* parent, Scene* scene, Engine* engine)
    : parent_(parent),
      scene_(scene),
      engine_(engine   ? engine
              : scene  ? &scene->engine()
              : parent ? parent->engine_
                       : nullptr) {}

// Construct resolves its Deps before it calls Own, so a dependency sits earlier in owned_ than
// what uses it. The explicit loop is needed because std::vector does not promise an order for
// destroying its elements.
Container::~Container() {
    // Instances die in reverse order of creation (dependents before their dependencies).
    while (!owned_.empty()) owned_.pop_back();
}

// Each registration has its own allocation, so the reference held by a builder, or by a Provide in
// progress, survives growth of the vector.
Registration& Container::AddRegistration(std::type_index type) {
    auto b = std::make_unique<Registration>();
    b->type = type;
    registrations_.push_back(std::move(b));
    return *registrations_.back();
}

void Container::Unregister(std::type_index type) {
    std::erase_if(registrations_, [&](const auto& b) { return b->type == type; });
}

bool Container::IsRegistered(std::type_index type) const {
    for (auto& b : registrations_)
        if (b->type == type) return true;
    return false;
}

Registration* Container::Find(std::type_index type) {
    // The newest registration of a type wins.
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it)
        if ((*it)->type == type) return it->get();
    return nullptr;
}

void* Container::Provide(Registration& b) {
    if (b.instance) return b.instance;
    if (!b.provide) throw ResolveError("Registration of '" + TypeName(b.type) + "' has no source");
    if (b.resolving)
        throw ResolveError("Circular dependency while creating '" + TypeName(b.type) + "'");
    b.resolving = true;
    try {
        b.instance = b.provide(*this);
    } catch (...) {
        // Cleared on failure too, or the next attempt would be reported as a cycle.
        b.resolving = false;
        throw;
    }
    b.resolving = false;
    if (!b.instance)
        throw ResolveError("No instance of '" + TypeName(b.type) + "' could be found or made");
    if (b.finish) b.finish(*this, b.instance);
    return b.instance;
}

// Provide runs on the container that holds the registration, so a project-wide service gets its
// dependencies from that container and never sees a scene's registrations. Null means no
// registration was found; one that exists but cannot be made throws.
void* Container::TryResolveRaw(std::type_index type) {
    for (Container* c = this; c; c = c->parent_)
        if (Registration* b = c->Find(type)) return c->Provide(*b);
    return nullptr;
}

void* Container::ResolveRaw(std::type_index type, const char* forWhom) {
    if (void* p = TryResolveRaw(type)) return p;
    throw ResolveError("Unable to resolve '" + TypeName(type) + "' for " +
                       (forWhom && *forWhom ? forWhom : "an injected field"));
}

// One already made as a dependency is skipped: if the first registration constructs the second,
// the second's turn finds its instance set.
void Container::ResolveEager() {
    // Index loop: creating an instance may add registrations.
    for (std::size_t i = 0; i < registrations_.size(); ++i)
        if (registrations_[i]->eager && !registrations_[i]->instance) Provide(*registrations_[i]);
}

namespace {
// What error lines name as the file: the scene's file, or the scene for one built in code.
std::string FileOf(const Scene& s) {
    std::string file = assets::SceneFileLabel(s);
    return file.empty() ? "scene '" + s.name() + "'" : file;
}

std::string FileOf(const GameObject& o) {
    return o.scene() ? FileOf(*o.scene()) : std::string();
}

// "<file>: object '<name>': field '<field>'", as the loader names what it cannot use.
std::string Where(const Component& c, const std::string& file, const std::string& field) {
    return assets::Location{file, c.gameObject().name(), 0, field}.Describe();
}
}  // namespace

void Container::Inject(Component& c, const std::string& file) {
    // The lookup uses the component's dynamic type, and a type without a description is left
    // untouched.
    const assets::TypeDesc* type = assets::Registry::Get().Find(std::type_index(typeid(c)));
    if (!type) return;
    for (const assets::InjectedFieldDesc& f : type->injected) {
        const std::optional<std::type_index> service = f.service();
        void* instance = nullptr;
        try {
            if (service) instance = TryResolveRaw(*service);
        } catch (const ResolveError& e) {
            // For an optional field, a service that fails to be made counts as absent, and the
            // field is set to null below.
            if (!f.optional) throw ResolveError(Where(c, file, f.name) + ": " + e.what());
        }
        if (!instance && !f.optional)
            throw ResolveError(Where(c, file, f.name) + ": no service '" + TypeName(*service) +
                               "' is registered");
        f.assign(c, instance);
    }
}

void Container::Inject(Component& c) {
    Inject(c, FileOf(c.gameObject()));
}

void Container::InjectHierarchy(GameObject& root, const std::string& file) {
    for (std::size_t i = 0; i < root.components().size(); ++i) Inject(*root.components()[i], file);
    for (Transform* child : root.transform().Children()) InjectHierarchy(child->gameObject(), file);
}

void Container::InjectHierarchy(GameObject& root) {
    InjectHierarchy(root, FileOf(root));
}

void Container::InjectScene(Scene& s) {
    const std::string file = FileOf(s);
    for (GameObject* root : s.GetRootGameObjects()) InjectHierarchy(*root, file);
}

namespace detail {

// Searches depth first, each object's own components before its children, and the first match
// wins. Returns null when nothing matches, which Provide turns into an error.
void* FindComponentInScene(Scene* scene, std::type_index type,
                           const std::function<void*(Component&)>& cast) {
    if (!scene)
        throw ResolveError("'" + TypeName(type) +
                           "' is looked up in a hierarchy, but "
                           "the container has no scene");
    std::function<void*(GameObject&)> search = [&](GameObject& o) -> void* {
        for (auto& c : o.components())
            if (!c->IsDestroyed())
                if (void* p = cast(*c)) return p;
        for (Transform* child : o.transform().Children())
            if (void* p = search(child->gameObject())) return p;
        return nullptr;
    };
    for (GameObject* root : scene->GetRootGameObjects())
        if (void* p = search(*root)) return p;
    return nullptr;
}

GameObject* InstantiateResourceFor(Container& c, const std::string& path) {
    if (!c.engine()) throw ResolveError("Resource '" + path + "' needs a container in an engine");
    GameObject* templ = Resources::Load(*c.engine(), path);
    if (!templ) throw ResolveError("Resource '" + path + "' could not be found");
    return assets::InstantiateUnborn(templ, c.scene());
}

void FinishResourceInstance(Container& c, GameObject& root, const std::string& path) {
    c.InjectHierarchy(root, assets::ResourceFileLabel(path));
    // During composition the new instance wakes with the scene; later it wakes now.
    if (!c.composing) root.engine().ActivateNew(root);
}

// Looks at the root's own components only, not at its children.
void* ComponentOn(GameObject& root, const std::function<void*(Component&)>& cast) {
    for (auto& comp : root.components())
        if (void* p = cast(*comp)) return p;
    return nullptr;
}

}  // namespace detail
}  // namespace engine::di

#pragma once
// The engine's typed context: one object of each module-state type, owned by the engine.
//
//   engine.context().Emplace<TweenManager>();       // at Install; replaces any earlier one
//   engine.context().Get<TweenManager>()            // throws naming the type when missing
//   engine.context().Find<TweenManager>()           // null when missing
//   engine.context().FindOrEmplace<Sinks>()         // state made on first use
//
// Objects are destroyed in reverse order of creation when the engine goes, so a state made
// later (and possibly pointing into an earlier one) goes first. A new engine starts clean.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Context {
  public:
    Context() = default;
    ~Context() { Clear(); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// Makes the T of this context from `args`, replacing (and destroying) any earlier one.
    template <class T, class... Args>
    T& Emplace(Args&&... args) {
        Erase<T>();
        auto owned = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& ref = owned->value;
        entries_.push_back({KeyOf<T>(), std::move(owned)});
        return ref;
    }

    /// The T of this context, or null.
    template <class T>
    T* Find() const {
        for (const Entry& e : entries_)
            if (e.key == KeyOf<T>()) return &static_cast<Holder<T>*>(e.holder.get())->value;
        return nullptr;
    }

    /// The T of this context; throws when there is none.
    template <class T>
    T& Get() const {
        if (T* t = Find<T>()) return *t;
        throw std::logic_error(std::string("the engine has no ") + typeid(T).name() +
                               " (is its module installed?)");
    }

    /// The T of this context, default-made when missing.
    template <class T>
    T& FindOrEmplace() {
        if (T* t = Find<T>()) return *t;
        return Emplace<T>();
    }

    /// Destroys the T of this context, if any.
    template <class T>
    void Erase() {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->key == KeyOf<T>()) {
                auto holder = std::move(it->holder);
                entries_.erase(it);
                return;  // `holder` dies here, after the entry is gone
            }
    }

    /// Destroys everything, newest first.
    void Clear() {
        while (!entries_.empty()) {
            auto holder = std::move(entries_.back().holder);
            entries_.pop_back();
        }
    }

  private:
    // One address per type, compared as a pointer: module state is looked up on hot paths
    // (a pool spawn, a tween), where comparing type_info may compare names.
    template <class T>
    struct TypeKey {
        static constexpr char id = 0;
    };
    template <class T>
    static const void* KeyOf() {
        return &TypeKey<T>::id;
    }

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        template <class... Args>
        explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    struct Entry {
        const void* key;
        std::unique_ptr<HolderBase> holder;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine

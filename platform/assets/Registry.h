#pragma once
// Component registry: each component type registers its name, its authored fields and the
// fields a service container fills in, once:
//   assets::Register<FluidEmitter>("FluidEmitter")
//       .Field("EmissionCount", &FluidEmitter::EmissionCount)
//       .Field("Fluid", &FluidEmitter::Fluid)  // a reference: the file must set it
//       .Injected("Uimanager", &FluidEmitter::Uimanager);
//   assets::Register<Level>("Level")
//       .OptionalField("SecondCamPos", &Level::SecondCamPos);  // a reference that may be null
// The scene loader can then create it from a file, fill its fields, and copy it. Reference
// fields (objects, components) are checked once the file is built: one left null fails the
// load naming file, object and field, unless registered optional. Injected fields are never
// read from files; the container (platform/di) fills them when it composes a scene or copy
// and fails the same way when no service is there.
// Field types are read and written by FieldCodec<T> (Codecs.h); modules add their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Codecs.h"
#include "platform/assets/FieldCopy.h"
#include "platform/core/Component.h"

namespace engine::assets {

/// The most derived type of a component, the key its type is registered under. (A named
/// reference, so typeid reads no expression that could have side effects.)
inline std::type_index TypeOf(const Component& component) {
    return typeid(component);
}

struct FieldDesc {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
    /// For a reference that must be set: whether it is null (empty for every other field).
    std::function<bool(const Component&)> isMissing;
    /// Copies the field from a component of the same type without going through JSON;
    /// empty where the field's type has no FieldCopy (it is then written and read).
    std::function<void(Component& to, const Component& from, const CopyContext&)> copy;
};

/// A field the service container fills in.
struct InjectedFieldDesc {
    std::string name;
    /// The service's type; none when it is named by a component type not registered.
    std::function<std::optional<std::type_index>()> service;
    std::function<void(Component&, void*)> assign;
    bool optional = false;  // left null when there is no such service
};

struct TypeDesc {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    std::vector<InjectedFieldDesc> injected;
    const FieldDesc* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class Registry {
  public:
    static Registry& Get();
    TypeDesc& Add(const std::string& name, std::type_index type,
                  std::function<std::shared_ptr<Component>()> create);
    const TypeDesc* Find(const std::string& name) const;
    const TypeDesc* Find(std::type_index type) const;

  private:
    std::vector<std::unique_ptr<TypeDesc>> types_;
    std::unordered_map<std::string, TypeDesc*> byName_;
    std::unordered_map<std::type_index, TypeDesc*> byType_;
};

/// Whether a member type is a reference the loader resolves (an object or a component).
template <class M>
inline constexpr bool kIsReference = std::is_same_v<M, GameObject*> ||
                                     (std::is_pointer_v<M> &&
                                      std::is_base_of_v<Component, std::remove_pointer_t<M>>);

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}

    /// An authored field stored in a data member of T (or of a base of T). A reference
    /// (GameObject* or a component pointer) must be set by the file.
    template <class C, class M>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        AddField(name, member);
        if constexpr (kIsReference<M>) {
            d_.fields.back().isMissing = [member](const Component& c) {
                return static_cast<const T&>(c).*member == nullptr;
            };
        }
        return *this;
    }
    /// An authored reference that may legitimately stay null.
    template <class C, class M>
    TypeBuilder& OptionalField(const std::string& name, M C::*member) {
        static_assert(kIsReference<M>, "only references are checked for null");
        AddField(name, member);
        return *this;
    }
    /// A number field that must be at least `minimum`: a file below it fails at load, naming
    /// the field, rather than leaving the component to misbehave later.
    template <class C, class M>
    TypeBuilder& FieldAtLeast(const std::string& name, M C::*member, M minimum) {
        static_assert(std::is_base_of_v<C, T> && std::is_arithmetic_v<M>);
        d_.fields.push_back(
            FieldDesc{name,
                      [member, minimum](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                          M value{};
                          FieldCodec<M>::Read(j, value, ctx);
                          if (value < minimum)
                              ctx.Fail("must be at least " + std::to_string(minimum));
                          static_cast<T&>(c).*member = value;
                      },
                      [member](const Component& c, WriteContext& ctx) {
                          return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
                      },
                      {},
                      DirectCopy(member)});
        return *this;
    }
    /// A field read and written by functions of your own (for values behind setters);
    /// with `copy`, copies of a template take the field from it directly (Prototype.h),
    /// without it they are built from the file.
    TypeBuilder& Custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, ReadContext&)> read,
                        std::function<nlohmann::json(const T&, WriteContext&)> write,
                        std::function<void(T& to, const T& from)> copy = {}) {
        std::function<void(Component&, const Component&, const CopyContext&)> direct;
        if (copy)
            direct = [copy](Component& to, const Component& from, const CopyContext&) {
                copy(static_cast<T&>(to), static_cast<const T&>(from));
            };
        d_.fields.push_back(
            FieldDesc{name,
                      [read](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                          read(static_cast<T&>(c), j, ctx);
                      },
                      [write](const Component& c, WriteContext& ctx) {
                          return write(static_cast<const T&>(c), ctx);
                      },
                      {},
                      std::move(direct)});
        return *this;
    }

    /// A field the service container fills with its instance of S; composing fails
    /// when there is none.
    template <class C, class S>
    TypeBuilder& Injected(const std::string& name, S* C::*member) {
        AddInjected(
            name, member, [] { return std::optional<std::type_index>(typeid(S)); }, false);
        return *this;
    }
    /// An injected field left null when the container has no S.
    template <class C, class S>
    TypeBuilder& OptionalInjected(const std::string& name, S* C::*member) {
        AddInjected(
            name, member, [] { return std::optional<std::type_index>(typeid(S)); }, true);
        return *this;
    }
    /// An optional injected field whose service is the component type registered as
    /// `componentType` (S may be incomplete: the module of S need not be linked).
    template <class C, class S>
    TypeBuilder& OptionalInjected(const std::string& name, S* C::*member,
                                  const std::string& componentType) {
        AddInjected(
            name, member,
            [componentType]() -> std::optional<std::type_index> {
                const TypeDesc* t = Registry::Get().Find(componentType);
                return t ? std::optional<std::type_index>(t->type) : std::nullopt;
            },
            true);
        return *this;
    }

  private:
    template <class C, class M>
    void AddField(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        d_.fields.push_back(
            FieldDesc{name,
                      [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                          FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                      },
                      [member](const Component& c, WriteContext& ctx) {
                          return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
                      },
                      {},
                      DirectCopy(member)});
    }
    template <class C, class M>
    static std::function<void(Component&, const Component&, const CopyContext&)> DirectCopy(
        M C::*member) {
        if constexpr (FieldCopy<M>::kDirect) {
            return [member](Component& to, const Component& from, const CopyContext& ctx) {
                FieldCopy<M>::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member,
                                   ctx);
            };
        } else {
            return {};
        }
    }
    template <class C, class S>
    void AddInjected(const std::string& name, S* C::*member,
                     std::function<std::optional<std::type_index>()> service, bool optional) {
        static_assert(std::is_base_of_v<C, T>);
        d_.injected.push_back(InjectedFieldDesc{name, std::move(service),
                                                [member](Component& c, void* instance) {
                                                    static_cast<T&>(c).*member =
                                                        static_cast<S*>(instance);
                                                },
                                                optional});
    }

    TypeDesc& d_;
};

/// Registers component type T under `name` (re-registering replaces the fields).
template <class T>
TypeBuilder<T> Register(const std::string& name) {
    TypeDesc& d = Registry::Get().Add(name, typeid(T), [] { return std::make_shared<T>(); });
    d.fields.clear();
    d.injected.clear();
    return TypeBuilder<T>(d);
}

}  // namespace engine::assets

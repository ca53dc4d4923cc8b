#pragma once
// Component registry: each component type registers its name and authored fields once,
//   assets::Register<FluidEmitter>("FluidEmitter")
//       .Field("EmissionCount", &FluidEmitter::EmissionCount)
//       .Field("Fluid", &FluidEmitter::Fluid);
// and the scene loader can then create it from a file, fill its fields, and copy it.
// Field types are read and written by FieldCodec<T> (Codecs.h); modules add their own.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Codecs.h"
#include "platform/core/Component.h"

namespace engine::assets {

struct FieldDesc {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
};

struct TypeDesc {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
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

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}

    /// An authored field stored in a data member of T (or of a base of T).
    template <class C, class M>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        d_.fields.push_back(
            FieldDesc{name,
                      [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                          FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                      },
                      [member](const Component& c, WriteContext& ctx) {
                          return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
                      }});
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
                      }});
        return *this;
    }
    /// A field read and written by functions of your own (for values behind setters).
    TypeBuilder& Custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, ReadContext&)> read,
                        std::function<nlohmann::json(const T&, WriteContext&)> write) {
        d_.fields.push_back(
            FieldDesc{name,
                      [read](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                          read(static_cast<T&>(c), j, ctx);
                      },
                      [write](const Component& c, WriteContext& ctx) {
                          return write(static_cast<const T&>(c), ctx);
                      }});
        return *this;
    }

  private:
    TypeDesc& d_;
};

/// Registers component type T under `name` (re-registering replaces the fields).
template <class T>
TypeBuilder<T> Register(const std::string& name) {
    TypeDesc& d = Registry::Get().Add(name, typeid(T), [] { return std::make_shared<T>(); });
    d.fields.clear();
    return TypeBuilder<T>(d);
}

}  // namespace engine::assets

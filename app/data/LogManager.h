#pragma once
// One-line logging with the caller's type as prefix: "[Game.Managers.UserDataManager] =>
// message". The caller passes itself (a reference or `this`); the message is any value
// with a text form (strings, numbers, booleans, optionals, types with operator<<).
#include <charconv>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/log/Log.h"

namespace LogSystem {

class LogManager {
  public:
    /// Logs at information level.
    template <class Mono, class Message>
    static void Log(const Mono& mono, const Message& message) {
        Write(engine::log::Level::Info, TypeOf(mono), ToText(message));
    }
    /// Logs at warning level.
    template <class Mono, class Message>
    static void LogWarning(const Mono& mono, const Message& message) {
        Write(engine::log::Level::Warning, TypeOf(mono), ToText(message));
    }
    /// Logs at error level.
    template <class Mono, class Message>
    static void LogError(const Mono& mono, const Message& message) {
        Write(engine::log::Level::Error, TypeOf(mono), ToText(message));
    }

    /// "A::B::C" of a type as "A.B.C".
    static std::string TypeName(const std::type_info& type);

    /// The text form of a message; absent values (null, nullopt) give "".
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_same_v<T, std::nullptr_t> ||
                             std::is_same_v<T, std::nullopt_t>) {
            return {};
        } else if constexpr (std::is_pointer_v<T> &&
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
            return value ? std::string(value) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buf[64];
            const auto r = std::to_chars(buf, buf + sizeof buf, value);
            return std::string(buf, r.ptr);
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            return value.has_value() ? ToText(*value) : std::string();
        } else {
            static_assert(
                requires(std::ostream & os) { os << value; }, "message needs a text form");
            std::ostringstream os;
            os << value;
            return os.str();
        }
    }

  private:
    // The dynamic type of the caller; a null pointer gives the pointer's own type.
    template <class Mono>
    static std::string TypeOf(const Mono& mono) {
        if constexpr (std::is_pointer_v<Mono>) {
            if (!mono) return TypeName(typeid(std::remove_pointer_t<Mono>));
            return TypeName(typeid(*mono));
        } else {
            return TypeName(typeid(mono));
        }
    }

    static void Write(engine::log::Level level, std::string_view type, std::string_view message);
};

}  // namespace LogSystem

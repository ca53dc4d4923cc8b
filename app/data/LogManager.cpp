#include "app/data/LogManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace LogSystem {

std::string LogManager::TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

void LogManager::Write(engine::log::Level level, std::string_view type, std::string_view message) {
    std::string line;
    line.reserve(type.size() + message.size() + 6);
    line.append("[").append(type).append("] => ").append(message);
    engine::log::Write(level, line);
}

}  // namespace LogSystem

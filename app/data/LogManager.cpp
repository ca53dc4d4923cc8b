/*
 * Builds the readable type prefix and the final text of each log line, then hands it to the
 * engine's log.
 */
#include "app/data/LogManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace LogSystem {

std::string LogManager::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete. The view taken below points into this buffer.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string_view full = status == 0 && demangled ? demangled.get() : type.name();
    // "Game::Managers::X" reads "Game.Managers.X" (built anew rather than replaced in place).
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        // At the last character compare sees only one character, so it cannot match or read past
        // the end.
        if (full.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name;
}

void LogManager::Write(engine::log::Level level, std::string_view type, std::string_view message) {
    std::string line;
    line.reserve(type.size() + message.size() + 6);
    line.append("[").append(type).append("] => ").append(message);
    engine::log::Write(level, line);
}

}  // namespace LogSystem

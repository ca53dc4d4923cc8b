#pragma once
// References the fluid components cannot work without (authored or injected). A missing one
// is a fault of the content: it is raised as an error naming the field, which the engine logs
// and which ends that one callback, instead of being followed as a null pointer.
#include <stdexcept>
#include <string>

template <class T>
T& Required(T* reference, const char* field) {
    if (!reference) throw std::logic_error(std::string(field) + " is not set");
    return *reference;
}

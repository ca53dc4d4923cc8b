#pragma once
// References the fluid components cannot work without that no load check covers: the
// singletons, what a component takes at run time, what is found on a spawned copy. (Authored
// and injected fields are checked once, when the scene or copy is loaded and composed.) A
// missing one is raised as an error naming it, which the engine logs and which ends that one
// callback, instead of being followed as a null pointer.
#include <stdexcept>
#include <string>

template <class T>
T& Required(T* reference, const char* field) {
    if (!reference) throw std::logic_error(std::string(field) + " is not set");
    return *reference;
}

#pragma once
// Names of the storage types, for headers that only hold pointers or references to them.
namespace engine::storage {

class SettingsStore;

}  // namespace engine::storage

#pragma once
// Names of the asset types, for headers that only hold pointers or references to them.
namespace engine::assets {

class AssetError;
class Registry;
template <class S>
class StructFields;
template <class T>
class TypeBuilder;
struct TypeDesc;

}  // namespace engine::assets

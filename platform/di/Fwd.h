#pragma once
// Names of the di types, for headers that only hold pointers or references to them.
namespace engine::di {

class Container;
class ResolveError;
class SceneInstaller;
struct DiDef;
struct Registration;

}  // namespace engine::di

#pragma once
// Names of the tween types, for headers that only hold pointers or references to them.
namespace engine::tween {

class Sequence;
class TweenHandle;
class TweenManager;
class TweenSystem;
struct TweenDef;

}  // namespace engine::tween

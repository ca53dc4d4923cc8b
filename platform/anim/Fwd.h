#pragma once
// Names of the animation types, for headers that only hold pointers or references to them.
namespace engine::anim {

class AnimationSystem;
class Animator;
struct AnimatorController;
struct Clip;

}  // namespace engine::anim

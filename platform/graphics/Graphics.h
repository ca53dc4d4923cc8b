#pragma once
// What is seen: cameras, meshes and their renderers, flat shapes, world text, particles and
// materials, as components holding plain data. Nothing here touches GL; the display module
// reads ActiveRenderers(engine) / CollectDrawOrder() and Camera::main(engine) and draws.
//
//   Camera.h         camera, screen size, rays and screen/world conversions
//   Material.h       materials shared by pointer, named shared materials
//   Mesh.h           mesh data and blend shapes
//   MeshBuilders.h   plank (with its bend), rounded slab, disc, polygon prism
//   Renderer.h       the renderer base, the list of renderers, draw order
//   MeshRenderer.h   mesh renderer, skinned mesh renderer with blend-shape weights
//   ShapeRenderer.h  flat rounded rects, circles, capsules, polygons
//   TextLabel.h      text in the world
//   ParticleSystem.h CPU particles
//   GraphicsSystem.h the frame hook that advances particles
//   Noise.h          Perlin noise
//   Authoring.h      scene-file forms of the above
//   State.h          (internal) what the module keeps per engine
//   Shorthands.cpp   the calls for the engine of this thread (Camera::main(), materials)
//
// Setup: graphics::Install(engine) adds the GraphicsSystem and registers the types for
// scene files.
#include "platform/graphics/Authoring.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilders.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Noise.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeRenderer.h"
#include "platform/graphics/TextLabel.h"

namespace engine::graphics {

/// Registers Camera, MeshRenderer, SkinnedMeshRenderer, ShapeRenderer, TextLabel and
/// ParticleSystem with the component registry, with their authored fields.
void RegisterGraphicsTypes();

}  // namespace engine::graphics

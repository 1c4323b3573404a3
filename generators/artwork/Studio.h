#pragma once
// The studio the shiny parts reflect. The camera looks straight down (-z) on the panel; x runs
// right and y down the picture, z up towards the camera. A large soft box hangs above the top
// left, a strip light low on the right, a dark room between them, the grey panel below.

#include "Shading.h"

namespace artwork {

// What a ray leaving a surface in unit `direction` sees.
LinearRgb StudioLight(Vec3 direction);

// Straight down, the camera's view of the middle of the panel.
constexpr Vec3 VIEW_DOWN{0.0, 0.0, -1.0};

// The camera's ray in unit direction `view` after a mirror bounce off a surface of unit `normal`.
Vec3 Reflected(Vec3 normal, Vec3 view);

// Polished chrome with unit surface `normal`, seen along `view`.
LinearRgb Chrome(Vec3 normal, Vec3 view);

// The unit direction towards the key light, and the same flattened into the picture's plane.
Vec3 KeyLight();
Vec2 KeyLightAcross();

} // namespace artwork

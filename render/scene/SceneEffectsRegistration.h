// The material, shadow, snow, liquid and hot-map scene components: their
// registration by type name and the resets of their registries.
#pragma once

void RegisterSceneEffects();

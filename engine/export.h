/*
 * Gives marked symbols default visibility, so other libraries can link to them.
 */
#pragma once

#if defined(VELMORA_ENGINE_BUILD)
#define VELMORA_ENGINE_EXPORT __attribute__((visibility("default")))
#else
#define VELMORA_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#pragma once

#include "synth.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One sound effect: its path under the assets folder and how to make it.
struct SoundRecipe {
    std::string path;
    std::function<Buffer()> make;
};

// Every sound the App plays, under the exact paths it asks for.
const std::vector<SoundRecipe>& soundRecipes();

} // namespace assetgen

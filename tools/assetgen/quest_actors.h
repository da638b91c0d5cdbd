#pragma once

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

namespace assetgen {

// One generated quest file: its path below the assets folder and its bytes.
struct QuestActorFile {
    std::string path;
    QByteArray bytes;
};

// The four quest actors (three heroes and the villain) as rigged low-poly
// figures: "quest_roll/meshy/rigged/<key>.glb" without clips and
// "quest_roll/meshy/animations/<key>_<clip>.glb" holding one clip each.
// Every figure has the same skeleton (Hips at its root under the plain node
// Armature) and every part of its mesh follows exactly one bone.
std::vector<QuestActorFile> questActorModels();

struct QuestActorImage {
    std::string path;
    QImage image;
};

// The flat pictures of the four actors for the 2D stage,
// "quest_roll/meshy/refine/<key>_alpha.png", with transparency.
std::vector<QuestActorImage> questActorImages();

} // namespace assetgen

#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace assetgen {

// One generated die model: its path below the assets folder and its bytes.
struct DieModelFile {
    std::string path;
    QByteArray bytes;
};

// The four die models, built from the collision hulls and face tables the
// dice physics uses: node "<kind>" is the flat-shaded body, node
// "<kind>_numbers" the numerals as raised geometry on every face.
std::vector<DieModelFile> dieModels();

} // namespace assetgen

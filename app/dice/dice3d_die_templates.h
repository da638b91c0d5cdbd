#pragma once

#include "app/dice/die_kind.h"

#include <QMap>

#include <memory>

namespace scene3d {
class Group;
}

namespace velmora {

// One die template per kind, parsed from its model once per stage and kept
// across re-created views: a group "<kind>_template" holding the body node
// (scaled by the kind's scale) and its numerals, or the kind's fallback
// solid when the model is missing or has no body.
class Dice3dDieTemplates {
public:
    const scene3d::Group& get(DieKind kind);
    bool isLoaded(DieKind kind) const { return _templates.contains(kind); }
    // How many models were parsed (each kind at most once).
    int loadCount() const { return _loads; }

private:
    QMap<DieKind, std::shared_ptr<scene3d::Group>> _templates;
    int _loads = 0;
};

} // namespace velmora

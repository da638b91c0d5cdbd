/*
 * Holds the fixed data of each die kind and reads which face an orientation shows. The face tables
 * pair a value with its normal in model space. faceUp, flatness and upFaceNormal all go through
 * findUpFace, which rotates the normals of the kind's table and keeps the one pointing highest, so
 * the three agree for the same orientation. Names and asset paths are built from the side count.
 */
#include "app/dice/die_kind.h"

#include <limits>

namespace velmora {

namespace {

// The shipped models' faces; d8, d12 and d20 are not aligned with the model
// axes, so these rows are data rather than an ideal solid.
QList<DiceFaceTopology> d6Table() {
    // Each row is a face value and its outward normal. Opposite faces add up to 7, as 1 and 6 do
    // on the y axis.
    return {
        {1, 0, 1, 0}, {6, 0, -1, 0}, {3, 1, 0, 0}, {4, -1, 0, 0}, {2, 0, 0, 1}, {5, 0, 0, -1},
    };
}

// Opposite faces add up to 9 here, 13 on the d12 and 21 on the d20. Row order matters beyond this
// table: diceRestHeight uses a row's index to pick the matching hull face.
QList<DiceFaceTopology> d8Table() {
    return {
        {6, -0.501867, 0.539618, 0.675975},  {7, 0.160308, -0.376297, 0.912525},
        {5, -0.315645, -0.948414, 0.029641}, {8, -0.97782, -0.032501, -0.20691},
        {4, 0.315645, 0.948415, -0.029639},  {1, 0.97782, 0.032499, 0.20691},
        {3, 0.501868, -0.539618, -0.675974}, {2, -0.160308, 0.376296, -0.912525},
    };
}

QList<DiceFaceTopology> d12Table() {
    return {
        {12, 0.036488, -0.999257, -0.012414}, {8, -0.834886, -0.481349, 0.266963},
        {7, 0.012673, -0.458125, 0.888797},   {3, -0.506109, -0.45694, -0.731478},
        {9, 0.865269, -0.419363, 0.274672},   {11, 0.544644, -0.41863, -0.726713},
        {2, -0.544644, 0.41863, 0.726713},    {4, -0.865269, 0.419363, -0.274672},
        {10, 0.506109, 0.45694, 0.731478},    {6, -0.012673, 0.458125, -0.888797},
        {5, 0.834886, 0.481349, -0.266963},   {1, -0.036488, 0.999257, 0.012414},
    };
}

QList<DiceFaceTopology> d20Table() {
    return {
        {5, 0.447266, -0.692306, 0.566274},    {13, 0.92383, -0.346242, 0.163262},
        {11, 0.737325, -0.430773, -0.520371},  {4, 0.145496, -0.829078, -0.539871},
        {18, -0.033769, -0.990713, 0.131713},  {15, 0.110058, -0.211087, 0.971252},
        {1, 0.881155, 0.348856, 0.319165},     {9, 0.579382, 0.212085, -0.786979},
        {14, -0.378216, -0.432389, -0.818531}, {2, -0.668273, -0.693919, 0.268117},
        {7, 0.378216, 0.432389, 0.818531},     {19, 0.668273, 0.693919, -0.268117},
        {6, -0.110058, 0.211087, -0.971252},   {20, -0.881155, -0.348856, -0.319165},
        {12, -0.579382, -0.212085, 0.786979},  {17, -0.145496, 0.829078, 0.539871},
        {3, 0.033769, 0.990713, -0.131713},    {16, -0.447266, 0.692306, -0.566274},
        {8, -0.92383, 0.346242, -0.163262},    {10, -0.737325, 0.430773, 0.520371},
    };
}

// The face pointer refers into the static table that topology() returns and owns nothing.
struct UpFace {
    const DiceFaceTopology* face;
    glm::vec3 worldNormal;
};

UpFace findUpFace(DieKind kind, const glm::quat& orientation) {
    // The search starts at the first row, so an orientation that compares
    // with nothing (NaN) still reads a face instead of none.
    const QList<DiceFaceTopology>& faces = topology(kind);
    UpFace best{&faces.first(), orientation * faces.first().normal()};
    float bestY = -std::numeric_limits<float>::infinity();
    for (const DiceFaceTopology& face : faces) {
        // glm's quat * vec3 is q v q^-1 for a unit quaternion.
        const glm::vec3 rotated = orientation * face.normal();
        // Only a strictly higher normal replaces the best one, so an exact tie goes to the earlier
        // row. For a d6 given a half turn about x, the normal of 6 becomes (0, 1, 0) and wins.
        if (rotated.y > bestY) {
            bestY = rotated.y;
            best.face = &face;
            best.worldNormal = rotated;
        }
    }
    return best;
}

} // namespace

int sides(DieKind kind) {
    switch (kind) {
    case DieKind::d6:
        return 6;
    case DieKind::d8:
        return 8;
    case DieKind::d12:
        return 12;
    case DieKind::d20:
        return 20;
    }
    // Reaching this is undefined behaviour, so a kind must be one of the four enumerators. A new
    // kind needs its own case here and in scale(), besides a face table.
    Q_UNREACHABLE();
    return 6;
}

QString modelAsset(DieKind kind) {
    // The file name follows kindName, so a d20 loads assets/dice3d/d20.glb and changing the name
    // format would change the path too.
    return QStringLiteral("assets/dice3d/") + kindName(kind) + QStringLiteral(".glb");
}

double scale(DieKind kind) {
    switch (kind) {
    case DieKind::d6:
        return 8.0;
    case DieKind::d8:
        return 10.0;
    case DieKind::d12:
        return 9.0;
    case DieKind::d20:
        return 8.5;
    }
    Q_UNREACHABLE();
    return 8.0;
}

QString kindName(DieKind kind) {
    return QLatin1Char('d') + QString::number(sides(kind));
}

QString toString(DieKind kind) {
    return QStringLiteral("DieKind.") + kindName(kind);
}

const QList<DiceFaceTopology>& topology(DieKind kind) {
    // Function-local statics: built once on first use, thread-safe to initialise.
    static const QList<DiceFaceTopology> d6 = d6Table();
    static const QList<DiceFaceTopology> d8 = d8Table();
    static const QList<DiceFaceTopology> d12 = d12Table();
    static const QList<DiceFaceTopology> d20 = d20Table();
    return pickForDieKind(kind, d6, d8, d12, d20);
}

// A tilted die still reads as a face, the one nearest to pointing up; use flatness to tell whether
// it really lies flat.
int faceUp(DieKind kind, const glm::quat& orientation) {
    return findUpFace(kind, orientation).face->value();
}

// For a unit quaternion this is the cosine of the angle between the top face's normal and the
// vertical: 1 when flat, about 0.985 at a tilt of 10 degrees, and about 0.707 for a d6 balanced on
// an edge.
double flatness(DieKind kind, const glm::quat& orientation) {
    return findUpFace(kind, orientation).worldNormal.y;
}

glm::vec3 upFaceNormal(DieKind kind, const glm::quat& orientation) {
    return findUpFace(kind, orientation).worldNormal;
}

} // namespace velmora

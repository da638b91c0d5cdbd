/*
 * Keeps faces in die order for display but compares and hashes sorted copies, so the order of the
 * dice does not matter to sets and lookups.
 */
#include "app/dice/dice_roll_outcome.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace velmora {

DiceRollOutcome::DiceRollOutcome(QList<int> faces) : _faces(std::move(faces)) {}

// No faces give 0.
int DiceRollOutcome::total() const {
    return std::accumulate(_faces.cbegin(), _faces.cend(), 0);
}

QList<int> DiceRollOutcome::sortedFaces() const {
    QList<int> sorted = _faces;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString DiceRollOutcome::toString() const {
    QStringList parts;
    parts.reserve(_faces.size());
    for (int face : _faces) {
        parts.append(QString::number(face));
    }
    return QStringLiteral("DiceRollOutcome([") + parts.join(QStringLiteral(", ")) +
           QStringLiteral("], total ") + QString::number(total()) + QLatin1Char(')');
}

bool operator==(const DiceRollOutcome& a, const DiceRollOutcome& b) {
    // The size check avoids two sorted copies when the counts differ; [6, 1] equals [1, 6].
    return a._faces.size() == b._faces.size() && a.sortedFaces() == b.sortedFaces();
}

std::size_t qHash(const DiceRollOutcome& outcome, std::size_t seed) {
    const QList<int> sorted = outcome.sortedFaces();
    // qHashRange depends on order, so hashing unsorted faces would give equal outcomes different
    // hashes.
    return qHashRange(sorted.cbegin(), sorted.cend(), seed);
}

} // namespace velmora

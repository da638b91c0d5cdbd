/*
 * Classifies three dice as one hand and words the result. evaluate rejects bad input, sorts a copy
 * and tests the patterns on its low, middle and high face, storing a point or a triple value just
 * for the kinds that have one. The text methods then work from the stored kind and values;
 * shareText also lists the sorted faces.
 */
#include "app/dice/cee_lo_roll.h"

#include "app/platform/errors.h"

#include <QStringList>

#include <algorithm>

namespace velmora {

namespace {

const QString& middleDotSeparator() {
    static const QString separator = QStringLiteral(" \u00B7 ");
    return separator;
}

} // namespace

CeeLoRoll::CeeLoRoll(CeeLoRollKind kind, QList<int> faces, std::optional<int> point,
                     std::optional<int> tripleValue)
    : _kind(kind), _faces(std::move(faces)), _point(point), _tripleValue(tripleValue) {}

CeeLoRoll CeeLoRoll::evaluate(const QList<int>& rolledFaces) {
    // The size test is needed besides the range test: all_of is true for an empty list, and the
    // at() calls below rely on three elements.
    const bool legal =
        rolledFaces.size() == 3 && std::all_of(rolledFaces.cbegin(), rolledFaces.cend(),
                                               [](int face) { return face >= 1 && face <= 6; });
    if (!legal) {
        throw ArgumentError("rolledFaces", "Cee-lo requires exactly three legal d6 faces");
    }
    // Sorting makes the tests independent of the order thrown: 6, 4, 5 becomes 4, 5, 6 and is
    // found by one comparison.
    QList<int> sorted = rolledFaces;
    std::sort(sorted.begin(), sorted.end());
    const int low = sorted.at(0);
    const int middle = sorted.at(1);
    const int high = sorted.at(2);

    if (low == 4 && middle == 5 && high == 6) {
        return CeeLoRoll(CeeLoRollKind::instantWin, sorted, std::nullopt, std::nullopt);
    }
    if (low == 1 && middle == 2 && high == 3) {
        return CeeLoRoll(CeeLoRollKind::instantLoss, sorted, std::nullopt, std::nullopt);
    }
    // In ascending order, equal ends force the middle to match too. This has to come before the
    // pair tests, because 5, 5, 5 also satisfies low == middle and would become a point of 5.
    if (low == high) {
        return CeeLoRoll(CeeLoRollKind::triple, sorted, std::nullopt, low);
    }
    // The pair sits at the low end, so the odd die is the high one: 5, 2, 2 sorts to 2, 2, 5 and
    // the point is 5.
    if (low == middle) {
        return CeeLoRoll(CeeLoRollKind::point, sorted, high, std::nullopt);
    }
    // The mirrored case: 2, 5, 5 has its pair at the high end and the point is 2.
    if (middle == high) {
        return CeeLoRoll(CeeLoRollKind::point, sorted, low, std::nullopt);
    }
    // What is left is three different faces that form neither special run, such as 1, 3, 6 or 2,
    // 3, 4.
    return CeeLoRoll(CeeLoRollKind::reroll, sorted, std::nullopt, std::nullopt);
}

QString CeeLoRoll::description() const {
    switch (_kind) {
    case CeeLoRollKind::instantWin:
        return QStringLiteral("The highest Cee-lo hand. You win.");
    case CeeLoRollKind::triple: {
        // evaluate sets the value for each triple, so the 0 is only a fallback.
        const int value = _tripleValue.value_or(0);
        // "Three 1" but "Three 5s".
        const QString plural = value == 1 ? QString() : QStringLiteral("s");
        return QStringLiteral("Three ") + QString::number(value) + plural +
               QStringLiteral(" \u2014 higher trips beat lower trips.");
    }
    case CeeLoRollKind::point:
        return QStringLiteral("The unmatched die sets your point at ") +
               QString::number(_point.value_or(0)) + QLatin1Char('.');
    case CeeLoRollKind::instantLoss:
        return QStringLiteral("The lowest Cee-lo hand. House rules may vary.");
    case CeeLoRollKind::reroll:
        return QStringLiteral("No pair, trips, 1-2-3, or 4-5-6. Throw all three again.");
    }
    // Each enumerator returns above. A kind added to the enum needs a case in this switch and in
    // the two like it below, or control reaches a point the compiler may assume is impossible.
    Q_UNREACHABLE();
    return {};
}

QString CeeLoRoll::heroText() const {
    switch (_kind) {
    case CeeLoRollKind::instantWin:
        return QStringLiteral("4 \u00B7 5 \u00B7 6");
    case CeeLoRollKind::triple:
        return QStringLiteral("TRIPLE ") + QString::number(_tripleValue.value_or(0));
    case CeeLoRollKind::point:
        return QStringLiteral("POINT ") + QString::number(_point.value_or(0));
    case CeeLoRollKind::instantLoss:
        return QStringLiteral("1 \u00B7 2 \u00B7 3");
    case CeeLoRollKind::reroll:
        return QStringLiteral("ROLL AGAIN");
    }
    Q_UNREACHABLE();
    return {};
}

QString CeeLoRoll::shareText() const {
    QStringList faces;
    for (int face : _faces) {
        faces.append(QString::number(face));
    }
    return heroText() + QStringLiteral(" (") + faces.join(middleDotSeparator()) + QLatin1Char(')');
}

QString CeeLoRoll::bannerText() const {
    return ceeLoBannerText(_kind);
}

// Needs the kind alone, so a headline can be had without a rolled hand.
QString ceeLoBannerText(CeeLoRollKind kind) {
    switch (kind) {
    case CeeLoRollKind::instantWin:
        return QStringLiteral("4-5-6 \u00B7 INSTANT WIN");
    case CeeLoRollKind::triple:
        return QStringLiteral("TRIPS BEAT EVERY POINT");
    case CeeLoRollKind::point:
        return QStringLiteral("POINT ESTABLISHED");
    case CeeLoRollKind::instantLoss:
        return QStringLiteral("1-2-3 \u00B7 INSTANT LOSS");
    case CeeLoRollKind::reroll:
        return QStringLiteral("NO SCORE \u00B7 ROLL AGAIN");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace velmora

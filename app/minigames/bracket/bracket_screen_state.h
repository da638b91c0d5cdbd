#pragma once

#include "app/minigames/bracket/bracket_clash_motion.h"
#include "app/minigames/bracket/bracket_tournament.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// State of the bracket page: the tournament, Fate's 650 ms wait, and what the
// set-up, battle and champion views show. Sounds, history and analytics go
// out from here; the page only draws.
class BracketScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY viewKeyChanged)
    Q_PROPERTY(QString choicesText READ choicesText NOTIFY choicesTextChanged)
    Q_PROPERTY(int targetSize READ targetSize NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString leftContender READ leftContender NOTIFY changed)
    Q_PROPERTY(QString rightContender READ rightContender NOTIFY changed)
    Q_PROPERTY(bool resolving READ resolving NOTIFY changed)
    Q_PROPERTY(QString championName READ championName NOTIFY changed)
    Q_PROPERTY(int entrantCount READ entrantCount NOTIFY changed)
    Q_PROPERTY(QVariantList battleMap READ battleMap NOTIFY changed)
    Q_PROPERTY(QVariantList championMap READ championMap NOTIFY changed)
    Q_PROPERTY(QString shareDetail READ shareDetail NOTIFY changed)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger NOTIFY confettiTriggerChanged)

public:
    explicit BracketScreenState(QObject* parent = nullptr);
    ~BracketScreenState() override;

    QString phase() const;
    QString viewKey() const;
    QString choicesText() const { return _bracket.choicesText(); }
    int targetSize() const { return _bracket.targetSize(); }
    static QVariantList presets();
    QString heading() const { return _bracket.battleHeading(); }
    QString leftContender() const;
    QString rightContender() const;
    bool resolving() const { return _bracket.isResolving(); }
    QString championName() const;
    int entrantCount() const { return static_cast<int>(_bracket.entrants().size()); }
    QVariantList battleMap() const;
    QVariantList championMap() const;
    QString shareDetail() const { return _bracket.shareDetail(); }
    int confettiTrigger() const { return _confettiTrigger; }

    const BracketTournament& tournament() const { return _bracket; }

    Q_INVOKABLE void editChoices(const QString& text);
    Q_INVOKABLE void setTargetSize(int size);
    Q_INVOKABLE void loadPreset(int preset);
    Q_INVOKABLE void pasteOptions();
    Q_INVOKABLE void shuffleEntries();
    Q_INVOKABLE void startBracket();
    // 0 picks the left card, 1 the right one.
    Q_INVOKABLE void pick(int side);
    Q_INVOKABLE void letFatePick();
    Q_INVOKABLE void reset();
    // Content size of the map for the space it has.
    Q_INVOKABLE QVariantMap mapSize(double width, double height, bool compact) const;
    // The card's clash motion in degrees and pixels.
    Q_INVOKABLE static double clashOffset(double v, int direction) {
        return BracketClashMotion::offsetX(v, direction);
    }
    Q_INVOKABLE static double clashDegrees(double v, int direction) {
        return BracketClashMotion::rotation(v, direction) * 180.0 / 3.14159265358979323846;
    }
    Q_INVOKABLE static bool isCompactBattle(double height) {
        return BracketTournament::isCompactBattle(height);
    }

Q_SIGNALS:
    void changed();
    void viewKeyChanged();
    void choicesTextChanged();
    void confettiTriggerChanged();
    void snackBarRequested(const QString& text);

private:
    void apply(const BracketAdvanceResult& result);
    // Announces a change; the view key only when it differs, so views fade only on a new view.
    void notify();
    QVariantList mapOf(std::optional<int> activeRound, std::optional<int> activeMatch,
                       const std::optional<QString>& champion) const;

    BracketTournament _bracket;
    int _confettiTrigger = 0;
    QString _viewKey = QStringLiteral("setup");
};

} // namespace velmora

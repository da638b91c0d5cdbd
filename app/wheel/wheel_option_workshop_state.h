#pragma once

#include "app/wheel/wheel_workshop_choice.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// State of the "BUILD YOUR WHEEL" dialog: its fixed texts and tiles, the typed
// text and its submission. It only reports the user's choice through
// `finished`; the wheel screen turns the choice into options. Made with the
// dialog and dropped with it.
class WheelOptionWorkshopState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        int remainingSlots READ remainingSlots WRITE setRemainingSlots NOTIFY remainingSlotsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool submitted READ isSubmitted NOTIFY submittedChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(QString slotNote READ slotNote NOTIFY remainingSlotsChanged)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString mixCaption READ mixCaption CONSTANT)
    Q_PROPERTY(QString mixTitle READ mixTitle CONSTANT)
    Q_PROPERTY(QString mixAccessibleName READ mixAccessibleName CONSTANT)
    Q_PROPERTY(QColor mixEndColor READ mixEndColor CONSTANT)
    Q_PROPERTY(QString dividerLabel READ dividerLabel CONSTANT)
    Q_PROPERTY(QString textHint READ textHint CONSTANT)
    Q_PROPERTY(QString addTypedLabel READ addTypedLabel CONSTANT)
    Q_PROPERTY(int maxTextLength READ maxTextLength CONSTANT)

public:
    static constexpr int kMaxTextLength = 80;
    static constexpr qreal kTileSpacing = 10;
    static constexpr qreal kTwoColumnMinWidth = 430;
    static inline const QString kTitle = QStringLiteral("BUILD YOUR WHEEL");
    static inline const QString kSubtitle =
        QStringLiteral("Add a spark, choose a category, or build an instant mix.");

    struct Tile {
        WheelWorkshopKind kind;
        QString icon;
        QString eyebrow;
        QString title;
        QColor color;
    };
    // The four category tiles, in the dialog's order.
    static const QList<Tile>& tileTable();

    explicit WheelOptionWorkshopState(QObject* parent = nullptr);

    int remainingSlots() const { return _remainingSlots; }
    void setRemainingSlots(int slots);
    QString text() const { return _text; }
    // Keeps at most kMaxTextLength code units, never splitting a surrogate pair.
    void setText(const QString& text);
    bool isSubmitted() const { return _submitted; }
    bool canSubmit() const;
    QString slotNote() const;
    static QString slotNote(int remainingSlots);

    // One map per tile: kind, icon, eyebrow, title, color, accessibleName.
    QVariantList tiles() const;
    QString title() const { return kTitle; }
    QString subtitle() const { return kSubtitle; }
    QString closeLabel() const { return QStringLiteral("Close"); }
    QString mixCaption() const { return QStringLiteral("INSTANT WHEEL"); }
    QString mixTitle() const { return QStringLiteral("Add a random 3\u20136 option mix"); }
    QString mixAccessibleName() const {
        return QStringLiteral("Add a balanced random mix of three to six options");
    }
    QColor mixEndColor() const { return QColor::fromRgba(0xFFBD68F2); }
    QString dividerLabel() const { return QStringLiteral("OR TYPE YOUR OWN"); }
    QString textHint() const { return QStringLiteral("Enter your own option"); }
    QString addTypedLabel() const { return QStringLiteral("Add typed option"); }
    int maxTextLength() const { return kMaxTextLength; }

    // One tile per row below 430, else two sharing a row with 10 between them.
    Q_INVOKABLE static qreal tileWidth(qreal contentWidth);

    // A tile or the mix card: reports the choice at once.
    Q_INVOKABLE void chooseTile(int index);
    Q_INVOKABLE void chooseMix();
    // The typed text (the field's text when given, else the stored text):
    // ignored once submitted or when blank; otherwise reported at the end of
    // the current event-loop turn, trimmed.
    Q_INVOKABLE void submitManual(const QVariant& text = {});

    // The reported choice, once `finished` has been emitted.
    std::optional<WheelWorkshopChoice> choice() const { return _choice; }
    // A reported kind and text back as a choice; none for an unknown kind.
    static std::optional<WheelWorkshopChoice> choiceFrom(int kind, const QString& text);

Q_SIGNALS:
    void remainingSlotsChanged();
    void textChanged();
    void submittedChanged();
    void canSubmitChanged();
    // kind is a WheelWorkshopKind; text is empty unless the kind is Manual.
    void finished(int kind, const QString& text);

private:
    void finish(WheelWorkshopChoice choice);

    int _remainingSlots = 1;
    QString _text;
    bool _submitted = false;
    std::optional<WheelWorkshopChoice> _choice;
};

} // namespace velmora

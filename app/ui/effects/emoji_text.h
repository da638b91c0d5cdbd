#pragma once

#include "app/ui/effects/emoji_shadow.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

// Plain text with emoji: every emoji cluster is laid out in the emoji families
// themselves, so symbols the UI font also has (U+26A1, U+2600 U+FE0F) come out
// in colour. Wraps to its width when one is set, else keeps its natural width.
class EmojiText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY layoutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY layoutChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY layoutChanged)
    Q_PROPERTY(double letterSpacing READ letterSpacing WRITE setLetterSpacing NOTIFY layoutChanged)
    Q_PROPERTY(QQmlListProperty<velmora::EmojiShadow> shadows READ shadows)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)

public:
    explicit EmojiText(QQuickItem* parent = nullptr);
    ~EmojiText() override;

    QString text() const { return _text; }
    void setText(const QString& text);
    double size() const { return _size; }
    void setSize(double size);
    // Invalid means inherited: the application palette's text colour.
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    // Below 1 means inherited.
    int weight() const { return _weight; }
    void setWeight(int weight);
    // Line height as a factor of the size; 0 or less means the font's own.
    double lineHeight() const { return _lineHeight; }
    void setLineHeight(double factor);
    // NaN means inherited.
    double letterSpacing() const { return _letterSpacing; }
    void setLetterSpacing(double spacing);
    QQmlListProperty<EmojiShadow> shadows();
    int lineCount() const;

    QFont baseFont() const;
    QColor effectiveColor() const;
    // The text as laid out now, for tests: one format range per emoji run.
    const QTextLayout& layout() const { return *_layout; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void layoutChanged();
    void colorChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void relayout();
    void drawText(QPainter& painter, QPointF offset) const;
    void appendShadow(EmojiShadow* shadow);

    static void appendShadowTo(QQmlListProperty<EmojiShadow>* list, EmojiShadow* shadow);
    static qsizetype shadowCount(QQmlListProperty<EmojiShadow>* list);
    static EmojiShadow* shadowAt(QQmlListProperty<EmojiShadow>* list, qsizetype index);
    static void clearShadows(QQmlListProperty<EmojiShadow>* list);

    QString _text;
    double _size = 14.0;
    QColor _color;
    int _weight = -1;
    double _lineHeight = 0.0;
    double _letterSpacing;
    QList<EmojiShadow*> _shadows;
    std::unique_ptr<QTextLayout> _layout;
    double _layoutWidth = -1.0;
};

} // namespace velmora

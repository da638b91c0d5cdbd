#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <deque>

namespace velmora {

// Laid-out glyph storm text, shared by every storm: a glyph is laid out and
// drawn into an image once per (text, even pixel size, colour at one of 16
// opacities) and then only blitted. At most 512 entries; when full, the
// oldest entry goes before a new one comes in (lookups do not refresh).
class DiceGlyphCache {
public:
    static constexpr int kCapacity = 512;

    struct Key {
        QString text;
        int pixelSize = 0;
        quint32 argb = 0;
        bool operator==(const Key& other) const = default;
    };

    // The key for a glyph of this text, size and colour: the size rounded to an
    // even whole number (at least 2), the opacity to round(a * 15) * 17 of 255.
    static Key keyFor(const QString& text, double size, quint32 argb);

    // The one cache all storms share.
    static DiceGlyphCache& shared();

    // The glyph's image (device pixel ratio 2, centred on its middle), laid out on a miss.
    const QImage& glyph(const Key& key);

    int size() const { return static_cast<int>(_entries.size()); }
    bool contains(const Key& key) const { return _entries.contains(key); }
    // How many glyphs were laid out so far (hits lay out none).
    int layouts() const { return _layouts; }

private:
    static QImage layOut(const Key& key);

    QHash<Key, QImage> _entries;
    std::deque<Key> _order;
    int _layouts = 0;
};

size_t qHash(const DiceGlyphCache::Key& key, size_t seed = 0);

} // namespace velmora

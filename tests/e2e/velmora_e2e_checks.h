#pragma once

// What end-to-end tests read back from the real program: its stored history,
// whether a region of a window grab shows a picture (not a blank 3D view),
// screenshots, and waiting on a condition while the event loop runs.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

namespace velmora::testing {

struct StoredDecision {
    QString type;
    QString result;
};

// The history entries in the preferences of a program run with this config
// home, newest first (the value is a JSON array, or a string holding one).
QList<StoredDecision> storedHistory(const QString& configHome);
// How many different colours a region shows (sampled every 4 pixels, 4 bits
// per channel): a blank 3D view shows one or two.
int distinctColours(const QImage& image, QRect region);
// Writes a compressed PNG; false when the image is null or cannot be written.
bool saveScreenshot(const QImage& image, const QString& directory, const QString& name);
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace velmora::testing

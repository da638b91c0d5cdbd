/*
 * Checks where a window is put on a screen and how that place is kept in a file. The placement
 * cases are pure geometry and need no display, while the storage test writes to a temporary folder
 * and reads back through new objects.
 */
#include "shell/window_placement.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using velmora::shell::WindowPlacement;

TEST(WindowPlacement, KeepsTheWindowWithinTheAvailableArea) {
    struct Case {
        const char* name;
        QSize wanted;
        // Empty when no place was remembered, in which case the window is centred.
        std::optional<QPoint> position;
        QRect available;
        QRect expected;
    };
    // Centring halves the spare room: (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140, and a
    // panel 32 high gives 32 + (1048 - 800) / 2 = 156. A remembered x of 1800 is pulled back to
    // 1920 - 900 = 1020.
    const Case cases[] = {
        // 1280 x 800 device pixels at scale 2 leave 640 x 400 logical (less a panel).
        {"scale 2 on 1280 x 800", {1280, 800}, std::nullopt, {0, 0, 640, 376}, {0, 0, 640, 376}},
        {"default centred", {1280, 800}, std::nullopt, {0, 0, 1920, 1080}, {320, 140, 1280, 800}},
        {"panel at the top", {1280, 800}, std::nullopt, {0, 32, 1920, 1048}, {320, 156, 1280, 800}},
        {"kept place kept", {900, 700}, QPoint(100, 50), {0, 0, 1920, 1080}, {100, 50, 900, 700}},
        {"kept place off the right", {900, 700}, QPoint(1800, 50), {0, 0, 1920, 1080}, {1020, 50, 900, 700}},
        {"kept place above", {900, 700}, QPoint(10, -300), {0, 0, 1920, 1080}, {10, 0, 900, 700}},
        {"second screen", {900, 700}, QPoint(2000, 100), {1920, 0, 1280, 1024}, {2000, 100, 900, 700}},
        {"kept larger than screen", {3000, 2000}, QPoint(0, 0), {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"below the minimum", {100, 100}, std::nullopt, {0, 0, 1280, 800}, {460, 120, 360, 560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = WindowPlacement::fit(c.wanted, c.position, c.available);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.available.contains(placed));
    }
    // The usual minimum of 360 by 560 gives way on a short screen, here to a height of 376.
    EXPECT_EQ(WindowPlacement::minimumWithin(QRect(0, 0, 640, 376)), QSize(360, 376));
    EXPECT_EQ(WindowPlacement::minimumWithin(QRect(0, 0, 1280, 800)), QSize(360, 560));
}

TEST(WindowPlacement, RemembersSizeAndPositionAndIgnoresADamagedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("window.ini"));
    const WindowPlacement placement(path);
    EXPECT_FALSE(placement.load().has_value());
    ASSERT_TRUE(placement.save(QRect(40, 60, 1000, 700)));
    // A new object has to read the file, so nothing remembered by the first can help.
    EXPECT_EQ(WindowPlacement(path).load(), QRect(40, 60, 1000, 700));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The size is empty and the position is no point, so load() must report nothing rather than a
    // zero-sized window.
    file.write("[window]\nsize=@Size(0 0)\nposition=nonsense\n");
    file.close();
    EXPECT_FALSE(WindowPlacement(path).load().has_value());
}

// Writes the application assets into a folder: every sound effect, the
// logo, the coin faces, the coin room model, the die models, the dice room
// backdrops and the quest actors (models and flat pictures). The output depends only on this code, so builds are reproducible.
#include "coin_faces.h"
#include "coin_room.h"
#include "dice_backdrops.h"
#include "dice_models.h"
#include "logo.h"
#include "mp3_writer.h"
#include "quest_actors.h"
#include "sounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <cstring>

namespace {

// Rewrites a file only when its bytes change, so dependants are not rebuilt.
bool writeIfChanged(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        return true;
    }
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray encodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "assetgen: cannot encode an image\n");
        return {};
    }
    return png;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: assetgen --out <folder>\n");
        return 2;
    }
    // QImage's PNG writer needs no display; keep the platform plugin offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    bool ok = true;
    for (const auto& recipe : assetgen::soundRecipes()) {
        const auto mp3 = assetgen::encodeMp3(recipe.make().samples());
        ok &= writeIfChanged(
            out.filePath(QString::fromStdString(recipe.path)),
            QByteArray(reinterpret_cast<const char*>(mp3.data()), qsizetype(mp3.size())));
    }

    const QByteArray logo = encodePng(assetgen::paintLogo());
    const QByteArray heads = encodePng(assetgen::paintCoinHeads());
    const QByteArray tails = encodePng(assetgen::paintCoinTails());
    const QByteArray stars = encodePng(assetgen::paintStarfield());
    if (logo.isEmpty() || heads.isEmpty() || tails.isEmpty() || stars.isEmpty()) {
        return 1;
    }
    ok &= writeIfChanged(out.filePath(QStringLiteral("logo.png")), logo);
    // Small copies for the app bar and the window icon, scaled by the image
    // reader as it scales the large file to a requested size: start-up then
    // decodes no 512-pixel logo, and the app bar shows the same pixels.
    for (const int size : {64, 128}) {
        QBuffer source;
        source.setData(logo);
        QImageReader reader(&source, "png");
        reader.setScaledSize(QSize(size, size));
        const QByteArray small = encodePng(reader.read());
        ok &= !small.isEmpty() &&
              writeIfChanged(out.filePath(QStringLiteral("logo_%1.png").arg(size)), small);
    }
    ok &= writeIfChanged(out.filePath(QStringLiteral("heads.png")), heads);
    ok &= writeIfChanged(out.filePath(QStringLiteral("tails.png")), tails);
    ok &= writeIfChanged(out.filePath(QStringLiteral("coin3d/velmora_coin_room_v14.glb")),
                         assetgen::buildCoinRoomGlb(heads, tails, stars));
    for (const auto& model : assetgen::dieModels()) {
        ok &= writeIfChanged(out.filePath(QString::fromStdString(model.path)), model.bytes);
    }
    for (const auto& model : assetgen::questActorModels()) {
        ok &= writeIfChanged(out.filePath(QString::fromStdString(model.path)), model.bytes);
    }
    for (const auto& actor : assetgen::questActorImages()) {
        const QByteArray png = encodePng(actor.image);
        ok &= !png.isEmpty() && writeIfChanged(out.filePath(QString::fromStdString(actor.path)), png);
    }
    for (const auto& backdrop : assetgen::diceBackdrops()) {
        QByteArray webp;
        QBuffer sink(&webp);
        sink.open(QIODevice::WriteOnly);
        QImageWriter writer(&sink, "webp");
        // 100 is lossless: the same bytes on every build.
        writer.setQuality(100);
        if (!writer.write(backdrop.image)) {
            std::fprintf(stderr, "assetgen: cannot encode %s: %s\n", backdrop.path.c_str(),
                         qPrintable(writer.errorString()));
            return 1;
        }
        ok &= writeIfChanged(out.filePath(QString::fromStdString(backdrop.path)), webp);
    }
    return ok ? 0 : 1;
}

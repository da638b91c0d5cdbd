// Renders the dice table in each room with a roll of dice at rest, to the
// PNGs docs/screenshots/dice_stage_<room>.png (folder given on the command line).
#include "dice_stage_fixture.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    auto context = scene3d::EglContext::create(&error);
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES context: %s\n", error.c_str());
        return 1;
    }
    constexpr int width = 1280, height = 800;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QList<QPair<velmora::DiceSpec, QList<int>>> rolls{
        {velmora::DiceSpec::multi(velmora::DieKind::d6, 3), {6, 3, 5}},
        {velmora::DiceSpec::mixed({velmora::DieKind::d6, velmora::DieKind::d8,
                                   velmora::DieKind::d12, velmora::DieKind::d20}),
         {4, 7, 11, 20}},
        {velmora::DiceSpec::twoD6(), {5, 2}}};
    int index = 0;
    for (const velmora::DiceEnvironment& room : velmora::diceRooms()) {
        const auto& [spec, faces] = rolls[index++ % rolls.size()];
        velmora::bench::DiceStageFixture stage(room, spec, width, height);
        if (!stage.rollToRest(faces, 1000 + index)) {
            std::fprintf(stderr, "%s: the roll did not finish\n", qPrintable(room.id));
            return 1;
        }
        auto surface = scene3d::SurfaceFramebuffer::create(width, height, 4, &error);
        scene3d::WebGLRenderer renderer;
        renderer.setSize(width, height);
        renderer.setOutputFramebuffer(surface->framebuffer());
        renderer.render(stage.scene->scene(), stage.scene->camera());
        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        surface->readNow(image.bits(), std::size_t(image.bytesPerLine()));
        const QString path = out.filePath(QStringLiteral("dice_stage_%1.png").arg(room.id));
        if (!image.save(path, "PNG", 20)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %s shows %s, %d draw calls\n", qPrintable(path),
                    qPrintable(spec.label()),
                    qPrintable(stage.pipeline->lastOutcome()->toString()),
                    renderer.info().drawCalls);
    }
    return 0;
}

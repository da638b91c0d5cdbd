// Renders the dice table in each room with a roll of dice at rest, to the
// PNGs docs/screenshots/dice_stage_<room>.png, and the looks other games give
// it by style key (the ladder race's themes, the quest's wide view) to
// dice_stage_style_<key>.png (folder given on the command line).
#include "dice_stage_fixture.h"

#include "app/services/cosmetic_theme.h"

#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

// Each table is rolled to rest first and then drawn once. Exit code 2 means a wrong command line
// and 1 a failed context, roll or image, and the first failure ends the run.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first for the tool to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    // Declared ahead of the stages and surfaces, so it is destroyed after them and their GL
    // objects still have a context to be released in.
    auto context = scene3d::EglContext::create(&error);
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES context: %s\n", error.c_str());
        return 1;
    }
    constexpr int width = 1280, height = 800;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The faces follow the order of the dice in the spec and stay within each die's range, as in
    // 4, 7, 11, 20 for d6, d8, d12, d20.
    const QList<QPair<velmora::DiceSpec, QList<int>>> rolls{
        {velmora::DiceSpec::multi(velmora::DieKind::d6, 3), {6, 3, 5}},
        {velmora::DiceSpec::mixed({velmora::DieKind::d6, velmora::DieKind::d8,
                                   velmora::DieKind::d12, velmora::DieKind::d20}),
         {4, 7, 11, 20}},
        {velmora::DiceSpec::twoD6(), {5, 2}}};
    int index = 0;
    // Call this only after rollToRest has succeeded, because the report dereferences the
    // pipeline's last outcome.
    const auto render = [&](velmora::bench::DiceStageFixture& stage, const QString& name,
                            const velmora::DiceSpec& spec) {
        auto surface = scene3d::SurfaceFramebuffer::create(width, height, 4, &error);
        scene3d::WebGLRenderer renderer;
        renderer.setSize(width, height);
        renderer.setOutputFramebuffer(surface->framebuffer());
        renderer.render(stage.scene->scene(), stage.scene->camera());
        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        surface->readNow(image.bits(), std::size_t(image.bytesPerLine()));
        const QString path = out.filePath(QStringLiteral("dice_stage_%1.png").arg(name));
        // For PNG the quality only trades file size against speed, the pixels stay exact. A folder
        // that does not exist ends up here too, since save does not create it.
        if (!image.save(path, "PNG", 20)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s: %s shows %s, %d draw calls\n", qPrintable(path),
                    qPrintable(spec.label()),
                    qPrintable(stage.pipeline->lastOutcome()->toString()),
                    renderer.info().drawCalls);
        return true;
    };
    for (const velmora::DiceEnvironment& room : velmora::diceRooms()) {
        // Rooms share the three rolls in turn, so the fourth room gets the first roll again. The
        // index has moved on by the time the seed is formed, which gives the first room 1001.
        const auto& [spec, faces] = rolls[index++ % rolls.size()];
        velmora::bench::DiceStageFixture stage(room, spec, width, height);
        if (!stage.rollToRest(faces, 1000 + index) || !render(stage, room.id, spec)) {
            std::fprintf(stderr, "%s: the roll did not finish\n", qPrintable(room.id));
            return 1;
        }
    }
    // The ladder race passes the theme id as its key (neon and volt get the
    // grid and rain, midnight the denser points); the quest passes "classic"
    // with its wide, centred camera.
    for (const velmora::CosmeticTheme& theme : velmora::cosmeticThemes()) {
        const bool quest = theme.id == QStringLiteral("classic");
        if (!quest && theme.id != QStringLiteral("neon") && theme.id != QStringLiteral("volt") &&
            theme.id != QStringLiteral("midnight")) {
            continue;
        }
        velmora::Dice3dLook look;
        look.tableColor = theme.panel;
        look.skyFogColor = theme.deep;
        look.lightColorA = quest ? 0xFF4D8DFF : theme.primary;
        look.lightColorB = quest ? 0xFF9B5DE5 : theme.secondary;
        look.styleKey = theme.id;
        for (const velmora::DieKind kind : velmora::allDieKinds) {
            // The theme looks its dice colours up by number of sides, while the look stores them
            // by die kind.
            look.dieColors.insert(kind, theme.diceColorValue(velmora::sides(kind)));
        }
        look.centerFraming = quest;
        look.distanceScale = quest ? 2.4 : 0.98;
        look.targetHeight = quest ? 1.05 : 1.0;
        look.elevationDegrees = quest ? 39 : 27;
        look.antialias = false;
        const velmora::DiceSpec spec = quest ? velmora::DiceSpec::d20() : velmora::DiceSpec::d6();
        velmora::bench::DiceStageFixture stage(look, spec, width, height);
        // The index carries on from the rooms, so after five rooms the first theme would roll with
        // seed 2005.
        if (!stage.rollToRest({quest ? 17 : 5}, 2000 + index++) ||
            !render(stage, QStringLiteral("style_") + theme.id, spec)) {
            std::fprintf(stderr, "%s: the roll did not finish\n", qPrintable(theme.id));
            return 1;
        }
    }
    return 0;
}

/*
 * Builds a dice scene with its roll pipeline and drives a throw to its end without a window's
 * frame loop. Construction links the two objects and applies the dice set; rollToRest then pumps
 * events while the throw is planned and steps both at a fixed 60 frames per second.
 */
#include "dice_stage_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace velmora::bench {

Dice3dLook DiceStageFixture::lookForRoom(const DiceEnvironment& room) {
    Dice3dLook look;
    look.tableColor = room.baseColor;
    look.skyFogColor = room.deepColor;
    look.lightColorA = room.accentColor;
    look.lightColorB = 0xFF9B5DE5;
    look.styleKey = room.id + QStringLiteral(":classic:classicWhite");
    for (const DieKind kind : allDieKinds) {
        look.dieColors.insert(kind, 0xFFF3F0E6);
    }
    return look;
}

DiceStageFixture::DiceStageFixture(const DiceEnvironment& room, const DiceSpec& spec, int width,
                                   int height)
    : DiceStageFixture(lookForRoom(room), spec, width, height) {}

DiceStageFixture::DiceStageFixture(const Dice3dLook& chosen, const DiceSpec& spec, int width,
                                   int height)
    : look(chosen) {
    // The scene comes first because the pipeline is built on a reference to it; the scene then
    // receives a plain pointer back, while the fixture owns the pipeline.
    scene = std::make_unique<Dice3dScene>(look, width, height, templates);
    pipeline = std::make_unique<Dice3dRollPipeline>(*scene);
    scene->setPipeline(pipeline.get());
    scene->prepareMeshes(DiceSpec::d6());
    pipeline->changeSpec(spec);
    if (spec == DiceSpec::d6()) {
        pipeline->placeDiceAtRest();
    }
    scene->frameCameraNow();
}

bool DiceStageFixture::rollToRest(const QList<int>& faces, int seed,
                                  const std::function<void()>& frame) {
    const GestureStrength gesture{GestureKind::flick, GestureTier::medium, 0.55, 1.2,
                                  QPointF(0.15, -1.0)};
    QFuture<DiceRollOutcome> result = pipeline->roll(
        pipeline->currentSpec(), gesture, false,
        OutcomeTicket<DiceRollOutcome>(QStringLiteral("bench"), DiceRollOutcome(faces), seed));
    QElapsedTimer clock;
    clock.start();
    // Planning ends by way of the event loop, so events must be processed here for the phase to
    // change. The wait gives up after 5 seconds.
    while (pipeline->phase() == Dice3dPhase::presim && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // 2000 steps of 1/60 s are about 33 simulated seconds, which bounds a roll that never
    // finishes; the result is then false.
    for (int i = 0; i < 2000 && !result.isFinished(); ++i) {
        pipeline->tick(1.0 / 60.0);
        scene->animate(1.0 / 60.0);
        if (frame) {
            frame();
        }
    }
    // A cancelled future can also report itself finished, so both tests are needed to tell a
    // completed roll.
    return result.isFinished() && !result.isCanceled();
}

} // namespace velmora::bench

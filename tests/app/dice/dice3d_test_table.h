/*
 * Test doubles that let dice code run without rendering or real chance. The table keeps one pose
 * per die of the last set it accepted and counts mesh and camera requests; the entropy deals
 * preset faces under one seed.
 */
#pragma once

#include "app/dice/dice3d_table.h"
#include "app/tactile/outcome_entropy.h"

#include <vector>

namespace velmora {

// A table without a scene: keeps the dice poses the pipeline writes.
class RecordingDiceTable final : public Dice3dTable {
public:
    bool ready = true;
    bool canPrepare = true;
    int prepareCalls = 0;
    int framedCalls = 0;
    DiceSpec shown = DiceSpec::d6();
    std::vector<DiceBodyFrame> poses{DiceBodyFrame{}};

    bool isReady() const override { return ready; }
    bool prepareMeshes(const DiceSpec& spec) override {
        ++prepareCalls;
        // A refused call is still counted but leaves shown and poses alone, so showsMeshesOf keeps
        // answering for the earlier set.
        if (!canPrepare) {
            return false;
        }
        shown = spec;
        // Resets all poses, so none carries over from the previous set. Pose indices are unchecked
        // and must stay below dieMeshCount().
        poses.assign(std::size_t(spec.dieCount()), DiceBodyFrame{});
        return true;
    }
    bool showsMeshesOf(const DiceSpec& spec) const override {
        return shown == spec && int(poses.size()) == spec.dieCount();
    }
    int dieMeshCount() const override { return int(poses.size()); }
    DiceBodyFrame diePose(int index) const override { return poses[std::size_t(index)]; }
    void setDiePose(int index, const DiceBodyFrame& pose) override {
        poses[std::size_t(index)] = pose;
    }
    DiceTableView tableView() const override { return DiceTableView::fromCameraOffset(0, 8, 15); }
    void frameCameraNow() override { ++framedCalls; }
};

// Hands out the given faces with a fixed seed; counts the draws.
class FixedDiceEntropy final : public OutcomeEntropy {
public:
    explicit FixedDiceEntropy(QList<int> faces, int seed = 1234) : faces(std::move(faces)), seed(seed) {}
    OutcomeTicket<QList<int>> diceSet(const QList<int>& sides) override {
        ++draws;
        QList<int> out;
        for (int i = 0; i < sides.size(); ++i) {
            // A missing face becomes 1 and one too high is cut to the die's sides: faces {9} for
            // sides {6, 6} give 6, 1.
            out << std::min(faces.value(i, 1), sides[i]);
        }
        return {QStringLiteral("t-%1").arg(draws), out, seed};
    }
    QList<int> faces;
    int seed;
    int draws = 0;

protected:
    OutcomeTicket<qsizetype> chooseIndex(qsizetype) override { return {QStringLiteral("i"), 0, seed}; }
};

} // namespace velmora

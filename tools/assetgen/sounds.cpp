#include "sounds.h"

#include <cmath>

namespace assetgen {
namespace {

// Frequencies of an equal-tempered scale from A4.
double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Buffer flippingCoin() {
    // A thumb flick, then the coin ringing as it spins: pings whose rate rises.
    Buffer b(1.1);
    b.click(0.0, 0.7, 2400.0, 11);
    double t = 0.05;
    double gap = 0.11;
    for (int i = 0; i < 12; ++i) {
        b.metal(t, 3150.0 + 40.0 * (i % 3), 0.35 - 0.02 * i, 38.0);
        t += gap;
        gap *= 0.9;
    }
    b.finish();
    return b;
}

Buffer dropCoin() {
    // A hard clink and a few bounces that come closer together.
    Buffer b(0.9);
    double t = 0.0;
    double gain = 0.9;
    double gap = 0.16;
    for (int i = 0; i < 6; ++i) {
        b.metal(t, 2650.0 + 90.0 * i, gain, 18.0 + 6.0 * i);
        b.noise(t, 0.015, gain * 0.4, 300.0, 7000.0, 100u + unsigned(i));
        t += gap;
        gap *= 0.62;
        gain *= 0.6;
    }
    b.finish();
    return b;
}

Buffer diceRoll() {
    // Hollow clacks of dice tumbling over felt, thinning out.
    Buffer b(1.2);
    Noise jitter(7);
    double t = 0.0;
    for (int i = 0; i < 16; ++i) {
        const double gain = 0.9 * std::exp(-2.2 * t);
        b.noise(t, 0.05, gain, 90.0, 2600.0, 200u + unsigned(i));
        b.tone(t, 0.06, 820.0 + 180.0 * jitter.next(), gain * 0.5, 70.0, 1.0, 0.0008);
        t += 0.035 + 0.05 * (1.0 + jitter.next()) * (0.5 + t);
        if (t > 1.05) {
            break;
        }
    }
    b.finish();
    return b;
}

Buffer wheelSpinSlowDown() {
    // Pointer clicks over the pegs, slowing to a stop.
    Buffer b(3.2);
    double t = 0.0;
    double gap = 0.045;
    for (int i = 0; t < 3.0; ++i) {
        b.click(t, 0.55, 1900.0, 300u + unsigned(i));
        t += gap;
        gap *= 1.06;
    }
    b.noise(0.0, 3.1, 0.05, 0.9, 500.0, 999);
    b.finish(0.8);
    return b;
}

Buffer wheelTick() {
    Buffer b(0.06);
    b.click(0.0, 0.8, 2600.0, 41);
    b.finish(0.85);
    return b;
}

Buffer wheelWinner() {
    // Arcade arpeggio up to a held major chord.
    Buffer b(1.3);
    const int steps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i) {
        b.square(0.07 * i, 0.25, note(3 + steps[i]), 0.35, 10.0);
    }
    for (const int s : {3, 7, 10, 15}) {
        b.square(0.38, 0.9, note(s), 0.22, 3.5);
    }
    b.finish();
    return b;
}

Buffer duelHit() {
    // A punchy thump: falling sine plus a noise crack.
    Buffer b(0.35);
    b.tone(0.0, 0.3, 180.0, 1.0, 14.0, 0.08, 0.001);
    b.noise(0.0, 0.08, 0.6, 45.0, 4000.0, 55);
    b.finish();
    return b;
}

Buffer duelScore() {
    Buffer b(0.7);
    b.tone(0.0, 0.35, note(7), 0.6, 7.0);
    b.tone(0.0, 0.35, note(19), 0.15, 9.0);
    b.tone(0.12, 0.55, note(14), 0.6, 5.0);
    b.tone(0.12, 0.55, note(26), 0.15, 7.0);
    b.finish();
    return b;
}

Buffer adventureGarden() {
    // Airy rising pad with bird-like chirps.
    Buffer b(1.4);
    for (const int s : {-5, -1, 2, 7}) {
        b.tone(0.0, 1.35, note(s), 0.25, 1.6, 1.08, 0.25);
    }
    for (int i = 0; i < 4; ++i) {
        b.tone(0.3 + 0.17 * i, 0.09, 2900.0 + 200.0 * i, 0.12, 25.0, 3.0, 0.005);
    }
    b.finish();
    return b;
}

Buffer adventureCity() {
    // Bass swell and a bright square lead, more urban.
    Buffer b(1.2);
    b.tone(0.0, 1.1, note(-24), 0.7, 2.2, 1.12, 0.08);
    b.square(0.1, 0.3, note(-2), 0.28, 8.0);
    b.square(0.35, 0.3, note(2), 0.28, 8.0);
    b.square(0.6, 0.55, note(5), 0.28, 4.0);
    b.finish();
    return b;
}

Buffer bracketClash() {
    // Two cards slapped together: a noise slap with a metallic edge.
    Buffer b(0.6);
    b.noise(0.0, 0.25, 1.0, 22.0, 5200.0, 77);
    b.metal(0.0, 1250.0, 0.4, 16.0);
    b.tone(0.0, 0.2, 120.0, 0.6, 20.0, 0.3, 0.001);
    b.finish();
    return b;
}

Buffer bracketAdvance() {
    // A quick upward whoosh ending on a chime.
    Buffer b(0.7);
    b.noise(0.0, 0.35, 0.5, 4.0, 1800.0, 81);
    b.tone(0.0, 0.35, 420.0, 0.35, 3.0, 6.0, 0.05);
    b.tone(0.3, 0.4, note(12), 0.5, 9.0);
    b.finish();
    return b;
}

Buffer bracketChampionFanfare() {
    // Brass-like fanfare: da-da-da-daaa on a major triad.
    Buffer b(1.8);
    const double starts[] = {0.0, 0.14, 0.28, 0.46};
    const int notes[] = {-2, -2, -2, 5};
    const double lengths[] = {0.12, 0.12, 0.16, 1.3};
    for (int i = 0; i < 4; ++i) {
        b.square(starts[i], lengths[i], note(notes[i]), 0.35, i == 3 ? 1.8 : 6.0);
    }
    for (const int s : {2, 9}) {
        b.square(0.46, 1.3, note(s), 0.2, 1.8);
    }
    b.finish();
    return b;
}

Buffer placeTile() {
    // A wooden tap.
    Buffer b(0.18);
    b.tone(0.0, 0.15, 640.0, 0.8, 40.0, 0.7, 0.0008);
    b.noise(0.0, 0.03, 0.4, 150.0, 3000.0, 91);
    b.finish(0.8);
    return b;
}

Buffer correctChime() {
    Buffer b(0.9);
    b.metal(0.0, note(15), 0.5, 5.0);
    b.metal(0.09, note(22), 0.45, 5.0);
    b.finish(0.8);
    return b;
}

Buffer completeBloom() {
    // A chord that swells open with a shimmer on top.
    Buffer b(1.8);
    for (const int s : {-9, -5, -2, 3, 7}) {
        b.tone(0.0, 1.75, note(s), 0.22, 1.3, 1.0, 0.35);
    }
    for (int i = 0; i < 6; ++i) {
        b.tone(0.25 + 0.11 * i, 0.5, note(15 + 2 * i), 0.09, 6.0);
    }
    b.finish();
    return b;
}

} // namespace

const std::vector<SoundRecipe>& soundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"sfx/flipping-coin.mp3", flippingCoin},
        {"sfx/drop-coin.mp3", dropCoin},
        {"sfx/dice-roll.mp3", diceRoll},
        {"sfx/wheel-spin-click-slow-down.mp3", wheelSpinSlowDown},
        {"sfx/duel-hit.mp3", duelHit},
        {"sfx/duel-score.mp3", duelScore},
        {"sfx/generated/wheel_tick_crisp.mp3", wheelTick},
        {"sfx/generated/wheel_winner_arcade.mp3", wheelWinner},
        {"sfx/generated/adventure_reveal_garden.mp3", adventureGarden},
        {"sfx/generated/adventure_reveal_city.mp3", adventureCity},
        {"sfx/generated/bracket_card_clash.mp3", bracketClash},
        {"sfx/generated/bracket_advance.mp3", bracketAdvance},
        {"sfx/generated/bracket_champion_fanfare.mp3", bracketChampionFanfare},
        {"sfx/generated/ostrelle_place_tile.mp3", placeTile},
        {"sfx/generated/ostrelle_correct_chime.mp3", correctChime},
        {"sfx/generated/ostrelle_complete_bloom.mp3", completeBloom},
    };
    return recipes;
}

} // namespace assetgen

// Recipes of the game's sounds. Effects are short, dry and soft at 44.1 kHz; music is mono
// 22.05 kHz, quiet (it is mixed well below the effects) and never harsh.
#include "tools/sfx/sounds.h"

#include <algorithm>
#include <array>

namespace sfx {
namespace {

constexpr int kFxRate = 44100;
constexpr int kMusicRate = 22050;
// Loudest sample of an effect and of a piece of music.
constexpr double kFxPeak = 0.8;
constexpr double kMusicPeak = 0.32;

// ---- shared voices ----

// A bell: a sine with one inharmonic partial, as small chimes and glockenspiels sound.
void Bell(Buffer& b, double start, double hz, double amp, double decay, bool wrap = false) {
    b.Add(
        start, decay * 6,
        [=](double t) {
            const double e = Pluck(t, 0.002, decay);
            return amp * e *
                   (std::sin(kTau * hz * t) +
                    0.35 * std::sin(kTau * hz * 2.76 * t) * std::exp(-t / (decay * 0.4)));
        },
        wrap);
}

// A soft plucked tone (triangle with a sine an octave up) for melodies.
void PluckTone(Buffer& b, double start, double hz, double amp, double decay, bool wrap = false) {
    b.Add(
        start, decay * 6,
        [=](double t) {
            const double e = Pluck(t, 0.004, decay);
            return amp * e * (0.7 * Triangle(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t));
        },
        wrap);
}

// A pad chord: slightly detuned sines and triangles that swell in and out, with a slow tremolo.
void Pad(Buffer& b, double start, double length, const std::vector<double>& midi, double amp,
         bool wrap = false) {
    const double release = std::min(0.6, length * 0.4);
    b.Add(
        start, length + release,
        [=](double t) {
            const double e = Swell(t, length + release, std::min(0.4, length * 0.3), release) *
                             (0.85 + 0.15 * std::sin(kTau * 0.5 * t));
            double s = 0;
            for (double m : midi) {
                const double hz = NoteHz(m);
                s += std::sin(kTau * hz * t) + 0.5 * Triangle(kTau * hz * 1.003 * t) * 0.6;
            }
            return amp * e * s / double(midi.size());
        },
        wrap);
}

// A round bass note.
void Bass(Buffer& b, double start, double length, double midi, double amp, bool wrap = false) {
    const double hz = NoteHz(midi);
    b.Add(
        start, length + 0.05,
        [=](double t) {
            const double e =
                Swell(t, length + 0.05, 0.01, 0.06) * std::exp(-t / (length * 1.5 + 0.1));
            return amp * e * (std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2 * hz * t));
        },
        wrap);
}

// A short string stab (soft saw), staccato, for tense ostinatos.
void Stab(Buffer& b, double start, double length, double midi, double amp, bool wrap = false) {
    const double hz = NoteHz(midi);
    b.Add(
        start, length + 0.08,
        [=](double t) {
            const double e = Swell(t, length + 0.08, 0.008, 0.08) * std::exp(-t / 0.25);
            return amp * e * SoftSaw(kTau * hz * t);
        },
        wrap);
}

// A closed hi-hat: bright noise, very short.
void Hat(Buffer& b, double start, double amp, uint32_t seed, bool wrap = false) {
    Noise n(seed);
    BandPass bp(b.rate, 7000, 1.2);
    b.Add(
        start, 0.06,
        [=](double t) mutable { return amp * bp.Run(n.Next()) * Pluck(t, 0.001, 0.012); }, wrap);
}

// A soft kick: a sine that falls in pitch.
void Kick(Buffer& b, double start, double amp, bool wrap = false) {
    double phase = 0;
    const double rate = b.rate;
    b.Add(
        start, 0.3,
        [=](double t) mutable {
            phase += kTau * (45 + 70 * std::exp(-t / 0.03)) / rate;
            return amp * std::sin(phase) * Pluck(t, 0.003, 0.09);
        },
        wrap);
}

// ---- effects ----

// A light tick: a tiny high blip with a touch of noise at its start.
Buffer LotteryTick() {
    Buffer b(kFxRate, 0.08);
    b.Add(0, 0.08, [](double t) {
        return 0.8 * std::sin(kTau * 2200 * t) * Pluck(t, 0.0005, 0.012) +
               0.3 * std::sin(kTau * 3300 * t) * Pluck(t, 0.0005, 0.006);
    });
    Noise n(11);
    BandPass bp(kFxRate, 4500, 1.5);
    b.Add(0, 0.006, [&](double t) { return 0.5 * bp.Run(n.Next()) * Pluck(t, 0.0002, 0.0015); });
    b.HighPass(200);
    b.Fade(0, 0.01);
    b.Normalize(kFxPeak * 0.7);  // it repeats many times a second: keep it light
    return b;
}

// A dry click: a burst of filtered noise over a short wooden "thock" with no tail at all.
Buffer ButtonClick() {
    Buffer b(kFxRate, 0.07);
    Noise n(23);
    BandPass bp(kFxRate, 1900, 0.8);
    b.Add(0, 0.01, [&](double t) { return 0.9 * bp.Run(n.Next()) * Pluck(t, 0.0002, 0.002); });
    double phase = 0;
    b.Add(0, 0.07, [&](double t) {
        phase += kTau * (430 + 260 * std::exp(-t / 0.008)) / kFxRate;
        return 0.6 * std::sin(phase) * Pluck(t, 0.0005, 0.012);
    });
    b.HighPass(150);
    b.Fade(0, 0.01);
    b.Normalize(kFxPeak * 0.85);
    return b;
}

// A sparkle: quick rising chimes from a pentatonic scale over a faint shimmer.
Buffer PrizeSparkle() {
    Buffer b(kFxRate, 1.1);
    const std::array<int, 10> notes = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    for (size_t i = 0; i < notes.size(); ++i)
        Bell(b, 0.055 * double(i), NoteHz(notes[i]), 0.45 - 0.02 * double(i), 0.18);
    Bell(b, 0.6, NoteHz(108), 0.25, 0.25);
    Noise n(37);
    BandPass bp(kFxRate, 8000, 2.0);
    b.Add(0, 1.0, [&](double t) { return 0.12 * bp.Run(n.Next()) * Swell(t, 1.0, 0.1, 0.6); });
    b.Fade(0.002, 0.15);
    b.Normalize(kFxPeak * 0.9);
    return b;
}

// A bright rising jingle: a major arpeggio that lands on a ringing chord.
Buffer WinJingle() {
    Buffer b(kFxRate, 1.7);
    const std::array<int, 4> run = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (size_t i = 0; i < run.size(); ++i) {
        PluckTone(b, 0.11 * double(i), NoteHz(run[i]), 0.5, 0.12);
        Bell(b, 0.11 * double(i), NoteHz(run[i] + 12), 0.12, 0.08);
    }
    for (int m : {84, 88, 91}) {
        const double hz = NoteHz(m);
        b.Add(0.46, 1.2, [=](double t) {
            const double vib = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 3);
            return 0.3 * Pluck(t, 0.005, 0.45) *
                   (0.7 * Triangle(kTau * hz * vib * t) + 0.3 * std::sin(kTau * 2 * hz * t));
        });
    }
    for (int i = 0; i < 5; ++i) Bell(b, 0.5 + 0.07 * i, NoteHz(96 + 2 * i), 0.1, 0.15);
    b.Fade(0.002, 0.2);
    b.Normalize(kFxPeak);
    return b;
}

// A low falling phrase: three descending minor notes, then a long note that sags in pitch.
Buffer LosePhrase() {
    Buffer b(kFxRate, 1.8);
    const std::array<double, 3> notes = {67, 63, 60};  // G4 Eb4 C4
    for (size_t i = 0; i < notes.size(); ++i) {
        const double hz = NoteHz(notes[i]);
        b.Add(0.26 * double(i), 0.5, [=](double t) {
            return 0.45 * Swell(t, 0.5, 0.01, 0.2) * std::exp(-t / 0.3) *
                   (0.6 * SoftSquare(kTau * hz * t) * 0.6 + 0.4 * std::sin(kTau * hz * t));
        });
    }
    double phase = 0;
    b.Add(0.8, 1.0, [&](double t) {
        const double hz = NoteHz(55 - 1.5 * t) * (1 + 0.006 * std::sin(kTau * 4.5 * t));
        phase += kTau * hz / kFxRate;
        return 0.5 * Swell(t, 1.0, 0.02, 0.5) *
               (0.5 * SoftSquare(phase) * 0.6 + 0.5 * std::sin(phase));
    });
    b.LowPass(2500);
    b.HighPass(60);
    b.Fade(0.003, 0.25);
    b.Normalize(kFxPeak * 0.6);  // long sustained tones: kept as loud as the jingle, not louder
    return b;
}

// A sharp suppressed crack: a very short bright transient, a low thump and a muffled tail.
Buffer ShotCrack() {
    Buffer b(kFxRate, 0.4);
    Noise n(5);
    BandPass crack(kFxRate, 3000, 0.7);
    b.Add(0, 0.05, [&](double t) { return 1.0 * crack.Run(n.Next()) * Pluck(t, 0.0003, 0.006); });
    double phase = 0;
    b.Add(0, 0.3, [&](double t) {
        phase += kTau * (55 + 90 * std::exp(-t / 0.015)) / kFxRate;
        return 0.7 * std::sin(phase) * Pluck(t, 0.001, 0.05);
    });
    Noise tailNoise(6);
    double y = 0;
    b.Add(0.004, 0.35, [&](double t) {
        y += 0.08 * (tailNoise.Next() - y);  // muffled: a one-pole low-pass around 600 Hz
        return 1.2 * y * Pluck(t, 0.003, 0.07);
    });
    b.LowPass(6000);
    b.HighPass(40);
    b.Fade(0, 0.05);
    b.Normalize(kFxPeak);
    return b;
}

// A metallic slide and its two latches: rising filtered noise with ringing partials, then a
// click back and a heavier clack forward.
Buffer ReloadSlide() {
    Buffer b(kFxRate, 0.75);
    Noise n(77);
    BandPass slide(kFxRate, 1500, 4);
    b.Add(0.02, 0.24, [&](double t) {
        slide.Set(kFxRate, 1500 + 2500 * (t / 0.24), 4);
        const double rough = 0.6 + 0.4 * std::abs(std::sin(kTau * 37 * t));
        const double ring = 0.05 * (std::sin(kTau * 2300 * t) + std::sin(kTau * 3170 * t) +
                                    std::sin(kTau * 4710 * t));
        return Swell(t, 0.24, 0.03, 0.05) * (0.7 * slide.Run(n.Next()) * rough + ring);
    });
    auto latch = [&](double at, double hz, double ringHz, double amp, double decay, uint32_t seed) {
        Noise ln(seed);
        BandPass bp(kFxRate, hz, 1.0);
        b.Add(at, 0.012,
              [&](double t) { return amp * bp.Run(ln.Next()) * Pluck(t, 0.0002, 0.003); });
        b.Add(at, decay * 6, [=](double t) {
            return amp * 0.35 * Pluck(t, 0.0005, decay) *
                   (std::sin(kTau * ringHz * t) + 0.6 * std::sin(kTau * ringHz * 1.53 * t));
        });
    };
    latch(0.29, 2600, 3200, 0.8, 0.03, 78);
    latch(0.47, 1600, 2250, 1.0, 0.05, 79);
    b.HighPass(120);
    b.Fade(0.002, 0.08);
    b.Normalize(kFxPeak * 0.8);
    return b;
}

// ---- music ----

struct Chord {
    int root;  // MIDI note of the root in octave 3
    bool minor;
    std::vector<double> Notes(int octaveShift = 0) const {
        const double r = root + 12 * octaveShift;
        return {r, r + (minor ? 3 : 4), r + 7};
    }
};

// A relaxed loop for the menus: I–vi–IV–V in C major, pad, round bass and a gentle bell
// arpeggio, with tails wrapped round so that the loop has no seam.
Buffer MenuLoop() {
    const double beat = 60.0 / 100;
    const std::array<Chord, 4> prog = {{{48, false}, {57, true}, {53, false}, {55, false}}};
    const int bars = 8;
    Buffer b(kMusicRate, bars * 4 * beat);
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[size_t(bar % 4)];
        const double t0 = bar * 4 * beat;
        Pad(b, t0, 4 * beat, c.Notes(1), 0.22, true);
        Bass(b, t0, 1.8 * beat, c.root, 0.35, true);
        Bass(b, t0 + 2 * beat, 1.8 * beat, c.root + 7, 0.25, true);
        const std::vector<double> tones = c.Notes(2);
        // First time up, second time up and down: the loop does not feel like a short repeat.
        const std::array<int, 8> up = {0, 1, 2, 1, 0, 1, 2, 1}, wave = {0, 1, 2, 3, 2, 1, 0, 2};
        const auto& pattern = bar < 4 ? up : wave;
        for (int i = 0; i < 8; ++i) {
            const int k = pattern[size_t(i)];
            const double m = k == 3 ? tones[0] + 12 : tones[size_t(k)];
            Bell(b, t0 + i * beat / 2, NoteHz(m), i % 2 ? 0.07 : 0.1, 0.35, true);
        }
        for (int i = 0; i < 4; ++i)
            Hat(b, t0 + (i + 0.5) * beat, 0.04, uint32_t(100 + bar * 4 + i), true);
    }
    b.LowPass(5000, true);
    b.HighPass(30, true);
    b.SoftClip(0.9);
    b.Normalize(kMusicPeak * 0.7);  // it plays at full volume, the pieces for play at 0.6
    return b;
}

// What makes each tense piece its own.
struct TenseStyle {
    double bpm;
    int bars;
    std::vector<Chord> prog;
    bool sixteenthHats;  // ticking sixteenths instead of eighths
    bool heartbeatKick;  // two quick kicks per bar instead of one on 1 and 3
    bool risingLead;     // a slow chromatic climb in the lead
    bool bellArpeggio;   // fast quiet minor arpeggio on top
    uint32_t seed;
};

// A short tense piece for play: a pulsing string ostinato over a low pad, hats and a soft kick,
// growing slightly louder and fading out at its end (it does not loop).
Buffer TensePiece(const TenseStyle& s) {
    const double beat = 60.0 / s.bpm;
    Buffer b(kMusicRate, s.bars * 4 * beat + 1.0);
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = s.prog[size_t(bar) % s.prog.size()];
        const double t0 = bar * 4 * beat;
        const double grow = 0.8 + 0.2 * bar / std::max(1, s.bars - 1);
        Pad(b, t0, 4 * beat, c.Notes(1), 0.16 * grow);
        // Ostinato of eighths: root, root, fifth, root … an octave apart on the offbeats.
        const std::array<int, 8> ost = {0, 0, 7, 0, 12, 0, 7, 3};
        for (int i = 0; i < 8; ++i) {
            const double m = c.root + (ost[size_t(i)] == 3 ? (c.minor ? 3 : 4) : ost[size_t(i)]);
            Stab(b, t0 + i * beat / 2, beat * 0.3, m, (i % 2 ? 0.13 : 0.18) * grow);
        }
        if (s.heartbeatKick) {
            Kick(b, t0, 0.45 * grow);
            Kick(b, t0 + 0.35 * beat, 0.3 * grow);
            Kick(b, t0 + 2 * beat, 0.45 * grow);
            Kick(b, t0 + 2.35 * beat, 0.3 * grow);
        } else {
            Kick(b, t0, 0.45 * grow);
            Kick(b, t0 + 2 * beat, 0.4 * grow);
        }
        const int hats = s.sixteenthHats ? 16 : 8;
        for (int i = 0; i < hats; ++i)
            Hat(b, t0 + i * 4 * beat / hats, (i % (hats / 4) == 0 ? 0.06 : 0.035) * grow,
                s.seed + uint32_t(bar * 16 + i));
        if (s.risingLead) {
            const double m = 76 + bar;  // E5 upwards, a semitone a bar
            Pad(b, t0, 4 * beat, {m}, 0.07 * grow);
        }
        if (s.bellArpeggio) {
            const std::vector<double> tones = c.Notes(2);
            for (int i = 0; i < 16; ++i)
                Bell(b, t0 + i * beat / 4, NoteHz(tones[size_t(i % 3)]), 0.035 * grow, 0.12);
        }
    }
    // A last low note to end on.
    const Chord& home = s.prog[0];
    Bass(b, s.bars * 4 * beat, 0.9, home.root, 0.3);
    Pad(b, s.bars * 4 * beat, 0.5, home.Notes(1), 0.12);
    b.LowPass(4500);
    b.HighPass(35);
    b.SoftClip(0.9);
    b.Fade(0.05, 1.2);
    b.Normalize(kMusicPeak);
    return b;
}

}  // namespace

const std::vector<SoundRecipe>& AllSounds() {
    static const std::vector<SoundRecipe> sounds = {
        {"SFX/UI Sounds/lottery_move", LotteryTick},
        {"SFX/UI Sounds/reward_001", PrizeSparkle},
        {"SFX/UI Sounds/Win sound 11", WinJingle},
        {"SFX/UI Sounds/Lose sound 7", LosePhrase},
        {"SFX/ui_button2", ButtonClick},
        {"SFX/Weapon/shoot", ShotCrack},
        {"SFX/Weapon/reload", ReloadSlide},
        {"SFX/bg_ui", MenuLoop},
        {"SFX/bg_game1",
         [] {
             return TensePiece({120,
                                5,
                                {{45, true}, {41, false}, {38, true}, {40, false}},
                                false,
                                false,
                                false,
                                false,
                                1000});
         }},
        {"SFX/bg_game2",
         [] {
             return TensePiece({132,
                                6,
                                {{38, true}, {46, false}, {48, false}, {45, false}},
                                true,
                                true,
                                false,
                                false,
                                2000});
         }},
        {"SFX/bg_game3",
         [] {
             return TensePiece({112,
                                5,
                                {{40, true}, {41, false}, {40, true}, {38, false}},
                                false,
                                false,
                                true,
                                false,
                                3000});
         }},
        {"SFX/bg_game4",
         [] {
             return TensePiece({126,
                                6,
                                {{36, true}, {44, false}, {39, false}, {43, false}},
                                true,
                                false,
                                false,
                                true,
                                4000});
         }},
    };
    return sounds;
}

}  // namespace sfx

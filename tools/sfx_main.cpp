// tolvaro_sfx: synthesises every sound effect of the game.
//   tolvaro_sfx OUT_DIR FRAGMENT_FILE    WAV clips + the sounds part of the manifest
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth.hpp"

using tolvaro::sfx::Synth;
using Wave = Synth::Wave;

namespace {

// The level main() passes to normalise() for each clip, so the volumes in the builders below set
// the balance within a clip rather than its final loudness. -3 dB is about 0.71 of full amplitude.
constexpr double kPeakDb = -3.0;

// A plucked note: instant attack, quick decay to a low sustain.
Synth::Voice pluck(Wave wave, double start, double length, int semis, double volume,
                   double duty = 0.5) {
    Synth::Voice v;
    v.wave = wave;
    v.start = start;
    v.length = length;
    // Semitones count from A4, as the note names below show: 3 is C5, 15 is C6, -9 is C4. Equal
    // ends hold the pitch steady; a caller can change `to` afterwards for a bend, as gameOver()
    // does.
    v.from = v.to = Synth::note(semis);
    v.volume = volume;
    v.attack = 0.003;
    v.decay = length * 0.5;
    v.sustain = 0.45;
    // Decay and release scale with the note, so short ones still fit: at 0.04 s the attack, decay
    // and release take 0.003 + 0.02 + 0.016 = 0.039 s. From 0.1 s upwards the release stays at
    // 0.04 s.
    v.release = std::min(0.04, length * 0.4);
    v.duty = duty;
    return v;
}

Synth::Voice noise(double start, double length, double rate, double volume) {
    Synth::Voice v;
    v.wave = Wave::Noise;
    v.start = start;
    v.length = length;
    // For noise these fields take a rate rather than a note's pitch. The envelope and filters keep
    // the Voice defaults until the caller sets them.
    v.from = v.to = rate;
    v.volume = volume;
    return v;
}

// Melody helper: notes as {semitones, beats}; a negative pitch below -90 is a rest.
void melody(Synth& s, Wave wave, double start, double beat,
            const std::vector<std::pair<int, double>>& notes, double volume, double duty,
            double gate = 0.9) {
    double t = start;
    for (const auto& [semis, beats] : notes) {
        // Only the sounding part is shortened by gate, while t moves on by the full beats, which
        // leaves a gap between notes. With a beat of 0.05 and a gate of 0.8, a one-beat note lasts
        // 0.04 s and the next starts at 0.05 s. A rest only moves t.
        if (semis > -90) s.add(pluck(wave, t, beat * beats * gate, semis, volume, duty));
        t += beat * beats;
    }
}

Synth swing() {
    Synth s(0.3, 1);
    Synth::Voice air = noise(0, 0.3, 22000, 0.9);
    // Attack, decay and release add up to 0.3 s, the whole length of the voice, so the air swells
    // and fades with no steady part between.
    air.attack = 0.1;
    air.decay = 0.05;
    air.sustain = 0.8;
    air.release = 0.15;
    air.cutoffFrom = 350;
    air.cutoffPeak = 2600;
    air.highpass = 150;
    s.add(air);
    Synth::Voice body;
    body.wave = Wave::Triangle;
    body.length = 0.28;
    // The tone climbs under the air, at a much lower volume.
    body.from = 150;
    body.to = 260;
    body.volume = 0.12;
    body.attack = 0.08;
    body.release = 0.15;
    body.sustain = 0.7;
    s.add(body);
    return s;
}

Synth swing2() {
    Synth s(0.4, 2);
    Synth::Voice air = noise(0, 0.4, 9000, 0.9);
    air.attack = 0.03;
    air.decay = 0.1;
    air.sustain = 0.6;
    air.release = 0.25;
    // The opposite shape to swing(): a fast attack, then both the filter and the triangle below
    // slide downwards.
    air.cutoffFrom = 4200;
    air.cutoffTo = 380;
    air.highpass = 200;
    s.add(air);
    Synth::Voice fall;
    fall.wave = Wave::Triangle;
    fall.length = 0.35;
    fall.from = 900;
    fall.to = 220;
    fall.volume = 0.18;
    fall.attack = 0.01;
    fall.sustain = 0.5;
    fall.release = 0.2;
    s.add(fall);
    return s;
}

Synth click() {
    Synth s(0.1, 3);
    Synth::Voice thwip;
    // No wave is chosen here, so this voice uses the Voice default; the same goes for the other
    // voices that set no wave.
    thwip.length = 0.07;
    thwip.from = 2000;
    thwip.to = 380;
    thwip.volume = 0.6;
    thwip.duty = 0.25;
    thwip.decay = 0.05;
    thwip.sustain = 0.2;
    thwip.release = 0.02;
    s.add(thwip);
    Synth::Voice tick = noise(0, 0.012, 30000, 0.8);
    tick.decay = 0.01;
    tick.sustain = 0.1;
    tick.release = 0.004;
    s.add(tick);
    return s;
}

Synth coin() {
    Synth s(0.32, 4);
    // The first note lasts 0.07 s and the second starts at that moment, so the two join without a
    // gap and end with the clip at 0.32 s.
    s.add(pluck(Wave::Square, 0.0, 0.07, 14, 0.5, 0.5));                // B5
    Synth::Voice high = pluck(Wave::Square, 0.07, 0.25, 19, 0.5, 0.5);  // E6
    high.decay = 0.22;
    // With no sustain the note dies away over its 0.22 s decay, like a ring, instead of holding.
    high.sustain = 0.0;
    high.release = 0.02;
    s.add(high);
    // 7 is one octave below the high note's 19.
    s.add(pluck(Wave::Triangle, 0.07, 0.22, 7, 0.25));
    return s;
}

Synth heart() {
    Synth s(0.55, 5);
    const int steps[] = {3, 7, 10, 15, 19};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) {
        // Notes start 0.065 s apart but last 0.12 s, so they overlap. The last starts at 0.26 s
        // and ends at 0.54 s, just inside the 0.55 s clip.
        const double t = i * 0.065, len = i == 4 ? 0.28 : 0.12;
        s.add(pluck(Wave::Triangle, t, len, steps[i], 0.6));
        // A quiet square one octave down doubles each note.
        s.add(pluck(Wave::Square, t, len, steps[i] - 12, 0.12, 0.125));
    }
    Synth::Voice pad = pluck(Wave::Triangle, 0.0, 0.55, -9, 0.25);  // warm C4 underneath
    pad.attack = 0.05;
    pad.release = 0.2;
    pad.sustain = 0.6;
    s.add(pad);
    return s;
}

Synth slotEnding() {
    Synth s(1.0, 6);
    // A bright little phrase in C, easy to follow when the game raises its pitch.
    melody(s, Wave::Square, 0.0, 0.1, {{3, 1}, {7, 1}, {10, 1}, {15, 2}, {10, 1}, {15, 3.5}}, 0.4,
           0.25);
    // Its beat is twice as long as the phrase's, so each bass note spans two of the phrase's
    // beats.
    melody(s, Wave::Triangle, 0.0, 0.2, {{-9, 1}, {-5, 1}, {-2, 1}, {-9, 1.4}}, 0.5, 0.5);
    // Starts at 0.6 s together with the phrase's long last note, since the notes before it take 1
    // + 1 + 1 + 2 + 1 = 6 beats of 0.1 s.
    Synth::Voice shine = pluck(Wave::Square, 0.6, 0.38, 22, 0.12, 0.125);
    shine.vibratoHz = 12;
    shine.vibratoDepth = 0.01;
    s.add(shine);
    return s;
}

Synth slotLand() {
    Synth s(0.8, 7);
    // Six notes of 0.05 s each fill 0.3 s, which is where the chord below comes in; changing the
    // beat or the number of notes means moving the chord too.
    melody(s, Wave::Square, 0.0, 0.05, {{3, 1}, {7, 1}, {10, 1}, {15, 1}, {19, 1}, {22, 1}}, 0.3,
           0.5, 0.8);
    // Final major chord.
    for (int semis : {15, 19, 22}) {
        Synth::Voice v = pluck(Wave::Square, 0.3, 0.48, semis, 0.16, 0.25);
        v.decay = 0.4;
        v.sustain = 0.2;
        s.add(v);
    }
    // The chord's root one octave below its lowest note, 15 - 12 = 3, held for the same time.
    s.add(pluck(Wave::Triangle, 0.3, 0.48, 3, 0.4));
    // Coin sparkle: quick high blips.
    const int sparks[] = {26, 31, 29, 34, 27, 31, 33};
    // The last blip starts at 0.68 s and ends at 0.72 s, before the chord does at 0.78 s.
    for (int i = 0; i < 7; ++i)
        s.add(pluck(Wave::Square, 0.32 + i * 0.06, 0.04, sparks[i], 0.12, 0.5));
    return s;
}

// variant must be 0, 1 or 2, because it indexes the three-entry tables below. Higher variants last
// longer (0.55, 0.6 and 0.65 s) and swell more slowly, while the filter peak and the crackle are
// strongest for 1.
Synth fire(int variant) {
    const double length = 0.55 + 0.05 * variant;
    Synth s(length, 10 + static_cast<std::uint64_t>(variant));
    Synth::Voice roar = noise(0, length, 22000, 1.0);
    roar.attack = 0.04 + 0.04 * variant;
    roar.decay = 0.1;
    roar.sustain = 0.75;
    // The releases are fractions of the length, so the tail grows with the longer variants.
    roar.release = length * 0.55;
    const double peaks[] = {1800, 3200, 1200};
    roar.cutoffFrom = 250 + 100 * variant;
    roar.cutoffPeak = peaks[variant];
    roar.highpass = 90;
    s.add(roar);
    Synth::Voice rumble = noise(0, length, 2500 + 1500 * variant, 0.7);
    rumble.attack = 0.02;
    rumble.sustain = 0.6;
    rumble.release = length * 0.6;
    // The rumble's filter closes from 400 to 120, so the low layer darkens as it fades.
    rumble.cutoffFrom = 400;
    rumble.cutoffTo = 120;
    s.add(rumble);
    const int crackles[] = {18, 30, 10};
    s.crackle(0.03, length * 0.8, crackles[variant], 0.35);
    if (variant == 2) {  // a low flare that bends down
        Synth::Voice flare;
        flare.wave = Wave::Triangle;
        flare.length = length;
        flare.from = 120;
        flare.to = 55;
        flare.volume = 0.3;
        flare.attack = 0.05;
        flare.sustain = 0.6;
        flare.release = 0.3;
        s.add(flare);
    }
    return s;
}

// variant runs from 0 while the clip names run from 1, so hit1 is variant 0. Anything other than 0
// or 1 gets the last sound, but only 2 gets the longer clip that its 0.3 s voice needs.
Synth hit(int variant) {
    Synth s(variant == 2 ? 0.32 : 0.25, 20 + static_cast<std::uint64_t>(variant));
    if (variant == 0) {  // heavy thud
        Synth::Voice thud;
        thud.length = 0.22;
        thud.from = 190;
        thud.to = 45;
        thud.volume = 0.6;
        thud.duty = 0.5;
        // Decay plus release equals the thud's 0.22 s length, so it falls away with hardly any
        // hold.
        thud.decay = 0.18;
        thud.sustain = 0.1;
        thud.release = 0.04;
        thud.cutoffFrom = 1400;
        thud.cutoffTo = 300;
        s.add(thud);
        Synth::Voice burst = noise(0, 0.06, 8000, 0.8);
        burst.decay = 0.05;
        burst.sustain = 0.05;
        burst.cutoffFrom = 2500;
        burst.cutoffTo = 600;
        s.add(burst);
    } else if (variant == 1) {  // crunchy smack
        Synth::Voice crunch = noise(0, 0.2, 3500, 0.9);
        crunch.decay = 0.15;
        crunch.sustain = 0.1;
        crunch.release = 0.04;
        s.add(crunch);
        Synth::Voice snap;
        snap.length = 0.12;
        snap.from = 520;
        snap.to = 110;
        snap.volume = 0.45;
        snap.duty = 0.25;
        snap.decay = 0.1;
        snap.sustain = 0.1;
        s.add(snap);
    } else {  // hurt "oof": a wobbling falling squeal
        Synth::Voice oof;
        oof.length = 0.3;
        oof.from = 700;
        oof.to = 260;
        oof.volume = 0.45;
        oof.duty = 0.125;
        oof.attack = 0.005;
        oof.decay = 0.2;
        oof.sustain = 0.4;
        oof.release = 0.08;
        oof.vibratoHz = 28;
        oof.vibratoDepth = 0.06;
        s.add(oof);
        Synth::Voice tick = noise(0, 0.03, 16000, 0.6);
        tick.decay = 0.025;
        tick.sustain = 0.05;
        s.add(tick);
    }
    return s;
}

Synth wow() {
    Synth s(1.3, 30);
    // Fanfare: a rising triplet call then a long held high note with vibrato.
    melody(s, Wave::Square, 0.0, 0.09, {{-2, 1}, {3, 1}, {7, 1}, {10, 2}, {7, 1}}, 0.35, 0.25);
    // The call before it takes 6 beats of 0.09 s, so this note enters at 0.54 s as the call ends,
    // and stops at 1.26 s inside the 1.3 s clip.
    Synth::Voice top = pluck(Wave::Square, 0.54, 0.72, 15, 0.38, 0.25);
    top.decay = 0.3;
    top.sustain = 0.7;
    top.release = 0.25;
    top.vibratoHz = 6;
    top.vibratoDepth = 0.012;
    s.add(top);
    // Three beats of 0.18 s also reach 0.54 s, so the long last bass note lands together with the
    // top note.
    melody(s, Wave::Triangle, 0.0, 0.18, {{-9, 1}, {-5, 1}, {-2, 1}, {-9, 4}}, 0.45, 0.5);
    // Copied once top is complete, so the harmony shares its start, envelope and vibrato and
    // differs only in pitch, volume and duty.
    Synth::Voice harmony = top;
    harmony.from = harmony.to = Synth::note(10);
    harmony.volume = 0.18;
    harmony.duty = 0.5;
    s.add(harmony);
    // i % 3 steps the pitch through 27, 31, 35, then 27 and 31 again.
    for (int i = 0; i < 5; ++i)
        s.add(pluck(Wave::Square, 0.6 + i * 0.1, 0.04, 27 + (i % 3) * 4, 0.1));
    return s;
}

Synth gameOver() {
    Synth s(1.1, 31);
    melody(s, Wave::Square, 0.0, 0.16, {{-2, 1}, {-3, 1}, {-4, 1}}, 0.35, 0.5);
    // Takes over at 0.48 s, after three beats of 0.16 s, and sinks by two semitones from -5 to -7.
    Synth::Voice last = pluck(Wave::Square, 0.48, 0.6, -5, 0.35, 0.5);
    last.to = Synth::note(-7);
    last.decay = 0.3;
    last.sustain = 0.5;
    last.release = 0.25;
    last.vibratoHz = 5;
    last.vibratoDepth = 0.02;
    s.add(last);
    // Each bass note lies an octave below the lead's, and the last is held for four beats beneath
    // the sinking note.
    melody(s, Wave::Triangle, 0.0, 0.16, {{-14, 1}, {-15, 1}, {-16, 1}, {-17, 4}}, 0.5, 0.5);
    return s;
}

// The asteroid warning: three quick two-tone beeps, high and urgent, clear of the whooshes'
// low rumble so it reads as "look up" before the rock is heard.
Synth asteroidWarning() {
    Synth s(0.5, 9);
    for (int i = 0; i < 3; ++i) {
        // The second tone ends 0.125 s into each 0.15 s turn, leaving 0.025 s of silence that
        // keeps the three beeps apart.
        const double t = i * 0.15;
        s.add(pluck(Wave::Square, t, 0.06, 15, 0.45, 0.25));          // C6
        s.add(pluck(Wave::Square, t + 0.065, 0.06, 10, 0.45, 0.25));  // G5
    }
    return s;
}

Synth buttonTap() {
    Synth s(0.08, 32);
    Synth::Voice tap;
    tap.length = 0.05;
    // The pitch rises here, where click() falls.
    tap.from = 1100;
    tap.to = 1500;
    tap.volume = 0.5;
    tap.duty = 0.25;
    tap.decay = 0.03;
    tap.sustain = 0.2;
    tap.release = 0.015;
    s.add(tap);
    s.add(pluck(Wave::Triangle, 0.0, 0.06, 3, 0.3));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage, 1 a failed write and 0 success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvaro_sfx OUT_DIR FRAGMENT_FILE\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The name serves as both the WAV file's stem and the JSON name, and is written without
    // escaping, so it must hold no quotes or backslashes. The lambdas fix the variant, because the
    // table's functions take no arguments.
    const std::vector<std::pair<std::string, std::function<Synth()>>> clips = {
        {"swing", swing},
        {"swing2", swing2},
        {"click", click},
        {"coin", coin},
        {"heart", heart},
        {"slot_machine_ending", slotEnding},
        {"slot_machine_land", slotLand},
        {"fire-torch-whoosh-01", [] { return fire(0); }},
        {"fire-torch-whoosh-02", [] { return fire(1); }},
        {"fire-torch-whoosh-03", [] { return fire(2); }},
        {"hit1", [] { return hit(0); }},
        {"hit2", [] { return hit(1); }},
        {"hit3", [] { return hit(2); }},
        {"wow", wow},
        {"gameover", gameOver},
        {"button", buttonTap},
        {"asteroid_warning", asteroidWarning},
    };
    std::ostringstream fragment;
    // Only a member of a larger JSON object: it has no outer braces, and no comma or newline
    // follows the closing bracket.
    fragment << "  \"sounds\": [\n";
    bool ok = true;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Synth clip = clips[i].second();
        // Must come before writeWav() and peakDb(), so that the file and the manifest both
        // describe the normalised clip.
        clip.normalise(kPeakDb);
        // writeWav() stands to the left of &&, so the remaining clips are still written after one
        // fails.
        ok = clip.writeWav(dir + "/" + clips[i].first + ".wav") && ok;
        char line[256];
        // JSON allows no comma after the last entry, hence the test on i + 1. The name goes in
        // twice, and a line over 255 characters would be cut off, so very long names need a larger
        // buffer.
        std::snprintf(line, sizeof line,
                      "    {\"name\": \"%s\", \"file\": \"%s.wav\", \"durationSeconds\": %.3f, "
                      "\"sampleRate\": %d, \"channels\": 1, \"bitsPerSample\": 16, "
                      "\"peakDbfs\": %.1f}%s\n",
                      clips[i].first.c_str(), clips[i].first.c_str(), clip.seconds(),
                      Synth::kSampleRate, clip.peakDb(), i + 1 < clips.size() ? "," : "");
        fragment << line;
    }
    fragment << "  ]";
    // Written even when a clip failed; the exit status carries that failure.
    std::ofstream out(argv[2], std::ios::binary);
    out << fragment.str();
    return ok && out ? 0 : 1;
}

#!/usr/bin/env python3
"""Writes the game's sound set (content/audio/*.wav) by synthesis, with only the Python standard library.

Every sound here is made from sine, square and triangle tones, filtered noise and simple envelopes; nothing is
recorded or taken from elsewhere, so the files carry no third-party licence. The noise is seeded, so running the
script again writes the same bytes. Run it from the repository root:  python3 tools/make_sounds.py

Effects are mono, 16-bit, 48 kHz. The two music loops are mono, 16-bit, 24 kHz (half the size; the game converts
on load) and loop seamlessly: their length is a whole number of beats and every note ends inside the loop.
"""
import math
import random
import struct
import wave

from scene_kit import CONTENT

OUT = CONTENT / "audio"
RATE = 48000
MUSIC_RATE = 24000


def buffer(seconds, rate=RATE):
    return [0.0] * int(round(seconds * rate))


def envelope(i, n, attack, power):
    """Linear rise over `attack` samples, then (1 - t)^power to silence at n."""
    if i < attack:
        return i / max(attack, 1)
    return max(0.0, 1.0 - (i - attack) / max(n - attack, 1)) ** power


def tone(buf, start, seconds, f0, f1=None, volume=0.5, wave_kind="sine", attack=0.004, power=2.0, rate=RATE,
         vibrato=0.0):
    """Adds a tone gliding exponentially from f0 to f1 (Hz)."""
    f1 = f0 if f1 is None else f1
    first = int(round(start * rate))
    n = int(round(seconds * rate))
    a = int(attack * rate)
    phase = 0.0
    for i in range(n):
        if first + i >= len(buf):
            break
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / rate)
        phase += f / rate
        p = phase % 1.0
        if wave_kind == "sine":
            w = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            w = 1.0 if p < 0.5 else -1.0
        elif wave_kind == "triangle":
            w = 4.0 * abs(p - 0.5) - 1.0
        else:  # soft square: odd harmonics 1, 3, 5 only
            w = math.sin(2 * math.pi * p) + math.sin(6 * math.pi * p) / 3 + math.sin(10 * math.pi * p) / 5
            w *= 0.8
        buf[first + i] += w * envelope(i, n, a, power) * volume


def noise(buf, start, seconds, cutoff0, cutoff1=None, volume=0.5, attack=0.002, power=2.0, seed=1, rate=RATE):
    """Adds white noise through a one-pole low-pass whose cut-off glides from cutoff0 to cutoff1 (Hz)."""
    cutoff1 = cutoff0 if cutoff1 is None else cutoff1
    rng = random.Random(seed)
    first = int(round(start * rate))
    n = int(round(seconds * rate))
    a = int(attack * rate)
    low = 0.0
    for i in range(n):
        if first + i >= len(buf):
            break
        c = cutoff0 * (cutoff1 / cutoff0) ** (i / n)
        k = 1.0 - math.exp(-2 * math.pi * c / rate)
        low += k * (rng.uniform(-1.0, 1.0) - low)
        buf[first + i] += low * envelope(i, n, a, power) * volume * 2.0


def normalise(buf, peak):
    top = max(1e-9, max(abs(x) for x in buf))
    return [x * peak / top for x in buf]


def write(name, buf, rate=RATE):
    OUT.mkdir(parents=True, exist_ok=True)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in buf)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    print(f"make_sounds: {name} {len(buf) / rate:.2f} s")


NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """'A4' -> 440; sharps as 'F#4', flats as 'Bb3'."""
    semis = NOTE[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis, rest = semis + 1, rest[1:]
    elif rest[0] == "b":
        semis, rest = semis - 1, rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def effects():
    b = buffer(0.16)  # strike: a quick swish up, then a tiny snap
    noise(b, 0, 0.12, 800, 6000, volume=0.5, attack=0.05, power=1.5, seed=3)
    tone(b, 0.1, 0.05, 1400, 500, volume=0.35, power=3)
    write("strike.wav", normalise(b, 0.7))

    b = buffer(0.32)  # kill squelch: a wet low blob with a burbling noise tail
    tone(b, 0, 0.22, 320, 70, volume=0.8, attack=0.003, power=1.6, vibrato=0.25)
    noise(b, 0.0, 0.3, 2500, 300, volume=0.6, power=2.5, seed=7)
    tone(b, 0.05, 0.12, 160, 90, volume=0.4, wave_kind="triangle")
    write("squelch.wav", normalise(b, 0.85))

    b = buffer(0.3)  # coin tick: two bright blips, up a fourth
    tone(b, 0, 0.06, hz("B5"), volume=0.5, wave_kind="soft", power=0.5)
    tone(b, 0.06, 0.24, hz("E6"), volume=0.5, wave_kind="soft", power=1.8)
    write("coin.wav", normalise(b, 0.6))

    b = buffer(0.5)  # purchase: a bright rising arpeggio with a bell on top
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(b, 0.07 * i, 0.3, hz(n), volume=0.4, wave_kind="triangle", power=1.5)
    tone(b, 0.21, 0.29, hz("C7"), volume=0.15, power=3)
    write("purchase.wav", normalise(b, 0.7))

    b = buffer(0.32)  # refusal: a dull two-note buzz going down
    tone(b, 0, 0.13, 196, 190, volume=0.35, wave_kind="square", power=0.6)
    tone(b, 0.15, 0.17, 147, 140, volume=0.35, wave_kind="square", power=1.2)
    write("refusal.wav", normalise(b, 0.5))

    b = buffer(0.09)  # countdown tick: a wood block
    tone(b, 0, 0.09, 1250, 1000, volume=0.6, attack=0.001, power=4)
    noise(b, 0, 0.02, 5000, volume=0.3, attack=0.0005, power=3, seed=11)
    write("tick.wav", normalise(b, 0.7))

    b = buffer(0.95)  # time up: a two-tone horn, the second held
    tone(b, 0, 0.22, hz("A5"), volume=0.45, wave_kind="soft", attack=0.01, power=0.4)
    tone(b, 0.22, 0.7, hz("E5"), volume=0.45, wave_kind="soft", attack=0.01, power=1.2, vibrato=0.01)
    write("timeup.wav", normalise(b, 0.7))

    b = buffer(0.35)  # weapon hits the boss: a crack over a body thump
    noise(b, 0, 0.08, 7000, 1500, volume=0.6, attack=0.0005, power=2, seed=13)
    tone(b, 0, 0.3, 140, 45, volume=0.9, attack=0.001, power=1.8)
    write("bosshit.wav", normalise(b, 0.9))

    b = buffer(1.3)  # boss falls: a groan down, then a heavy ground thud with rumble
    tone(b, 0, 0.6, 220, 90, volume=0.35, wave_kind="soft", attack=0.02, power=1.0, vibrato=0.03)
    tone(b, 0.55, 0.7, 90, 30, volume=0.9, attack=0.002, power=1.6)
    noise(b, 0.55, 0.75, 900, 120, volume=0.5, attack=0.002, power=1.5, seed=17)
    write("bossfall.wav", normalise(b, 0.9))

    b = buffer(1.6)  # win jingle: a major run up to a held chord
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        tone(b, 0.1 * i, 0.2, hz(n), volume=0.35, wave_kind="soft", power=1.3)
    for n in ["C5", "E5", "G5", "C6"]:
        tone(b, 0.5, 1.1, hz(n), volume=0.22, wave_kind="triangle", attack=0.01, power=1.4)
    write("win.wav", normalise(b, 0.75))

    b = buffer(1.6)  # failure jingle: three falling notes and a sagging last one
    for i, (n0, n1) in enumerate([("G4", "F#4"), ("F#4", "F4"), ("F4", "E4")]):
        tone(b, 0.28 * i, 0.28, hz(n0), hz(n1), volume=0.35, wave_kind="soft", attack=0.01, power=0.7)
    tone(b, 0.84, 0.75, hz("E4"), hz("C4"), volume=0.38, wave_kind="soft", attack=0.01, power=1.1, vibrato=0.02)
    write("fail.wav", normalise(b, 0.7))

    b = buffer(0.7)  # stomp: the boss lands on the creature, a deep body blow and a wet spray
    tone(b, 0, 0.5, 110, 32, volume=1.0, attack=0.001, power=1.5)
    tone(b, 0, 0.12, 240, 90, volume=0.5, wave_kind="triangle", attack=0.001, power=2)
    noise(b, 0.0, 0.18, 3000, 400, volume=0.55, attack=0.001, power=2, seed=19)
    noise(b, 0.08, 0.5, 1800, 200, volume=0.35, attack=0.01, power=2.2, seed=23)
    write("stomp.wav", normalise(b, 0.9))

    b = buffer(0.04)  # button tap: a short soft click
    tone(b, 0, 0.04, 900, 600, volume=0.5, attack=0.0005, power=3)
    write("tap.wav", normalise(b, 0.5))


def music(name, bpm, bars, chords, bass_octave, arp_pattern, drums, peak):
    """A loop of `bars` 4/4 bars; each chord (a list of note names) lasts one bar."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    b = buffer(length, MUSIC_RATE)
    step = beat / 2  # eighth notes
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        root = chord[0][:-1] + str(bass_octave)
        for q in range(4):  # bass on every beat, softer off-beats
            tone(b, t0 + q * beat, beat * 0.9, hz(root), volume=0.5 if q % 2 == 0 else 0.35, wave_kind="triangle",
                 attack=0.01, power=1.5, rate=MUSIC_RATE)
        for e in range(8):
            note = chord[arp_pattern[e % len(arp_pattern)] % len(chord)]
            tone(b, t0 + e * step, step * 0.95, hz(note), volume=0.18, wave_kind="soft", attack=0.005, power=2.2,
                 rate=MUSIC_RATE)
        if drums:
            for q in range(4):
                tone(b, t0 + q * beat, 0.12, 110, 45, volume=0.55, attack=0.001, power=2, rate=MUSIC_RATE)
                noise(b, t0 + q * beat + beat / 2, 0.05, 6000, volume=0.15, attack=0.0005, power=3,
                      seed=bar * 4 + q, rate=MUSIC_RATE)
    write(name, normalise(b, peak), MUSIC_RATE)


def main():
    effects()
    # The town: relaxed and bouncy, major. The arena: faster, minor, with a kick drum.
    music("music_town.wav", 112, 4, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
          2, [0, 1, 2, 1, 0, 2, 1, 2], drums=False, peak=0.9)
    music("music_arena.wav", 140, 4, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D4", "F4", "A4"], ["E4", "G#4", "B4"]],
          2, [0, 2, 1, 2, 0, 2, 1, 2], drums=True, peak=0.9)


if __name__ == "__main__":
    main()

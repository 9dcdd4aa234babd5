#!/usr/bin/env python3
"""Writes Purrfall's five music loops into assets/music/ as OGG Vorbis (oggenc -q 3).

Track 0 plays on the start screen, tracks 1..4 in the normal, speed, 5-minute and score modes.
Every loop is a whole number of bars rendered into a ring: notes and the room's echo that run past
the end continue at the start, so the last sample leads into the first exactly as inside the loop,
with no fade at the seam. The seam is checked on the rendered signal and again on the decoded OGG.

Run: python3 tools/audio/make_music.py [--out DIR] [--only 0 3] [--keep-wav DIR]
Needs oggenc and oggdec (Debian package vorbis-tools).
"""

import argparse
import array
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import instruments as ins  # noqa: E402
from synth import RATE, Biquad, make_rng, mix_into, normalise, note_freq, reverb, samples, write_wav  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
MUSIC_PEAK_DB = -6.0
BEATS_PER_BAR = 4

PITCH_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "sus4": (0, 5, 7),
    "7sus4": (0, 5, 7, 10),
    "add9": (0, 4, 7, 14),
}


def midi_freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def parse_pitch_class(text):
    pc = PITCH_CLASS[text[0]]
    for ch in text[1:]:
        pc += 1 if ch == "#" else -1
    return pc % 12


class Chord:
    """A chord symbol such as "Fmaj7", "Am7", "D/F#" or "G7sus4"."""

    def __init__(self, symbol):
        self.symbol = symbol
        head, _, slash = symbol.partition("/")
        n = 2 if len(head) > 1 and head[1] in "#b" else 1
        self.root = parse_pitch_class(head[:n])
        quality = head[n:]
        if quality not in QUALITIES:
            raise ValueError(f"unknown chord quality in {symbol!r}")
        self.intervals = QUALITIES[quality]
        self.bass = parse_pitch_class(slash) if slash else self.root

    def bass_midi(self):
        """The bass note in the octave from E1 to D#2 upward, so no bass note goes muddy or thin."""
        m = 36 + self.bass
        return m - 12 if m > 43 else m

    def pad_midi(self):
        """A warm close voicing around the middle of the keyboard (root between E3 and D#4)."""
        base = 48 + self.root
        if base < 52:
            base += 12
        notes = [base + i for i in self.intervals]
        return [n - 12 if n > 72 else n for n in notes]

    def tones(self, octave_base):
        """Chord tones from the root in the octave starting at MIDI octave_base, plus the octave."""
        r = octave_base + self.root
        return [r + i for i in self.intervals] + [r + 12]


def parse_melody(text, bars):
    """Melody text: bars split by '|', notes as NAME/BEATS (rest: r/BEATS). Each bar must fill
    exactly BEATS_PER_BAR beats, which catches a mistyped length at once."""
    notes = []
    bar_texts = [b.split() for b in text.split("|") if b.strip()]
    if len(bar_texts) != bars:
        raise ValueError(f"melody has {len(bar_texts)} bars, the track {bars}")
    for index, tokens in enumerate(bar_texts):
        beat = 0.0
        for token in tokens:
            name, _, length = token.partition("/")
            length = float(length)
            if name != "r":
                notes.append((index * BEATS_PER_BAR + beat, length, note_freq(name)))
            beat += length
        if abs(beat - BEATS_PER_BAR) > 1e-6:
            raise ValueError(f"melody bar {index + 1} holds {beat} beats")
    return notes


def parse_chords(text, bars):
    """Chords per bar split by '|'; two symbols in a bar share it half and half."""
    out = []
    bar_texts = [b.split() for b in text.split("|") if b.strip()]
    if len(bar_texts) != bars:
        raise ValueError(f"chord chart has {len(bar_texts)} bars, the track {bars}")
    for index, symbols in enumerate(bar_texts):
        share = BEATS_PER_BAR / len(symbols)
        for k, sym in enumerate(symbols):
            out.append((index * BEATS_PER_BAR + k * share, share, Chord(sym)))
    return out


class Ring:
    """A stereo loop buffer: anything mixed past its end wraps to its start."""

    def __init__(self, n):
        self.left = [0.0] * n
        self.right = [0.0] * n
        self.n = n

    def add(self, sig, start, gain, pan=0.0):
        """pan -1 (left) .. 1 (right), equal power."""
        angle = (pan + 1.0) * math.pi / 4.0
        mix_into(self.left, sig, start, gain * math.cos(angle), wrap=True)
        mix_into(self.right, sig, start, gain * math.sin(angle), wrap=True)


class Track:
    def __init__(self, name, bpm, bars, chords, melody, seed):
        self.name = name
        self.bpm = bpm
        self.bars = bars
        self.beat = 60.0 / bpm
        self.length = bars * BEATS_PER_BAR * self.beat
        self.n = samples(self.length)
        self.chords = parse_chords(chords, bars)
        self.melody = parse_melody(melody, bars)
        self.rng = make_rng(seed)
        self.ring = Ring(self.n)

    def at(self, beat, humanise=0.004):
        """Sample index of a beat, nudged by a few milliseconds so the playing breathes."""
        jitter = self.rng.uniform(-humanise, humanise) if humanise else 0.0
        return samples(beat * self.beat + jitter) % self.n

    def vel(self, spread=0.12):
        return 1.0 - spread * self.rng.random()

    # ---- parts ----

    def lead(self, instrument, gain, pan=0.0, ring=0.6):
        for beat, length, freq in self.melody:
            dur = length * self.beat
            if instrument == "bell":
                sig = ins.bell(freq, dur + ring, tau=0.35 + 0.25 * min(length, 2.0), bright=0.7)
            elif instrument == "epiano":
                sig = ins.epiano(freq, dur + ring, hold=dur, tau=1.1, bright=0.8)
            elif instrument == "marimba":
                sig = ins.marimba(freq, dur + ring, tau=0.22 + 0.1 * min(length, 2.0))
            elif instrument == "flute":
                sig = ins.flute(freq, dur + 0.2, self.rng, release=0.18)
            else:
                raise ValueError(instrument)
            self.ring.add(sig, self.at(beat), gain * self.vel(), pan)

    def pads(self, gain, pan=0.0, attack=0.5, release=0.9):
        for beat, length, chord in self.chords:
            dur = length * self.beat
            for k, m in enumerate(chord.pad_midi()):
                sig = ins.pad(midi_freq(m), dur + release, attack=attack, release=release)
                spread = pan + (k - 1.5) * 0.25
                self.ring.add(sig, self.at(beat, 0.0), gain, max(-1.0, min(1.0, spread)))

    def bassline(self, gain, pattern):
        """pattern: list of (beat offset in the chord, length in beats, interval above the bass)."""
        for beat, length, chord in self.chords:
            for off, dur, step in pattern:
                if off >= length:
                    continue
                m = chord.bass_midi() + step
                sig = ins.bass(midi_freq(m), min(dur, length - off) * self.beat + 0.05)
                self.ring.add(sig, self.at(beat + off), gain * self.vel(0.1), 0.0)

    def arpeggio(self, instrument, gain, pattern, step_beats, octave_base=60, pan=0.3):
        """Play chord tones by the index pattern, one every step_beats."""
        for beat, length, chord in self.chords:
            tones = chord.tones(octave_base)
            count = int(round(length / step_beats))
            for k in range(count):
                m = tones[pattern[k % len(pattern)] % len(tones)]
                f = midi_freq(m)
                if instrument == "pluck":
                    sig = ins.pluck(f, step_beats * self.beat + 0.5, self.rng, damp=0.6, bright=0.35)
                elif instrument == "epiano":
                    sig = ins.epiano(f, step_beats * self.beat + 0.6, tau=0.6, bright=0.5)
                elif instrument == "marimba":
                    sig = ins.marimba(f, 0.5, tau=0.18)
                elif instrument == "bell":
                    sig = ins.bell(f, 0.7, tau=0.25, bright=0.4)
                else:
                    raise ValueError(instrument)
                self.ring.add(sig, self.at(beat + k * step_beats), gain * self.vel(), pan)

    def drums(self, pattern):
        """pattern: {sound: (gain, [beats within a bar], pan)} repeated every bar."""
        makers = {
            "kick": lambda: ins.soft_kick(0.3),
            "brush": lambda: ins.brush(self.rng, 0.12),
            "shaker": lambda: ins.shaker(self.rng, 0.08),
            "rim": lambda: ins.rim(self.rng, 0.06),
            "tick": lambda: ins.woodblock(1500.0, 0.06),
            "tock": lambda: ins.woodblock(1050.0, 0.07),
        }
        for bar in range(self.bars):
            for sound, (gain, beats, pan) in pattern.items():
                for b in beats:
                    self.ring.add(makers[sound](), self.at(bar * BEATS_PER_BAR + b, 0.003),
                                  gain * self.vel(0.25), pan)

    def master(self, room=0.75, wet=0.22, tone=9000.0):
        left = reverb(self.ring.left, room=room, wet=wet, loop=True)
        right = reverb(self.ring.right, room=room, wet=wet, spread=23, loop=True)
        # A gentle tilt toward warmth: a low-pass run twice around the ring, so it too is seamless.
        left = ring_lowpass(left, tone)
        right = ring_lowpass(right, tone)
        both = normalise(left + right, MUSIC_PEAK_DB)
        return both[: self.n], both[self.n :]


def ring_lowpass(sig, freq):
    f = Biquad().lowpass(freq, 0.6)
    for v in sig[-4096:]:
        f.tick(v)
    return [f.tick(v) for v in sig]


# ---- the five tracks ------------------------------------------------------------------------------

def track_start():
    """Start screen: a lullaby in F for music box, e-piano and strings, slow and warm."""
    t = Track("bgm0_start", 84, 8,
              "Fmaj7 | Dm7 | Bbmaj7 | C7sus4 | Fmaj7 | Am7 | Bbmaj7 | Gm7 C7",
              "C6/1.5 A5/0.5 G5/1 F5/1 | A5/2 D5/1 F5/1 | D6/1.5 C6/0.5 A5/1 F5/1 | G5/3 r/1 |"
              "C6/1.5 A5/0.5 G5/1 F5/1 | E5/2 G5/1 A5/1 | Bb5/1.5 A5/0.5 F5/1 D5/1 | G5/2 E5/1 r/1",
              "start")
    t.pads(0.16, pan=-0.1, attack=0.8, release=1.2)
    t.arpeggio("epiano", 0.16, [0, 1, 2, 3, 2, 1, 2, 1], 0.5, octave_base=60, pan=0.35)
    t.bassline(0.5, [(0.0, 2.0, 0), (2.0, 2.0, 7)])
    t.lead("bell", 0.42, pan=-0.15, ring=1.2)
    t.drums({"shaker": (0.05, [0.5, 1.5, 2.5, 3.5], 0.4)})
    return t.master(room=0.85, wet=0.28, tone=8000.0)


def track_normal():
    """Normal mode: an easy-going tune in C for e-piano over a plucked guitar, bass and brushes."""
    t = Track("bgm1_normal", 92, 12,
              "C | Am7 | Fmaj7 | G | C | Em7 | Fmaj7 | G7 | Am7 | Fmaj7 | Dm7 | G7sus4 G7",
              "E5/1.5 D5/0.5 C5/1 G4/1 | A4/1.5 C5/0.5 E5/2 | F5/1 E5/1 C5/1 A4/1 | B4/1 D5/1 G5/2 |"
              "E5/1.5 D5/0.5 C5/1 G4/1 | G4/1 B4/1 E5/2 | F5/1 A5/1 G5/1 F5/1 | D5/3 r/1 |"
              "C5/1 E5/1 A5/1.5 G5/0.5 | F5/1 E5/1 C5/2 | D5/1 F5/1 A5/1 G5/1 | G5/2 F5/1 D5/1",
              "normal")
    t.pads(0.1, pan=-0.3, attack=0.6, release=0.9)
    t.arpeggio("pluck", 0.3, [0, 2, 1, 2, 3, 2, 1, 2], 0.5, octave_base=55, pan=0.4)
    t.bassline(0.55, [(0.0, 1.5, 0), (1.5, 0.5, 7), (2.0, 1.5, 0), (3.5, 0.5, 12)])
    t.lead("epiano", 0.34, pan=-0.1, ring=0.5)
    t.drums({"kick": (0.35, [0.0, 2.0], 0.0), "brush": (0.1, [1.0, 3.0], -0.2),
             "shaker": (0.05, [0.5, 1.5, 2.5, 3.5], 0.3)})
    return t.master(room=0.7, wet=0.2)


def track_speed():
    """Speed mode: a bouncy G-major marimba tune at a brisk walk, with shaker and rim."""
    t = Track("bgm2_speed", 120, 16,
              "G | D/F# | Em | C | G | D | C | D | Em | C | G | D | C | D | G | D7",
              "D5/0.5 G5/0.5 B5/0.5 G5/0.5 A5/1 G5/1 | F#5/0.5 E5/0.5 D5/1 A4/1 D5/1 |"
              "E5/0.5 G5/0.5 B5/1 A5/0.5 G5/0.5 E5/1 | G5/1.5 E5/0.5 C5/1 r/1 |"
              "D5/0.5 G5/0.5 B5/0.5 D6/0.5 B5/1 G5/1 | A5/0.5 F#5/0.5 D5/1 E5/1 F#5/1 |"
              "G5/1 E5/1 C6/1 B5/1 | A5/3 r/1 |"
              "B5/1 G5/0.5 E5/0.5 B4/1 E5/1 | C6/1 G5/0.5 E5/0.5 C5/1 E5/1 |"
              "D5/1 G5/1 B5/1 D6/1 | C6/1 A5/1 F#5/1 D5/1 |"
              "E5/0.5 G5/0.5 C6/1 B5/0.5 A5/0.5 G5/1 | F#5/1 A5/1 D6/1 C6/1 |"
              "B5/1.5 A5/0.5 G5/1 D5/1 | F#5/1 A5/1 C6/1 A5/1",
              "speed")
    t.pads(0.08, pan=0.2, attack=0.3, release=0.6)
    t.arpeggio("epiano", 0.13, [0, 2, 1, 2], 0.5, octave_base=55, pan=-0.4)
    t.bassline(0.55, [(0.0, 0.5, 0), (1.0, 0.5, 7), (1.5, 0.5, 12), (2.0, 0.5, 0), (3.0, 0.5, 7),
                      (3.5, 0.5, 5)])
    t.lead("marimba", 0.5, pan=0.1, ring=0.4)
    t.drums({"kick": (0.38, [0.0, 2.0], 0.0), "rim": (0.14, [1.0, 3.0], -0.15),
             "shaker": (0.06, [0.25, 0.5, 0.75, 1.25, 1.5, 1.75, 2.25, 2.5, 2.75, 3.25, 3.5, 3.75], 0.35)})
    return t.master(room=0.6, wet=0.16)


def track_min():
    """5-minute mode: a D-major celesta tune over a clock's tick-tock, plucked strings and pads."""
    t = Track("bgm3_min", 104, 12,
              "Dmaj7 | Bm7 | Gmaj7 | A | Dmaj7 | F#m7 | Gmaj7 | A7 | Bm7 | Gmaj7 | Em7 | A7sus4 A7",
              "F#5/1 A5/1 C#6/1 A5/1 | B5/1.5 A5/0.5 F#5/2 | G5/1 B5/1 D6/1 B5/1 | A5/2 E5/2 |"
              "F#5/1 A5/1 C#6/1 E6/1 | C#6/1.5 A5/0.5 F#5/2 | G5/1 A5/1 B5/1 D6/1 | C#6/3 r/1 |"
              "D6/1 B5/1 F#5/1 A5/1 | G5/1.5 F#5/0.5 D5/2 | E5/1 G5/1 B5/1 D6/1 | C#6/2 A5/1 E5/1",
              "min")
    t.pads(0.12, pan=-0.25, attack=0.7, release=1.0)
    t.arpeggio("pluck", 0.26, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, octave_base=57, pan=0.45)
    t.bassline(0.5, [(0.0, 2.0, 0), (2.0, 1.0, 7), (3.0, 1.0, 12)])
    t.lead("bell", 0.4, pan=-0.05, ring=0.9)
    t.drums({"tick": (0.1, [0.0, 2.0], 0.5), "tock": (0.09, [1.0, 3.0], -0.5),
             "kick": (0.22, [0.0], 0.0)})
    return t.master(room=0.75, wet=0.22, tone=8500.0)


def track_score():
    """Score mode: a hopeful B-flat tune for a soft flute, driving e-piano eighths and brushes."""
    t = Track("bgm4_score", 112, 12,
              "Bb | F/A | Gm7 | Eb | Bb | F | Eb | F | Gm7 | Eb | Cm7 | F7",
              "D5/1 F5/1 Bb5/1.5 A5/0.5 | A5/1 F5/1 C5/2 | D5/1 F5/1 G5/1 Bb5/1 | G5/3 r/1 |"
              "D5/1 F5/1 Bb5/1 D6/1 | C6/1.5 A5/0.5 F5/2 | G5/1 Bb5/1 Eb6/1 D6/1 | C6/3 r/1 |"
              "Bb5/1 A5/0.5 G5/0.5 D5/2 | Eb5/1 G5/1 Bb5/2 | C6/1 Bb5/1 G5/1 Eb5/1 | F5/2 A5/1 C6/1",
              "score")
    t.pads(0.1, pan=0.25, attack=0.5, release=0.8)
    t.arpeggio("epiano", 0.15, [0, 1, 2, 1, 3, 1, 2, 1], 0.5, octave_base=58, pan=-0.35)
    t.arpeggio("bell", 0.06, [3, 2], 2.0, octave_base=70, pan=0.5)
    t.bassline(0.55, [(0.0, 1.0, 0), (1.0, 0.5, 0), (1.5, 1.0, 7), (2.5, 0.5, 0), (3.0, 1.0, 12)])
    t.lead("flute", 0.36, pan=0.0)
    t.drums({"kick": (0.36, [0.0, 1.5, 2.0], 0.0), "brush": (0.1, [1.0, 3.0], -0.2),
             "shaker": (0.05, [0.5, 1.5, 2.5, 3.5], 0.3)})
    return t.master(room=0.7, wet=0.2)


TRACKS = [
    ("bgm0_start", track_start),
    ("bgm1_normal", track_normal),
    ("bgm2_speed", track_speed),
    ("bgm3_min", track_min),
    ("bgm4_score", track_score),
]


def seam_report(left, right):
    """How big the jump from the last sample to the first is, next to the signal's own steps."""
    steps = []
    for ch in (left, right):
        steps.extend(abs(ch[i + 1] - ch[i]) for i in range(0, len(ch) - 1, 7))
    steps.sort()
    typical = steps[int(len(steps) * 0.999)]
    seam = max(abs(left[0] - left[-1]), abs(right[0] - right[-1]))
    return seam, typical


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch = w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    chans = [[v / 32768.0 for v in data[c::ch]] for c in range(ch)]
    return chans


def check_seam(label, left, right):
    seam, typical = seam_report(left, right)
    ok = seam <= typical
    print(f"  {label}: seam step {seam:.4f}, 99.9% of steps below {typical:.4f} -> {'smooth' if ok else 'CLICK'}")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(ROOT / "assets" / "music"))
    parser.add_argument("--only", nargs="*", type=int, help="track numbers to write (default: all)")
    parser.add_argument("--keep-wav", help="also keep the rendered WAVs in this folder")
    args = parser.parse_args()
    for tool in ("oggenc", "oggdec"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} not found: install Debian's vorbis-tools")
    out_dir = pathlib.Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    wanted = args.only if args.only is not None else range(len(TRACKS))
    all_ok = True
    with tempfile.TemporaryDirectory() as tmp:
        for index in wanted:
            name, make = TRACKS[index]
            left, right = make()
            print(f"{name}: {len(left) / RATE:.2f} s")
            all_ok &= check_seam("rendered", left, right)
            wav = pathlib.Path(tmp) / f"{name}.wav"
            write_wav(wav, [left, right])
            if args.keep_wav:
                keep = pathlib.Path(args.keep_wav)
                keep.mkdir(parents=True, exist_ok=True)
                shutil.copy(wav, keep / wav.name)
            ogg = out_dir / f"{name}.ogg"
            # A fixed stream serial number keeps a rerun byte-for-byte the same file.
            subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(7100 + index), "-o", str(ogg), str(wav)],
                           check=True)
            decoded = pathlib.Path(tmp) / f"{name}.decoded.wav"
            subprocess.run(["oggdec", "-Q", "-o", str(decoded), str(ogg)], check=True)
            dl, dr = read_wav(decoded)
            if len(dl) != len(left):
                print(f"  decoded length {len(dl)} differs from {len(left)} samples")
                all_ok = False
            all_ok &= check_seam("decoded OGG", dl, dr)
            print(f"  {ogg}: {ogg.stat().st_size / 1024:.0f} KiB")
    if not all_ok:
        sys.exit("a loop does not join cleanly")


if __name__ == "__main__":
    main()

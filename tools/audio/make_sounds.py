#!/usr/bin/env python3
"""Writes every sound effect and cat voice of Purrfall into assets/sounds/ (16-bit mono WAV, 44.1 kHz).

Run from anywhere: python3 tools/audio/make_sounds.py [--out DIR] [--only NAME ...]
Each sound has its own seeded randomness, so the files come out the same on every run.
"""

import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import instruments as ins  # noqa: E402
from synth import (RATE, Biquad, apply_env, decay_env, fade_tail, formant_voice, lowpass, make_rng,  # noqa: E402
                   mix_into, noise, normalise, note_freq, reverb, samples, scale, silence, sine_sweep,
                   swept_filter, write_wav)

ROOT = pathlib.Path(__file__).resolve().parents[2]
EFFECT_PEAK_DB = -3.0
# Dense sounds would still stand out at the same peak: none is left louder than this on average.
EFFECT_RMS_CEILING_DB = -14.0


def rms_db(sig):
    mean = sum(v * v for v in sig) / max(1, len(sig))
    return 10.0 * math.log10(mean) if mean > 0.0 else -120.0


def buffer(sec):
    return silence(sec)


def place(dest, src, at, gain=1.0):
    """Mix a part in at time at; its last few milliseconds are faded so a cut part never clicks."""
    return mix_into(dest, fade_tail(list(src), 0.006), samples(at), gain)


# ---- interface sounds -------------------------------------------------------------------------

def pop():
    """A soft bubble 'bloop' for panels and pop-ups: a quick upward chirp that fades at once."""
    n = samples(0.16)
    body = sine_sweep(n, lambda t: 330.0 + 820.0 * (1.0 - math.exp(-t / 0.028)))
    octave = sine_sweep(n, lambda t: 2.0 * (330.0 + 820.0 * (1.0 - math.exp(-t / 0.028))))
    env = decay_env(n, 0.003, 0.04)
    out = [(a + 0.18 * b) * e for a, b, e in zip(body, octave, env)]
    return fade_tail(lowpass(out, 5000.0), 0.03)


def button(rng):
    """A small wooden 'tock' for buttons."""
    n = samples(0.1)
    out = ins.woodblock(1250.0, 0.1)
    click = Biquad().bandpass(3200.0, 1.5).run(noise(n, rng))
    env = decay_env(n, 0.0005, 0.004)
    out = [a + 0.25 * c * e for a, c, e in zip(out, click, env)]
    return fade_tail(lowpass(out, 6000.0), 0.02)


def boom(rng):
    """The merge 'poof': a round low thump, a puff of air and a tiny bubble on top."""
    out = buffer(0.5)
    n = samples(0.45)
    thump = sine_sweep(n, lambda t: 52.0 + 120.0 * math.exp(-t / 0.05))
    thump = apply_env(thump, decay_env(n, 0.004, 0.1))
    place(out, thump, 0.0, 1.0)
    puff = swept_filter(noise(n, rng), "lowpass", lambda t: 300.0 + 2600.0 * math.exp(-t / 0.05), 0.8)
    puff = apply_env(puff, decay_env(n, 0.006, 0.07))
    place(out, puff, 0.0, 0.9)
    m = samples(0.12)
    bubble = sine_sweep(m, lambda t: 520.0 + 700.0 * t / 0.12)
    bubble = apply_env(bubble, decay_env(m, 0.005, 0.03))
    place(out, bubble, 0.015, 0.25)
    return fade_tail(out, 0.05)


def catfish(rng):
    """Fish coins: a water droplet and two bright bell notes, a fourth apart."""
    out = buffer(0.75)
    m = samples(0.05)
    drop = apply_env(sine_sweep(m, lambda t: 700.0 + 1700.0 * t / 0.05), decay_env(m, 0.002, 0.015))
    place(out, drop, 0.0, 0.5)
    place(out, ins.bell(note_freq("B5"), 0.7, tau=0.22), 0.02, 0.8)
    place(out, ins.bell(note_freq("E6"), 0.65, tau=0.3), 0.095, 0.9)
    out = reverb(out, room=0.4, wet=0.12)
    return fade_tail(out, 0.1)


def surprise(rng):
    """Discovery: a sparkling rising arpeggio over a soft 'whoop'."""
    out = buffer(1.15)
    m = samples(0.3)
    whoop = apply_env(sine_sweep(m, lambda t: 380.0 + 900.0 * (t / 0.3) ** 1.5),
                      [math.sin(math.pi * i / m) for i in range(m)])
    place(out, whoop, 0.0, 0.25)
    for k, name in enumerate(("C6", "E6", "G6", "C7", "E7")):
        place(out, ins.bell(note_freq(name), 0.8, tau=0.3), 0.05 + 0.055 * k, 0.7 - 0.06 * k)
    for k in range(7):
        f = note_freq("G7") * (1.0 + 0.12 * rng.random())
        place(out, ins.bell(f, 0.3, tau=0.08, bright=0.3), 0.35 + 0.06 * k + 0.02 * rng.random(), 0.12)
    out = reverb(out, room=0.6, wet=0.2)
    return fade_tail(out, 0.15)


def uhoh(rng):
    """A cute voiced 'uh-oh', falling a minor third."""
    out = buffer(0.85)
    uh = formant_voice(0.22, [(0.0, 560.0), (0.22, 590.0)], [(0.0, "o"), (0.22, "a")],
                       [(0.0, 0.0), (0.03, 1.0), (0.17, 0.9), (0.22, 0.0)], rng, breath=0.03)
    oh = formant_voice(0.42, [(0.0, 470.0), (0.15, 470.0), (0.42, 420.0)], [(0.0, "a"), (0.12, "o"), (0.42, "u")],
                       [(0.0, 0.0), (0.03, 1.0), (0.25, 0.8), (0.42, 0.0)], rng, breath=0.03,
                       vibrato=(6.0, 0.2))
    place(out, uh, 0.0, 0.9)
    place(out, oh, 0.28, 1.0)
    out = reverb(out, room=0.35, wet=0.1)
    return fade_tail(out, 0.08)


def warning(rng):
    """A gentle refusal: two soft low 'bonk' notes, the second lower."""
    out = buffer(0.4)
    for at, name in ((0.0, "A3"), (0.14, "F3")):
        n = samples(0.16)
        tone = ins.table_osc(ins.SQUARE_SOFT_TABLE, n, note_freq(name))
        tone = apply_env(tone, decay_env(n, 0.004, 0.06))
        place(out, tone, at, 1.0)
    out = lowpass(out, 1400.0)
    return fade_tail(out, 0.05)


def paneldrop(rng):
    """A panel sliding in: a short falling whoosh that lands with a soft thud."""
    out = buffer(0.45)
    n = samples(0.22)
    air = swept_filter(noise(n, rng), "bandpass", lambda t: 2600.0 * math.exp(-t / 0.09) + 450.0, 1.2)
    air = apply_env(lowpass(air, 4500.0), [math.sin(math.pi * i / n) ** 1.5 for i in range(n)])
    place(out, air, 0.0, 0.7)
    m = samples(0.2)
    thud = apply_env(sine_sweep(m, lambda t: 70.0 + 80.0 * math.exp(-t / 0.03)), decay_env(m, 0.003, 0.06))
    place(out, thud, 0.18, 1.0)
    place(out, ins.woodblock(620.0, 0.08), 0.18, 0.2)
    return fade_tail(out, 0.05)


# ---- moments of the game ----------------------------------------------------------------------

def logo(rng):
    """The studio jingle under the logo: a warm rising arpeggio, an Fmaj9 bloom and a tiny mew."""
    out = buffer(1.45)
    for k, name in enumerate(("F4", "A4", "C5", "E5", "G5")):
        place(out, ins.epiano(note_freq(name), 1.2 - 0.08 * k, tau=0.7), 0.02 + 0.085 * k, 0.5)
    for name in ("F3", "C4", "A4", "E5"):
        place(out, ins.pad(note_freq(name), 1.0, attack=0.25, release=0.5), 0.38, 0.22)
    place(out, ins.bell(note_freq("C7"), 0.6, tau=0.25, bright=0.4), 0.47, 0.18)
    place(out, ins.bell(note_freq("A6"), 0.6, tau=0.25, bright=0.4), 0.6, 0.14)
    mew = formant_voice(0.26, [(0.0, 880.0), (0.1, 1080.0), (0.26, 900.0)], [(0.0, "i"), (0.12, "a"), (0.26, "u")],
                        [(0.0, 0.0), (0.04, 1.0), (0.18, 0.7), (0.26, 0.0)], rng, breath=0.05, formant_scale=1.2)
    place(out, mew, 0.72, 0.22)
    out = reverb(out, room=0.6, wet=0.22)
    return fade_tail(out, 0.3)


def bestscore(rng):
    """New record: a bright brass fanfare that lands on a full chord with sparkles."""
    out = buffer(2.0)
    for k, name in enumerate(("G4", "C5", "E5")):
        place(out, ins.brass(note_freq(name), 0.13, rng, attack=0.015), 0.11 * k, 0.5)
    for name in ("C5", "E5", "G5", "C4"):
        place(out, ins.brass(note_freq(name), 1.0, rng, attack=0.03), 0.33, 0.32)
    place(out, ins.brass(note_freq("C6"), 1.0, rng, attack=0.03), 0.33, 0.25)
    for k, name in enumerate(("C6", "E6", "G6", "C7", "E7", "G7")):
        place(out, ins.bell(note_freq(name), 0.7, tau=0.25), 0.36 + 0.07 * k, 0.22)
    kick = ins.soft_kick(0.3)
    place(out, kick, 0.33, 0.5)
    out = reverb(out, room=0.65, wet=0.22)
    return fade_tail(out, 0.4)


def gameover(rng):
    """The result panel: a soft descending phrase that settles on a gentle major-seventh chord."""
    out = buffer(2.3)
    for k, name in enumerate(("E5", "C5", "A4", "G4")):
        place(out, ins.epiano(note_freq(name), 0.9, tau=0.5), 0.26 * k, 0.45)
    for name in ("F3", "C4", "E4", "A4"):
        place(out, ins.epiano(note_freq(name), 1.4, tau=0.8, bright=0.6), 1.04, 0.28)
        place(out, ins.pad(note_freq(name), 1.2, attack=0.2, release=0.7), 1.04, 0.12)
    out = reverb(out, room=0.7, wet=0.25)
    return fade_tail(out, 0.45)


# ---- cat voices -------------------------------------------------------------------------------

def meow(rng, length, f0, vowels, amps, **kw):
    out = formant_voice(length, f0, vowels, amps, rng, **kw)
    out = reverb(out + [0.0] * samples(0.12), room=0.3, wet=0.08)
    return fade_tail(out, 0.06)


def cat_kitten(rng):
    """Kitten: a tiny, high 'mew'."""
    return meow(rng, 0.36,
                [(0.0, 820.0), (0.1, 1120.0), (0.24, 1050.0), (0.36, 820.0)],
                [(0.0, "m"), (0.05, "i"), (0.16, "a"), (0.36, "u")],
                [(0.0, 0.0), (0.04, 0.8), (0.12, 1.0), (0.28, 0.6), (0.36, 0.0)],
                breath=0.06, formant_scale=1.25, vibrato=(7.0, 0.15))


def cat_grumpy(rng):
    """Grumpy cat: a low, rough 'mrrrow' with a grumble in it."""
    return meow(rng, 0.62,
                [(0.0, 300.0), (0.2, 360.0), (0.45, 330.0), (0.62, 270.0)],
                [(0.0, "m"), (0.1, "o"), (0.28, "a"), (0.5, "o"), (0.62, "u")],
                [(0.0, 0.0), (0.06, 0.7), (0.25, 1.0), (0.5, 0.7), (0.62, 0.0)],
                breath=0.05, growl=(28.0, 0.55), tilt=0.8, jitter=0.008)


def cat_sleepy(rng):
    """Sleepy cat: a slow, breathy yawn-meow that sinks at the end."""
    return meow(rng, 0.85,
                [(0.0, 520.0), (0.25, 600.0), (0.6, 470.0), (0.85, 380.0)],
                [(0.0, "m"), (0.12, "e"), (0.35, "a"), (0.65, "o"), (0.85, "u")],
                [(0.0, 0.0), (0.18, 0.8), (0.4, 1.0), (0.7, 0.5), (0.85, 0.0)],
                breath=0.16, tilt=1.25, vibrato=(4.0, 0.1))


def cat_chirpy(rng):
    """Chirpy cat: a bright, rolling 'mrrp!' that flicks upward."""
    return meow(rng, 0.3,
                [(0.0, 620.0), (0.12, 700.0), (0.3, 980.0)],
                [(0.0, "m"), (0.08, "e"), (0.3, "i")],
                [(0.0, 0.0), (0.03, 0.9), (0.2, 1.0), (0.3, 0.0)],
                breath=0.04, growl=(24.0, 0.7), formant_scale=1.1)


def cat_big(rng):
    """Big cat: a full, round 'MEOW' from a large chest."""
    return meow(rng, 0.7,
                [(0.0, 250.0), (0.2, 340.0), (0.45, 330.0), (0.7, 240.0)],
                [(0.0, "m"), (0.1, "e"), (0.3, "a"), (0.55, "o"), (0.7, "u")],
                [(0.0, 0.0), (0.06, 0.8), (0.3, 1.0), (0.55, 0.8), (0.7, 0.0)],
                breath=0.04, formant_scale=0.85, tilt=0.85, vibrato=(5.0, 0.12))


def cat_kitten_double(rng):
    """Kitten again: two quick little 'mew-mew's."""
    out = buffer(0.55)
    place(out, cat_kitten(rng)[:samples(0.3)], 0.0, 0.8)
    second = formant_voice(0.24, [(0.0, 900.0), (0.08, 1200.0), (0.24, 950.0)],
                           [(0.0, "m"), (0.04, "i"), (0.12, "a"), (0.24, "u")],
                           [(0.0, 0.0), (0.03, 1.0), (0.16, 0.6), (0.24, 0.0)], rng,
                           breath=0.06, formant_scale=1.25)
    place(out, second, 0.26, 1.0)
    return fade_tail(out, 0.05)


def cat_chirpy_trill(rng):
    """Chirpy cat's greeting trill: a rolled 'brrrt' that rises and falls."""
    return meow(rng, 0.4,
                [(0.0, 560.0), (0.18, 760.0), (0.4, 640.0)],
                [(0.0, "m"), (0.1, "u"), (0.25, "e"), (0.4, "u")],
                [(0.0, 0.0), (0.04, 1.0), (0.3, 0.8), (0.4, 0.0)],
                breath=0.03, growl=(30.0, 0.85), formant_scale=1.05)


SOUNDS = {
    "pop": lambda rng: pop(),
    "button": button,
    "boom": boom,
    "catfish": catfish,
    "surprise": surprise,
    "uhoh": uhoh,
    "warning": warning,
    "paneldrop": paneldrop,
    "logo": logo,
    "bestscore": bestscore,
    "gameover": gameover,
    "cat_kitten": cat_kitten,
    "cat_grumpy": cat_grumpy,
    "cat_sleepy": cat_sleepy,
    "cat_chirpy": cat_chirpy,
    "cat_big": cat_big,
    "cat_kitten_double": cat_kitten_double,
    "cat_chirpy_trill": cat_chirpy_trill,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(ROOT / "assets" / "sounds"))
    parser.add_argument("--only", nargs="*", help="names of the sounds to write (default: all)")
    args = parser.parse_args()
    out_dir = pathlib.Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    names = args.only or list(SOUNDS)
    for name in names:
        if name not in SOUNDS:
            parser.error(f"unknown sound {name!r}; known: {', '.join(SOUNDS)}")
        sig = SOUNDS[name](make_rng(name))
        sig = normalise(sig, EFFECT_PEAK_DB)
        level = rms_db(sig)
        if level > EFFECT_RMS_CEILING_DB:
            sig = scale(sig, 10.0 ** ((EFFECT_RMS_CEILING_DB - level) / 20.0))
        path = out_dir / f"{name}.wav"
        write_wav(path, [sig])
        print(f"{path.relative_to(ROOT) if path.is_relative_to(ROOT) else path}: {len(sig) / RATE:.2f} s")


if __name__ == "__main__":
    main()

"""Small synthesis kit shared by the sound and music generators.

Everything is plain Python (standard library only). Signals are lists of floats at RATE samples per
second, nominally in -1..1. Randomness always comes from a random.Random the caller seeds, so every
run of the generators writes the same files.
"""

import array
import math
import random
import wave

RATE = 44100
TAU = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """Frequency of a note name such as "A4", "C#5" or "Bb3" (A4 = 440 Hz)."""
    letter = name[0].upper()
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + NOTE_INDEX[letter] + shift
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def seconds(n_samples):
    return n_samples / RATE


def samples(sec):
    return int(round(sec * RATE))


def silence(sec):
    return [0.0] * samples(sec)


def smoothstep(x):
    x = 0.0 if x < 0.0 else 1.0 if x > 1.0 else x
    return x * x * (3.0 - 2.0 * x)


def contour(points, t):
    """Value at time t of a curve through (time, value) points, eased between neighbours."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            if t1 <= t0:
                return v1
            return v0 + (v1 - v0) * smoothstep((t - t0) / (t1 - t0))
    return points[-1][1]


def envelope_adsr(n, attack, decay, sustain, release, hold=None):
    """Attack/decay/sustain/release envelope over n samples; the release ends at the last sample."""
    a = max(1, samples(attack))
    d = max(1, samples(decay))
    r = max(1, samples(release))
    hold_end = n - r if hold is None else min(n - r, samples(hold))
    env = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 + (sustain - 1.0) * (i - a) / d
        else:
            v = sustain
        if i >= hold_end:
            k = (i - hold_end) / max(1, n - hold_end)
            v *= (1.0 - k) ** 2
        env[i] = v
    return env


def decay_env(n, attack, tau):
    """Short linear attack, then an exponential decay with time constant tau seconds."""
    a = max(1, samples(attack))
    k = math.exp(-1.0 / (tau * RATE))
    env = [0.0] * n
    v = 1.0
    for i in range(n):
        if i < a:
            env[i] = i / a
        else:
            env[i] = v
            v *= k
    return env


def fade_tail(sig, sec):
    """Bring the last sec seconds smoothly to zero, so a one-shot ends without a click."""
    m = min(len(sig), samples(sec))
    n = len(sig)
    for j in range(m):
        x = j / m
        sig[n - m + j] *= 0.5 + 0.5 * math.cos(math.pi * x)
    return sig


def mix_into(dest, src, start=0, gain=1.0, wrap=False):
    """Add src into dest from sample start; with wrap, what runs past the end continues at the start."""
    n = len(dest)
    if wrap:
        for i, v in enumerate(src):
            dest[(start + i) % n] += v * gain
    else:
        end = min(n, start + len(src))
        for i in range(max(0, start), end):
            dest[i] += src[i - start] * gain
    return dest


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(sig, gain):
    return [v * gain for v in sig]


def peak(sig):
    return max((abs(v) for v in sig), default=0.0)


def normalise(sig, peak_db):
    """Scale so that the highest peak sits at peak_db dBFS."""
    p = peak(sig)
    if p <= 0.0:
        return sig
    target = 10.0 ** (peak_db / 20.0)
    return scale(sig, target / p)


def sine_sweep(n, freq_at, phase=0.0):
    """Sine whose frequency follows freq_at(t seconds)."""
    out = [0.0] * n
    ph = phase
    for i in range(n):
        out[i] = math.sin(ph)
        ph += TAU * freq_at(i / RATE) / RATE
    return out


class Biquad:
    """Direct-form-I biquad (the usual audio cookbook shapes); coefficients may change per sample."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.b0 = 1.0
        self.b1 = self.b2 = self.a1 = self.a2 = 0.0

    def _set(self, b0, b1, b2, a0, a1, a2):
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def lowpass(self, freq, q=0.707):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha)
        return self

    def highpass(self, freq, q=0.707):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha)
        return self

    def bandpass(self, freq, q=1.0):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set(alpha, 0.0, -alpha, 1 + alpha, -2 * c, 1 - alpha)
        return self

    def tick(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y

    def run(self, sig):
        return [self.tick(v) for v in sig]


def lowpass(sig, freq, q=0.707):
    return Biquad().lowpass(freq, q).run(sig)


def highpass(sig, freq, q=0.707):
    return Biquad().highpass(freq, q).run(sig)


def swept_filter(sig, kind, freq_at, q=0.707, step=32):
    """Filter whose corner follows freq_at(t seconds), recomputed every step samples."""
    f = Biquad()
    setter = getattr(f, kind)
    out = [0.0] * len(sig)
    for i, v in enumerate(sig):
        if i % step == 0:
            setter(freq_at(i / RATE), q)
        out[i] = f.tick(v)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def wavetable(harmonics, size=4096):
    """One period of a waveform built from (harmonic number, amplitude) pairs, normalised to peak 1."""
    table = [0.0] * size
    for k, amp in harmonics:
        for i in range(size):
            table[i] += amp * math.sin(TAU * k * i / size)
    p = peak(table) or 1.0
    return [v / p for v in table]


def table_osc(table, n, freq, detune_cents=0.0, phase=0.0, vibrato=(0.0, 0.0)):
    """Play a wavetable at freq (with optional vibrato: rate Hz, depth cents) for n samples."""
    size = len(table)
    f = freq * 2.0 ** (detune_cents / 1200.0)
    inc = f * size / RATE
    pos = phase * size
    out = [0.0] * n
    vib_rate, vib_depth = vibrato
    if vib_depth:
        for i in range(n):
            k = 2.0 ** (vib_depth * math.sin(TAU * vib_rate * i / RATE) / 1200.0)
            j = int(pos)
            frac = pos - j
            a = table[j % size]
            out[i] = a + (table[(j + 1) % size] - a) * frac
            pos += inc * k
    else:
        for i in range(n):
            j = int(pos)
            frac = pos - j
            a = table[j % size]
            out[i] = a + (table[(j + 1) % size] - a) * frac
            pos += inc
    return out


def apply_env(sig, env):
    return [a * b for a, b in zip(sig, env)]


def fm_tone(n, freq, ratio, index_env, amp_env, feedback=0.0):
    """Two-operator FM: a modulator at freq*ratio whose index follows index_env."""
    out = [0.0] * n
    pc = 0.0
    pm = 0.0
    ic = TAU * freq / RATE
    im = TAU * freq * ratio / RATE
    last = 0.0
    for i in range(n):
        m = math.sin(pm + feedback * last)
        last = m
        out[i] = math.sin(pc + index_env[i] * m) * amp_env[i]
        pc += ic
        pm += im
    return out


class Comb:
    def __init__(self, size, feedback, damp):
        self.buf = [0.0] * size
        self.i = 0
        self.feedback = feedback
        self.damp = damp
        self.store = 0.0

    def tick(self, x):
        y = self.buf[self.i]
        self.store = y * (1.0 - self.damp) + self.store * self.damp
        self.buf[self.i] = x + self.store * self.feedback
        self.i += 1
        if self.i == len(self.buf):
            self.i = 0
        return y


class Allpass:
    def __init__(self, size, feedback=0.5):
        self.buf = [0.0] * size
        self.i = 0
        self.feedback = feedback

    def tick(self, x):
        b = self.buf[self.i]
        y = -x + b
        self.buf[self.i] = x + b * self.feedback
        self.i += 1
        if self.i == len(self.buf):
            self.i = 0
        return y


COMB_SIZES = (1116, 1188, 1277, 1356, 1422, 1491)
ALLPASS_SIZES = (556, 441, 341)


def reverb(sig, room=0.8, damp=0.35, wet=0.25, spread=0, loop=False, preroll=5.0):
    """A small Schroeder/Freeverb-style room. With loop, the signal is treated as endlessly repeating:
    the room first hears the last preroll seconds of the signal, so the tail of the end rings into
    the start exactly as it will when the music loops."""
    combs = [Comb(s + spread, 0.7 + 0.28 * room, damp) for s in COMB_SIZES]
    passes = [Allpass(s + spread) for s in ALLPASS_SIZES]
    n = len(sig)
    if loop:
        for x in sig[max(0, n - samples(preroll)):]:
            acc = 0.0
            for c in combs:
                acc += c.tick(x * 0.2)
            for a in passes:
                acc = a.tick(acc)
    out = [0.0] * n
    dry = 1.0 - wet * 0.5
    for i in range(n):
        x = sig[i]
        acc = 0.0
        for c in combs:
            acc += c.tick(x * 0.2)
        for a in passes:
            acc = a.tick(acc)
        out[i] = x * dry + acc * wet
    return out


def stereo_reverb(left, right, loop=False, **kw):
    return reverb(left, spread=0, loop=loop, **kw), reverb(right, spread=23, loop=loop, **kw)


def soft_clip(sig, drive=1.0):
    if drive <= 0:
        return sig
    k = math.tanh(drive)
    return [math.tanh(drive * v) / k for v in sig]


def to_pcm16(sig):
    out = array.array("h", bytes(2 * len(sig)))
    for i, v in enumerate(sig):
        v = -1.0 if v < -1.0 else 1.0 if v > 1.0 else v
        out[i] = int(round(v * 32767.0))
    return out


def write_wav(path, channels, rate=RATE):
    """Write 16-bit PCM; channels is a list of equally long signals (one for mono, two for stereo)."""
    pcm = [to_pcm16(c) for c in channels]
    if len(pcm) == 1:
        frames = pcm[0]
    else:
        frames = array.array("h", bytes(2 * len(pcm[0]) * len(pcm)))
        for ch, data in enumerate(pcm):
            frames[ch :: len(pcm)] = data
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def resample_half(sig):
    """Halve the sample rate after a gentle anti-alias low-pass (for effects kept at 22.05 kHz)."""
    lp = Biquad().lowpass(9500, 0.6)
    filtered = lp.run(sig)
    filtered = Biquad().lowpass(9500, 0.6).run(filtered)
    return filtered[::2]


VOWELS = {
    # formant centres (Hz) of a small, cat-sized vocal tract: about 1.3 times a person's
    "m": (330, 1300, 2700),
    "i": (420, 2900, 3800),
    "e": (650, 2500, 3500),
    "a": (1150, 1900, 3400),
    "o": (720, 1250, 3100),
    "u": (480, 1000, 2900),
}
FORMANT_WIDTHS = (160.0, 220.0, 320.0)
FORMANT_GAINS = (1.0, 0.55, 0.25)


def formant_voice(duration, f0_points, vowel_points, amp_points, rng, breath=0.05, tilt=1.0,
                  growl=(0.0, 0.0), jitter=0.004, vibrato=(5.5, 0.0), formant_scale=1.0):
    """A voiced sound made the way a throat makes it: a pulse source of harmonics of f0, shaped by
    three formant resonances that glide between vowels. f0_points, amp_points: (time, value) curves;
    vowel_points: (time, vowel key of VOWELS). growl: (rate Hz, depth 0..1) of a rough amplitude
    flutter, as in a grumble or a purr-like trill; vibrato: (rate Hz, depth semitones)."""
    n = samples(duration)
    formant_tracks = [[(t, VOWELS[v][j] * formant_scale) for t, v in vowel_points] for j in range(3)]
    block = 64
    out = [0.0] * n
    phase = 0.0
    prev_amps = None
    drift = 0.0
    growl_rate, growl_depth = growl
    vib_rate, vib_depth = vibrato
    for b0 in range(0, n, block):
        t = b0 / RATE
        drift += rng.gauss(0.0, jitter)
        drift *= 0.9
        f0 = contour(f0_points, t) * (1.0 + drift) * 2.0 ** (vib_depth * math.sin(TAU * vib_rate * t) / 12.0)
        formants = [contour(track, t) for track in formant_tracks]
        kmax = max(1, int(9000.0 / f0))
        amps = []
        for k in range(1, kmax + 1):
            fk = k * f0
            g = 0.0
            for fc, bw, gain in zip(formants, FORMANT_WIDTHS, FORMANT_GAINS):
                x = (fk - fc) / (0.5 * bw * formant_scale)
                g += gain / (1.0 + x * x)
            amps.append(g * k ** (-tilt))
        if prev_amps is None or len(prev_amps) != len(amps):
            prev_amps = amps
        inc = TAU * f0 / RATE
        end = min(n, b0 + block)
        for i in range(b0, end):
            frac = (i - b0) / block
            acc = 0.0
            for k in range(len(amps)):
                a = prev_amps[k] + (amps[k] - prev_amps[k]) * frac
                acc += a * math.sin((k + 1) * phase)
            out[i] = acc
            phase += inc
            if phase > TAU * 1000.0:
                phase -= TAU * 1000.0
        prev_amps = amps
    if breath > 0.0:
        air = noise(n, rng)
        band = Biquad()
        shaped = [0.0] * n
        for i in range(n):
            if i % 32 == 0:
                band.bandpass(contour(formant_tracks[1], i / RATE), 2.0)
            shaped[i] = band.tick(air[i])
        shaped = Biquad().lowpass(6500.0, 0.6).run(shaped)
        p = peak(out) or 1.0
        q = peak(shaped) or 1.0
        out = [v / p + breath * s / q for v, s in zip(out, shaped)]
    for i in range(n):
        t = i / RATE
        a = contour(amp_points, t)
        if growl_depth:
            a *= 1.0 - growl_depth * (0.5 + 0.5 * math.sin(TAU * growl_rate * t))
        out[i] *= a
    return out


def make_rng(name):
    """A generator seeded from a name, so each sound keeps its own fixed randomness."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2_147_483_647
    return random.Random(seed)

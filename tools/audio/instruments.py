"""The little orchestra both generators play: each function returns one note as a list of samples.

Notes are given by frequency (Hz) and length (seconds, including the ring-out). Levels are rough
(peak near 1); the generators balance them.
"""

import math

from synth import (RATE, TAU, Biquad, apply_env, decay_env, envelope_adsr, fm_tone, noise, samples,
                   table_osc, wavetable)

# Soft, rounded tables: few harmonics, falling fast, so nothing sounds buzzy.
PAD_TABLE = wavetable([(k, 1.0 / k ** 1.6) for k in range(1, 9)])
FLUTE_TABLE = wavetable([(1, 1.0), (2, 0.18), (3, 0.08), (4, 0.02)])
BRASS_TABLE = wavetable([(k, 1.0 / k ** 1.1) for k in range(1, 13)])
BASS_TABLE = wavetable([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)])
SQUARE_SOFT_TABLE = wavetable([(1, 1.0), (3, 0.25), (5, 0.08), (7, 0.03)])


def struck(freq, length, partials, attack=0.002):
    """Something struck: damped sine modes, each (frequency ratio, level, decay time constant in s),
    after a short attack; modes above the audible band are left out."""
    n = samples(length)
    out = [0.0] * n
    ramp = max(1, samples(attack))
    for ratio, amp, t in partials:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        k = math.exp(-1.0 / (t * RATE))
        inc = TAU * f / RATE
        v = amp
        ph = 0.0
        for i in range(n):
            out[i] += v * math.sin(ph) * (i / ramp if i < ramp else 1.0)
            ph += inc
            v *= k
    return out


def bell(freq, length, tau=0.5, bright=1.0):
    """Glockenspiel / music-box bell: a sine with the inharmonic partials of a struck bar."""
    return struck(freq, length, ((1.0, 1.0, tau), (2.756, 0.32 * bright, tau * 0.45),
                                 (5.404, 0.12 * bright, tau * 0.25)))


def epiano(freq, length, hold=None, tau=0.9, bright=1.0):
    """Warm electric piano: FM with a modulator at the same pitch whose index dies away quickly."""
    n = samples(length)
    idx = [1.4 * bright * math.exp(-i / (0.12 * RATE)) + 0.15 for i in range(n)]
    amp = decay_env(n, 0.004, tau)
    if hold is not None:
        h = samples(hold)
        rel = samples(0.25)
        for i in range(h, n):
            k = (i - h) / rel
            amp[i] *= max(0.0, 1.0 - k) ** 2
    tone = fm_tone(n, freq, 1.0, idx, amp)
    tine = fm_tone(n, freq * 4.0, 1.0, [0.5] * n, decay_env(n, 0.001, 0.05))
    return [a + 0.12 * b for a, b in zip(tone, tine)]


def marimba(freq, length, tau=0.28):
    """Wooden bar: a fundamental and its tuned overtones, quickly damped, with a soft mallet."""
    return struck(freq, length, ((1.0, 1.0, tau), (3.93, 0.25, tau * 0.3), (9.2, 0.05, tau * 0.1)), attack=0.0009)


def pluck(freq, length, rng, damp=0.5, bright=0.6):
    """Plucked string (Karplus-Strong): a burst of filtered noise circulating in a tuned delay."""
    n = samples(length)
    # The two-point average in the loop delays by half a sample; the read delay makes up the rest.
    delay = RATE / freq - 0.5
    size = 8192
    ring = [0.0] * size
    lp = Biquad().lowpass(1500 + 6000 * bright)
    burst = int(delay) + 2
    for k in range(burst):
        ring[k] = lp.tick(rng.uniform(-1.0, 1.0))
    write = burst
    loss = 0.996 - 0.01 * damp
    prev = 0.0
    out = [0.0] * n
    for i in range(n):
        pos = write - delay
        j = int(pos)
        frac = pos - j
        y = ring[j % size] * (1.0 - frac) + ring[(j + 1) % size] * frac
        ring[write % size] = loss * 0.5 * (y + prev)
        prev = y
        out[i] = y
        write += 1
    env = decay_env(n, 0.001, 0.6 + 0.6 * (1.0 - damp))
    return apply_env(out, env)


def pad(freq, length, attack=0.6, release=0.8, detune=7.0):
    """Soft string pad: two slightly detuned voices of a mellow table with a slow swell."""
    n = samples(length)
    a = table_osc(PAD_TABLE, n, freq, -detune, 0.0, (4.7, 3.0))
    b = table_osc(PAD_TABLE, n, freq, detune, 0.37, (5.3, 3.0))
    env = envelope_adsr(n, attack, 0.3, 0.85, release)
    lp = Biquad().lowpass(min(4000.0, freq * 6.0), 0.6)
    return lp.run([(x + y) * 0.5 * e for x, y, e in zip(a, b, env)])


def flute(freq, length, rng, attack=0.06, release=0.15):
    """Breathy flute-like lead: a near-sine with vibrato that grows, plus a little air."""
    n = samples(length)
    tone = table_osc(FLUTE_TABLE, n, freq, 0.0, 0.0, (5.2, 9.0))
    air = Biquad().bandpass(freq * 2.0, 1.5).run(noise(n, rng))
    env = envelope_adsr(n, attack, 0.1, 0.8, release)
    return [(t + 0.06 * a) * e for t, a, e in zip(tone, air, env)]


def bass(freq, length, release=0.08, tau=0.5):
    """Round bass: a few low harmonics, a gentle pluck envelope and a low-pass."""
    n = samples(length)
    tone = table_osc(BASS_TABLE, n, freq)
    env = decay_env(n, 0.006, tau)
    r = samples(release)
    for i in range(max(0, n - r), n):
        env[i] *= (n - i) / r
    return Biquad().lowpass(900, 0.7).run(apply_env(tone, env))


def brass(freq, length, rng, attack=0.03):
    """Small brass section for fanfares: a bright table whose filter opens with the attack."""
    n = samples(length)
    a = table_osc(BRASS_TABLE, n, freq, -4.0, 0.0, (5.5, 6.0))
    b = table_osc(BRASS_TABLE, n, freq, 4.0, 0.5, (5.0, 6.0))
    env = envelope_adsr(n, attack, 0.12, 0.75, min(0.25, length * 0.4))
    f = Biquad()
    out = [0.0] * n
    for i in range(n):
        if i % 32 == 0:
            f.lowpass(600.0 + 4200.0 * env[i], 0.8)
        out[i] = f.tick((a[i] + b[i]) * 0.5 * env[i])
    return out


def soft_kick(length=0.3):
    n = samples(length)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 48.0 + 90.0 * math.exp(-t / 0.03)
        out[i] = math.sin(ph) * math.exp(-t / 0.11) * (i / 60.0 if i < 60 else 1.0)
        ph += TAU * f / RATE
    return out


def brush(rng, length=0.12, tone=7000.0):
    """Brushed hat: high band of noise with a quick fall."""
    n = samples(length)
    band = Biquad().bandpass(tone, 0.9).run(noise(n, rng))
    env = decay_env(n, 0.003, length * 0.3)
    return apply_env(band, env)


def shaker(rng, length=0.09):
    n = samples(length)
    hp = Biquad().highpass(5000.0).run(noise(n, rng))
    env = envelope_adsr(n, 0.02, 0.02, 0.5, 0.05)
    return apply_env(hp, env)


def woodblock(freq=1400.0, length=0.08):
    """Clock-like tock: two damped modes of a hollow block."""
    return struck(freq, length, ((1.0, 1.0, 0.018), (2.41, 0.4, 0.009)), attack=0.001)


def rim(rng, length=0.06):
    n = samples(length)
    body = woodblock(900.0, length)
    click = Biquad().bandpass(3000.0, 2.0).run(noise(n, rng))
    env = decay_env(n, 0.0005, 0.006)
    return [b * 0.7 + c * e * 0.5 for b, c, e in zip(body, click, env)]

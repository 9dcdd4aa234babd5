#!/usr/bin/env bash
# Prints length, peak and RMS of every sound and music file, and writes spectrograms of the files named
# on the command line (or of a few typical ones) into a folder for a look: tools/audio/inspect.sh [OUT] [FILE...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/purrfall-spectrograms}"
shift || true
mkdir -p "$out"
for f in "$root"/assets/sounds/*.wav "$root"/assets/music/*.ogg; do
  sox "$f" -n stats 2>&1 | awk -v name="${f#"$root"/}" '
    /^Pk lev dB/ {pk=$4} /^RMS lev dB/ {rms=$4} /^Length s/ {len=$3}
    END {printf "%-40s %7.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", name, len, pk, rms}'
done
files=("$@")
[ ${#files[@]} -eq 0 ] && files=("$root/assets/sounds/cat_kitten.wav" "$root/assets/sounds/boom.wav" "$root/assets/sounds/logo.wav")
for f in "${files[@]}"; do
  sox "$f" -n remix - spectrogram -x 800 -y 300 -z 90 -o "$out/$(basename "${f%.*}").png"
done
echo "spectrograms in $out"

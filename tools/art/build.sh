#!/usr/bin/env bash
# Regenerates every picture, the application icon's PNG and the review sheet docs/contact-sheet.png.
# Needs python3, cmake, ninja and the SDL2 / SDL2_image development files (scripts/install-deps).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${PURRFALL_ART_BUILD:-$root/build-art/contact-sheet}"

python3 "$root/tools/art/generate.py"
cmake -S "$root/tools/contact-sheet" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
"$build/contact-sheet" render "$root/assets/icon/purrfall.svg" "$root/assets/icon/purrfall.png" 256 256
"$build/contact-sheet" sheet "$root/tools/contact-sheet/sheet.txt" "$root/assets" "$root/docs/contact-sheet.png" 2048

#!/usr/bin/env bash
# Sets up what is missing, builds the Linux programs and runs the main job on the bundled samples:
# Tesslin splits a sample NC file, then Moravel upgrades a demo install folder with a demo package.
# In a terminal the real dialogs appear; otherwise both run headless through dialog scripts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh build
cmake --preset linux >/dev/null
cmake --build --preset linux --target tesslin moravel -j"$(nproc)"

work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/mt-demo.XXXXXX")}
mkdir -p "$work"
printf '\n##### Tesslin: splitting an NC file by program number #####\n'
bash scripts/demo-tesslin.sh "$work/tesslin"
printf '\n##### Moravel: upgrading an install folder #####\n'
bash scripts/demo-moravel.sh "$work/moravel"
printf '\nEverything the demo wrote is in %s\n' "$work"

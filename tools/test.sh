#!/usr/bin/env bash
# Installs what is missing (Debian, apt-get), then builds and runs every
# suite, each through its CMake workflow preset (CMakePresets.json):
#   native    unit tests, the tool end to end, corpus, scale and fault tests
#   sanitize  the same under AddressSanitizer and UBSan
#   aarch64   the same cross-built for arm64 and run under qemu-user
#   fuzz      the committed fuzz inputs replayed, then each target for a fixed
#             number of inputs from a fixed seed (tools/fuzz.sh --fixed):
#             the same commit gives the same result every time; open-ended
#             fuzzing is tools/fuzz.sh's own, outside CI
#   windows   the Windows program under Wine + Xvfb (tools/test-windows.sh)
# Usage: tools/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

. tools/wine-session.sh
. tools/corpus-path.sh
wine_session_packages python3 clang-14 libclang-rt-14-dev g++-aarch64-linux-gnu qemu-user-static

for preset in native sanitize aarch64; do
  echo "== $preset suite"
  cmake --workflow --preset "$preset"
done
echo "== fuzz targets"
tools/fuzz.sh --fixed
echo "== windows suite"
tools/test-windows.sh
echo "== all suites passed"

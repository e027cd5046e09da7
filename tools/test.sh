#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the native suite,
# then each further suite whose script is present (sanitizers, fuzzing, the
# Windows program under Wine).
# Usage: tools/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/ensure-packages.sh cmake g++ make googletest

echo "== native suite"
cmake --preset native -DQUORVANE_TESTS=ON >/dev/null
cmake --build --preset native -j "$(nproc)"
ctest --preset native -j "$(nproc)"

for suite in tools/test-sanitize.sh tools/fuzz.sh tools/test-windows.sh; do
  if [ -x "$suite" ]; then
    echo "== $suite"
    "$suite"
  fi
done
echo "== all suites passed"

#!/usr/bin/env bash
# Builds the command-line tool and runs it: on the given files, or on the
# bundled example project when given none.
# Usage: tools/run.sh [MAIN [DECLAREFILE]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/ensure-packages.sh" cmake g++ make
cmake --preset native -S "$root" -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$root/build/native" --target quorvane -j "$(nproc)" >/dev/null
if [ $# -eq 0 ]; then
  set -- "$root/examples/demo/main.pb"
fi
exec "$root/build/native/quorvane" "$@"

#!/usr/bin/env bash
# Builds the command-line tool and runs it: on the given files, or on the
# bundled example project when given none.
# Usage: tools/run.sh [MAIN [DECLAREFILE]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/ensure-packages.sh" cmake g++ make googletest
cd "$root"
cmake --preset native >/dev/null
cmake --build --preset native --target quorvane >/dev/null
cd - >/dev/null
if [ $# -eq 0 ]; then
  set -- "$root/examples/demo/main.pb"
fi
exec "$root/build/native/quorvane" "$@"

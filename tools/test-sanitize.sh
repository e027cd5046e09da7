#!/bin/sh
# Builds the command-line tool and the whole test suite with AddressSanitizer
# and UndefinedBehaviorSanitizer (preset "sanitize", build/sanitize) and runs
# the suite; any report of either sanitizer fails the run.
#   tools/test-sanitize.sh
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/ensure-packages.sh" cmake make g++ googletest python3
ROOT=$repo
. "$repo/tools/corpus-path.sh"
cd "$repo"
cmake --workflow --preset sanitize

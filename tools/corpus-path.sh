# Sourced, not run: QUORVANE_CORPUS for the suites' CMake presets, the
# directory of real PureBasic projects the corpus tests read. Where it is
# not set it is ../shared/corpus beside the clone, as on this project's CI;
# a clone without one runs the suites with those tests skipped.
#   . tools/corpus-path.sh      (needs ROOT, the source tree)
if [ -z "${QUORVANE_CORPUS:-}" ] && [ -d "$ROOT/../shared/corpus" ]; then
  QUORVANE_CORPUS=$(cd "$ROOT/../shared/corpus" && pwd)
fi
if [ -n "${QUORVANE_CORPUS:-}" ]; then
  echo "corpus: $QUORVANE_CORPUS"
else
  echo "no corpus (QUORVANE_CORPUS unset, no ../shared/corpus): the corpus tests are skipped"
fi
export QUORVANE_CORPUS="${QUORVANE_CORPUS:-}"

#!/bin/sh
# tools/ensure-packages.sh as a user who is not root, on a machine without
# sudo: it names the missing packages and the apt-get line, installs
# nothing, and exits 1. Packages that are there need nothing.
#   ensure_packages_test.sh SOURCE-DIR
set -u
ROOT=$1
BIN=$(mktemp -d)
trap 'rm -rf "$BIN"' EXIT
chmod 755 "$BIN"
# A PATH with the script's own commands and no sudo.
for command in bash env dpkg-query grep id; do
  ln -s "$(command -v "$command")" "$BIN/$command"
done
as_user() {  # as_user COMMAND...: as "nobody" where the test runs as root
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$BIN" "$@"
  else
    env PATH="$BIN" "$@"
  fi
}
failed=0
expect() {  # expect WHAT CONDITION...
  what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    failed=1
  fi
}

out=$(as_user bash "$ROOT/tools/ensure-packages.sh" quorvane-no-such-package-a dpkg quorvane-no-such-package-b 2>&1)
status=$?
echo "$out"
expect "exit code 1, not $status" [ "$status" -eq 1 ]
expect "the missing packages named" \
  grep -qx 'missing Debian packages: quorvane-no-such-package-a quorvane-no-such-package-b' <<EOF2
$out
EOF2
expect "the apt-get line" \
  grep -qx '  apt-get update && apt-get install -y --no-install-recommends quorvane-no-such-package-a quorvane-no-such-package-b' <<EOF2
$out
EOF2

out=$(as_user bash "$ROOT/tools/ensure-packages.sh" dpkg 2>&1)
status=$?
expect "nothing missing: exit code 0, not $status" [ "$status" -eq 0 ]
expect "nothing missing: nothing said" [ -z "$out" ]
exit $failed

# Sourced by the tool scripts: installs the Debian packages that are missing
# (as root, without questions). Usage: need_packages COMMAND_OR_PATH PACKAGE ...
need_packages() {
  missing=""
  while [ $# -ge 2 ]; do
    case "$1" in
      /*) [ -e "$1" ] || missing="$missing $2" ;;
      *) command -v "$1" >/dev/null 2>&1 || missing="$missing $2" ;;
    esac
    shift 2
  done
  [ -z "$missing" ] && return 0
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
}

# Sourced by the other scripts: installs what a preset needs and builds it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# On Debian and its relatives, installs those of the packages that are missing. Elsewhere it names them.
require_packages() {
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "This needs your system's equivalents of these Debian packages: $*" >&2
    return
  fi
  local package missing=() as_root=()
  for package; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *"ok installed"* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq >&2 &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}" >&2 ||
    { echo "Could not install them; as root, run: apt-get install ${missing[*]}" >&2; exit 1; }
}

configure() {
  local packages=(g++ cmake ninja-build libblitz0-dev libhwy-dev libpng-dev)
  case $1 in test | full | debug | asan | tsan) packages+=(libgtest-dev libthrust-dev) ;; esac
  case $1 in bench | full) packages+=(libbenchmark-dev libopencv-imgproc-dev) ;; esac
  case $1 in full) packages+=(g++-multilib qemu-user) ;; esac
  case $1 in fuzz) packages+=(clang libclang-rt-dev) ;; esac
  require_packages "${packages[@]}"
  (cd "$root" && cmake --preset "$1" >&2)
}

build() {
  configure "$1"
  (cd "$root" && cmake --build --preset "$1" >&2)
}

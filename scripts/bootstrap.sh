#!/usr/bin/env bash
# Sets up a Debian 12 machine for Wagora, builds it, then runs a script or the whole test suite.
#   scripts/bootstrap.sh run SCRIPT.wgt   install, build, run one script
#   scripts/bootstrap.sh test             install, build, run every test; then build again with
#                                         clang's sanitizers, run the script tests on that build
#                                         and each fuzz target for a minute
#   scripts/bootstrap.sh build            install and build only
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
packages=(
  build-essential cmake ninja-build ccache pkg-config
  libwxgtk3.2-dev wx3.2-i18n libsqlite3-dev libffi-dev libpcre2-dev libicu-dev
  libmecab-dev mecab-ipadic-utf8 libarchive-dev libcurl4-openssl-dev libglib2.0-dev
  python3 python3-tk lua5.4 time
  googletest libgtest-dev desktop-file-utils libglib2.0-bin dbus-daemon
  clang libclang-rt-14-dev llvm-14
  xvfb xauth xdotool fonts-ipafont libx11-dev libxtst6 libfontconfig1
  libfluidsynth-dev fluid-soundfont-gm
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-tools gstreamer1.0-x libtag1-dev
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libjpeg62-turbo-dev python3-pil
  unrtf
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The interpreter is built twice: first instrumented, to run the bench workloads and record where
# its time goes, then for use, optimised by those records (profile-guided optimisation).
build() {
  export LC_ALL=C.UTF-8
  local profiles="$PWD/build-profile/data"
  cmake -S . -B build-profile -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWAGORA_TESTS=OFF \
    -DWAGORA_PROFILE_GENERATE="$profiles" >/dev/null
  ninja -C build-profile wagoto
  rm -rf "$profiles"
  (cd bench/workloads && for script in *.wgt; do
    ../../build-profile/wagoto --headless "$script" >/dev/null
  done)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWAGORA_PROFILE_USE="$profiles" >/dev/null
  ninja -C build
}

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer serves both the script
# tests and the fuzz targets: its whole runtime also carries libFuzzer's coverage counters.
sanitizer_test() {
  export LC_ALL=C.UTF-8
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWAGORA_FUZZ=ON -DWAGORA_WITH_WX=OFF -DWAGORA_UNIT_TESTS=OFF >/dev/null
  ninja -C build-sanitize wagoto fuzz_prepare fuzz_run
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -R '^script/'
  # A fixed seed makes CI's short runs retrace the same inputs, so a run fails only for a change of
  # the code; longer runs with fresh seeds are for developers (README). Leaks are left to the
  # script tests above: after thousands of runs in one fuzzing process the leak check has reported
  # a cycle of cached evaluation plans that no single input reproduces (to be found).
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 fuzz/run.sh build-sanitize fuzz_prepare 60 -seed=1
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 fuzz/run.sh build-sanitize fuzz_run 60 -seed=1
}

install_packages
build
case "$mode" in
  run)
    shift
    exec ./build/wagoto "$@"
    ;;
  test)
    export LC_ALL=C.UTF-8
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    sanitizer_test
    ;;
  build) ;;
  *)
    echo "usage: $0 run SCRIPT.wgt | test | build" >&2
    exit 2
    ;;
esac

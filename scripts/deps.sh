# Sourced by scripts/test and scripts/run: installs the Debian packages the project needs.
QUORVANE_PACKAGES="cmake ninja-build g++ qt6-base-dev libgtest-dev libbenchmark-dev liblemon-dev fonts-liberation fonts-dejavu-core xvfb xauth xdotool x11-apps imagemagick hyperfine dpkg-dev file desktop-file-utils appstream lintian help2man librsvg2-bin clang libclang-rt-14-dev poppler-utils openbox wmctrl xclip x11-utils python3"

quorvane_install_deps() {
    local missing=()
    for p in $QUORVANE_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

quorvane_build() {
    local build="$1"
    cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build"
}

# Shared by ./play and ./check: installs what is missing and builds. Source it from the project's root.

die() {
    echo "$*" >&2
    exit 1
}

install_packages() {
    local wanted missing=() package
    read -ra wanted <<<"$(sed 's/#.*//' packages.txt | tr '\n' ' ')"

    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This is not Debian. Grelo needs your system's equivalents of: ${wanted[*]}"
        command -v cmake >/dev/null || die "Install them, then run this again."
        return
    fi

    for package in "${wanted[@]}"; do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q ' installed$' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || die "Install these packages as root, then run this again: ${missing[*]}"
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
        die "The packages could not be installed: ${missing[*]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

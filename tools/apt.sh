# shellcheck shell=bash
# Sourced by the check scripts, after quiet.sh: apt-get for what setup.sh does
# not install.

# Runs apt-get quietly, waiting for another install's lock; as root, through sudo
# when not root, except "download", which writes its files here as the user. On
# a failure it refreshes the package lists once and tries again.
aptGet() {
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    local runner=("${sudo[@]}")
    [[ $1 == download ]] && runner=()
    quiet "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" || {
        quiet "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
        quiet "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
    }
}

# Installs the packages that are not installed yet.
aptInstall() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}" >&2
    aptGet install -y -qq --no-install-recommends "${missing[@]}"
}

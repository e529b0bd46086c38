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

# apt-get source needs a deb-src entry for the release the machine runs: adds,
# once, the entries that name it, in their own format and with their own
# signing keys, as source entries.
aptSourceEntries() {
    apt-cache showsrc dpkg 2>/dev/null | grep -q '^Package:' && return 0
    local sudo=() codename work file format
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [[ -n $codename ]] || return 0
    work=$(mktemp -d)
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v suite="$codename" 'BEGIN { RS = ""; FS = "\n" }
        {
            types = ""; suites = ""; enabled = "yes"
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/) types = $i " "
                if ($i ~ /^Suites:/) suites = $i " "
                if ($i ~ /^Enabled:[[:space:]]*no/) enabled = "no"
            }
            if (enabled == "no" || types !~ /[[:space:]]deb[[:space:]]/ || suites !~ ("[[:space:]]" suite "[[:space:]]")) next
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^#/) continue
                print ($i ~ /^Types:/ ? "Types: deb-src" : $i)
            }
            print ""
        }' "$file" >>"$work/riverstep-src.sources"
    done
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        grep -E "^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+${codename}[[:space:]]" |
        sed 's/^deb/deb-src/' >>"$work/riverstep-src.list" || true
    for format in sources list; do
        if [[ -s $work/riverstep-src.$format ]]; then
            "${sudo[@]}" cp "$work/riverstep-src.$format" "/etc/apt/sources.list.d/riverstep-src.$format"
        fi
    done
    rm -rf "$work"
    quiet "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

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
    local listing
    listing=$(apt-cache showsrc dpkg 2>/dev/null || true)  # whole: see setup.sh
    grep -q '^Package:' <<<"$listing" && return 0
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

# The host's Debian binary sources, for an apt or a root of our own: the
# one-line entries into DIR/sources.list, the deb822 ones into
# DIR/sources.list.d/debian.sources.
hostSources() {
    local state=$1 file
    mkdir -p "$state/sources.list.d"
    grep -E '^deb[[:space:]]' /etc/apt/sources.list 2>/dev/null >"$state/sources.list" || true
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
        {
            types = ""; enabled = "yes"
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/) types = $i " "
                if ($i ~ /^Enabled:[[:space:]]*no/) enabled = "no"
            }
            if (enabled == "no" || types !~ /[[:space:]]deb[[:space:]]/) next
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^#/) continue
                print ($i ~ /^Types:/ ? "Types: deb" : $i)
            }
            print ""
        }' "$file"
    done >"$state/sources.list.d/debian.sources"
}

# The host's Debian binary sources written into DIR by hostSources, a file
# for each format that has entries, one path a line: mmdebstrap's mirrors.
hostSourceFiles() {
    local dir=$1 file
    hostSources "$dir"
    for file in "$dir/sources.list" "$dir/sources.list.d/debian.sources"; do
        grep -q '^[^#[:space:]]' "$file" && echo "$file"
    done
    return 0
}

# A private apt state in STATE for one foreign architecture ARCH, which the
# host's apt never learns (dpkg would then want the host's own libc6 and
# systemd in step with it): the host's Debian sources, an empty dpkg status,
# that architecture alone. Made anew, its lists updated; for resolving and
# downloading packages to unpack, never to install.
foreignAptState() {
    local state=$1 arch=$2
    rm -rf "$state"
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources.list.d" "$state/preferences.d"
    : >"$state/status"
    hostSources "$state"
    foreignApt "$state" "$arch" apt-get update -qq
}

# Runs apt-get or apt-cache (TOOL) on that state: foreignApt STATE ARCH TOOL ARGS...
foreignApt() {
    local state=$1 arch=$2 tool=$3
    shift 3
    "$tool" -o Dir::State="$state" -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status" \
        -o Dir::Cache="$state/cache" -o Dir::Etc::SourceList="$state/sources.list" \
        -o Dir::Etc::SourceParts="$state/sources.list.d" -o Dir::Etc::Preferences=/dev/null \
        -o Dir::Etc::PreferencesParts="$state/preferences.d" -o APT::Architecture="$arch" \
        -o APT::Architectures::="$arch" -o APT::Install-Recommends=false -o Debug::NoLocking=true "$@"
}

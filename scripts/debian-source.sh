# Sourced by the scripts that build libraries from Debian 12's own source packages
# (native-deps.sh, web-deps.sh): a private apt state under a cache folder, so the machine's apt
# configuration is left as it is, and `debian_source_fetch` to unpack one package version.
#
#   debian_source_init CACHE              a deb-src list and apt state in CACHE/apt
#   dir="$(debian_source_fetch bullet 3.24+dfsg-2)"   unpacks into CACHE/src once per version

debian_source_init() {
  _debian_source_cache="$1"
  local apt_dir="$_debian_source_cache/apt"
  mkdir -p "$_debian_source_cache/src" "$apt_dir/sources.list.d" "$apt_dir/lists/partial" \
    "$apt_dir/cache/archives/partial"
  cat > "$apt_dir/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
  _debian_source_apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
  if [ ! -f "$apt_dir/.updated" ]; then
    apt-get "${_debian_source_apt_opts[@]}" update -qq
    touch "$apt_dir/.updated"
  fi
}

# debian_source_fetch <source package> <version>: prints CACHE/src/<package>-<upstream version>
# (the version without its epoch and Debian revision), unpacking it first when it is not there.
debian_source_fetch() {
  local package="$1" version="$2"
  local upstream="${version#*:}"
  upstream="${upstream%-*}"
  local dir="$_debian_source_cache/src/${package}-${upstream}"
  if [ ! -d "$dir" ]; then
    (cd "$_debian_source_cache/src" && apt-get "${_debian_source_apt_opts[@]}" source -qq "${package}=${version}") >&2
  fi
  [ -d "$dir" ] || { echo "$(basename "$0"): apt-get source ${package}=${version} left no $dir" >&2; exit 1; }
  echo "$dir"
}

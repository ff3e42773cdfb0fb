# Sourced by the scripts that build libraries from Debian 12's own source packages
# (native-deps.sh, web-deps.sh): a private apt state under a cache folder, so the machine's apt
# configuration is left as it is, and `debian_source_fetch` to unpack one package version.
#
#   debian_source_prefix CACHE "$(cc --version | head -n1)"   the prefix of this recipe (below)
#   debian_source_init CACHE              a deb-src list and apt state in CACHE/apt
#   dir="$(debian_source_fetch bullet 3.24+dfsg-2)"   unpacks into CACHE/src once per version

# debian_source_prefix <cache> <compiler's version line>: the built libraries are keyed by the
# calling script, this file and the compiler, so a changed recipe or another compiler builds them
# again into a prefix of its own (prefix-<key>/) and checkouts of another recipe keep theirs.
# Sets `prefix` and `builds`. When that prefix is complete it prints it and ends the script; else
# it waits for another build of the same key (two checkouts building at once), clears what an
# interrupted build left, and returns for the caller to build, then `touch "$prefix/.complete"`.
debian_source_prefix() {
  local cache="$1" compiler="$2" key
  key="$(cat "$0" "${BASH_SOURCE[0]}" <(echo "$compiler") | sha256sum | cut -c1-16)"
  prefix="$cache/prefix-$key"
  builds="$cache/build-$key"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  mkdir -p "$cache"
  exec 9>"$cache/.lock-$key"
  flock 9
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  rm -rf "$prefix" "$builds"
  mkdir -p "$cache/src" "$prefix/include" "$prefix/lib"
}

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

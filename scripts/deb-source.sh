# Sourced by the scripts that build a dependency from Debian's source
# package: ensure_source_entry <package> adds a deb-src entry for the
# archive this machine already uses when apt-get source cannot find it.
ensure_source_entry() {
  if apt-get source --print-uris "$1" >/dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  local template
  template=$(grep -l '^Types:.*deb' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 || true)
  [ -n "$template" ] || { echo "no .sources file to take the archive from" >&2; exit 1; }
  local uris signed suite
  uris=$(awk '/^URIs:/ {print $2; exit}' "$template")
  signed=$(awk '/^Signed-By:/ {print $2; exit}' "$template")
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "adding a deb-src entry for $uris $suite" >&2
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$uris" "$suite" "$signed" |
    $sudo tee /etc/apt/sources.list.d/lumo-deb-src.sources >/dev/null
  $sudo apt-get update -qq >&2
}

# The Debian version of <package>'s source (as in its .dsc file's name).
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | awk '/\.dsc/ {print $2}' | sed -E "s/^$1_(.*)\.dsc$/\1/"
}

# Unpacks <package>'s source into <folder> and prints the source folder.
unpack_source() {
  (cd "$2" && { apt-get source -qq "$1" >/dev/null 2>&1 || apt-get source "$1" >&2; }) >&2
  find "$2" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1
}

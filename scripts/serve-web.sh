#!/usr/bin/env bash
# Serves the web build's site (scripts/build-web.sh) on 127.0.0.1:PORT (default 8080) and prints
# the address. Ctrl-C stops it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${SITE_DIR:-$root/build-web/site}"
port="${1:-8080}"
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no site in $site; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "gunner: http://127.0.0.1:$port/"
exec python3 "$root/scripts/web_server.py" "$site" "$port"

#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh built (build/web) on 127.0.0.1 and prints its address.
# PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -e build/web/avatar-maker.wasm ]; then
    echo "No page in build/web yet: run scripts/build-web.sh first." >&2
    exit 1
fi
exec node scripts/web/serve.cjs build/web "${PORT:-8080}"

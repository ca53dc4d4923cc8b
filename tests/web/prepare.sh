# Sourced by tests/web/run and tests/web/lighthouse: checks Node, installs what is missing
# (Debian's chromium, nodejs, npm; the pinned npm packages), builds the page and serves it
# on a free port of 127.0.0.1 until the calling script exits.
# Sets ROOT, TEST_DIR, CHROMIUM and PAGE_URL.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
ROOT=$PWD
TEST_DIR=$ROOT/build/web-test
# The oldest Node the pinned packages run on: Debian 12's (apt-get install nodejs npm).
NODE_MIN=18.20

node_fits() {
  command -v node >/dev/null || return 1
  node -e 'const [a, b] = process.argv[1].split(".").map(Number);
           const [x, y] = process.versions.node.split(".").map(Number);
           process.exit(x > a || (x === a && y >= b) ? 0 : 1)' "$NODE_MIN"
}
node_too_old() {
  echo "web test: needs Node $NODE_MIN or newer, this is $(node --version)" >&2
  exit 1
}
if command -v node >/dev/null && ! node_fits; then node_too_old; fi

scripts/web

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" ||
  missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web test: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
node_fits || node_too_old
CHROMIUM=$(command -v chromium) || { echo "web test: no chromium on PATH" >&2; exit 1; }

# playwright-core and lighthouse as the lock file pins them; they drive the system's
# Chromium and download no browser of their own.
mkdir -p "$TEST_DIR"
if ! cmp -s tests/web/package-lock.json "$TEST_DIR/package-lock.json" ||
   [ ! -d "$TEST_DIR/node_modules/playwright-core" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$TEST_DIR/"
  (cd "$TEST_DIR" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
DROPLETS_WEB_QUIET=1 /usr/bin/python3 web/serve.py --directory build/web --host 127.0.0.1 \
  --port "$port" >"$TEST_DIR/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
    2>/dev/null && break
  sleep 0.1
done
PAGE_URL="http://127.0.0.1:$port/"

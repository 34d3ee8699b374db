#!/usr/bin/env bash
# Records the requests that the game sends in the journeys, as the front door's fuzzer's seeds: one command of each
# name, one page of each, one download or picture of each kind, and a few of them together. See docs/robustness.md.
#   tools/fuzz/record-requests.sh BUILT_GAME [JOURNEY...]      for example: tools/fuzz/record-requests.sh build/dev
# Needs strace and python3. Leaves the seeds not made here (range.*, browser.*) alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=$1
journeys=("${@:2}")
((${#journeys[@]})) || journeys=(tests/journeys/*.journey)
seeds=tools/fuzz/seeds/front_door
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the game writes to its sockets; the server's writes are told apart by their status line.
record() {
    local name
    name=$(basename "$1" .journey)
    strace -f -qq -e trace=sendto -e signal=none -s 1100000 -xx -o "$work/$name.trace" \
        "$game/bin/grelo-drive" --out "$work/shots/$name" "$1" >/dev/null 2>&1 || echo "$name failed; its requests count"
}
export -f record
export game work
printf '%s\n' "${journeys[@]}" | xargs -P "${JOBS:-3}" -I{} bash -c 'record {}'

rm -f "$seeds"/command.* "$seeds"/page.* "$seeds"/get.* "$seeds"/together.* "$seeds"/framing.*
mkdir -p "$seeds"
python3 - "$work" "$seeds" <<'EOF'
import os, re, sys
work, seeds = sys.argv[1:]
SESSION, DEVICE, KEY = b'SESSION' + b'-' * 25, b'DEVICE' + b'-' * 26, b'KEY' + b'-' * 29
call = re.compile(r'^(\d+)\s+sendto\((\d+), "((?:\\x[0-9a-f]{2})*)"')
methods = (b'GET ', b'POST ', b'HEAD ')

def requests(trace):
    open_ = {}
    for line in open(trace, errors='replace'):
        m = call.match(line)
        if not m:
            continue
        key, data = m.group(1, 2), bytes.fromhex(m.group(3).replace('\\x', ''))
        if data.startswith(methods) or data.startswith(b'HTTP/'):
            if key in open_:
                yield open_.pop(key)
            if not data.startswith(b'HTTP/'):
                open_[key] = data
        elif key in open_:
            open_[key] += data
    yield from open_.values()

def plain(request):
    """The request with the values of this run put by marks, the port and the system left out."""
    head, _, body = request.partition(b'\r\n\r\n')
    head = re.sub(rb'Host: 127\.0\.0\.1:\d+', b'Host: 127.0.0.1', head)
    # The portraits of the fuzzer's own player, who is the first.
    head = re.sub(rb'/avatar/([ls])/\d+\.png', rb'/avatar/\1/1001.png', head)
    head = re.sub(rb'session=[0-9a-f]{32}', b'session=' + SESSION, head)
    head = re.sub(rb'Idempotency-Key: [0-9a-f]{32}', b'Idempotency-Key: ' + KEY, head)
    if b'api=login' in body:
        body = re.sub(rb'uuid=[0-9a-f]{32}', b'uuid=' + DEVICE, body)
    body = re.sub(rb'(^|&)os=[^&]*', rb'\1os=Linux', body)
    head = re.sub(rb'Content-Length: \d+', b'Content-Length: %d' % len(body), head)
    return head + b'\r\n\r\n' + body

def kind(request):
    line, _, rest = request.partition(b'\r\n')
    method, target = line.decode('latin1').split(' ')[:2]
    if method == 'POST':
        api = re.search(rb'(?:^|&)api=([^&]*)', rest.partition(b'\r\n\r\n')[2])
        return 'command.' + (api.group(1).decode() if api else 'none')
    path, _, query = target.partition('?')
    api = re.search(r'(?:^|&)api=([^&]*)', query)
    if api:
        return 'page.' + api.group(1)
    path = re.sub(r'\d+', 'N', path.removeprefix('/vexo/'))
    path = re.sub(r'/[^/]+(\.[a-z]+)$', r'/any\1', path)
    return 'get.' + path.replace('/', '.')

chosen = {}
for trace in sorted(os.listdir(work)):
    if trace.endswith('.trace'):
        for request in map(plain, requests(os.path.join(work, trace))):
            # The longest of each kind, which sends the most fields.
            name = kind(request)
            if len(request) > len(chosen.get(name, b'')):
                chosen[name] = request
for name, request in chosen.items():
    open(os.path.join(seeds, name), 'wb').write(request)

# Some together: pipelined on one connection, each on its own, and a download asked for by HEAD.
NEXT = b'\r\n#next\r\n'
def pick(*names):
    return [chosen[n] for n in names if n in chosen]
first = pick('command.login', 'command.user.get_common_data', 'command.farm.get_info')
files = [chosen[n] for n in sorted(chosen) if n.startswith('get.')][:3]
together = {
    'together.pipelined': b''.join(first + files),
    'together.connections': NEXT.join(first + files),
    'together.head': b''.join(r.replace(b'GET ', b'HEAD ', 1) for r in files),
}
# And one command in each framing the gate reads: chunks (with a trailer), Expect, a connection kept alive.
login = chosen.get('command.user.get_common_data', b'')
if login:
    head, _, body = login.partition(b'\r\n\r\n')
    unsized = re.sub(rb'\r\nContent-Length: \d+', b'', head)
    half = len(body) // 2
    together['framing.chunked'] = unsized + b'\r\nTransfer-Encoding: chunked\r\n\r\n' + b'%x\r\n%s\r\n0\r\n\r\n' % (len(body), body)
    together['framing.chunks-and-trailer'] = (unsized + b'\r\nTransfer-Encoding: chunked\r\n\r\n' +
        b'%x\r\n%s\r\n%x\r\n%s\r\n0\r\nX-Trailer: 1\r\n\r\n' % (half, body[:half], len(body) - half, body[half:]))
    together['framing.expect'] = head + b'\r\nExpect: 100-continue\r\n\r\n' + body
    together['framing.keep-alive'] = (head + b'\r\nConnection: keep-alive\r\n\r\n' + body) * 2
for name, data in together.items():
    open(os.path.join(seeds, name), 'wb').write(data)
print(len(chosen), 'requests recorded,', len(together), 'together')
EOF

#!/usr/bin/env bash
# Frame times of the full-screen self-ad panel with the largest pictures an ad accepts
# (2048x1024, 8 MB decoded), against the same run without pictures: 60 s of 10 s rotations in
# the window (software renderer under Xvfb on a machine without a GPU). Prints one JSON line
# per run (`redline --bench-frames`: max_ms is the longest frame, peak_rss_mb the peak RSS).
#   bench/selfad_pictures.sh [build/bin/redline] [games]
set -euo pipefail
bin=${1:-build/bin/redline}
games=${2:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/plain"
python3 - "$work/pictures" "$games" <<'PY'
import struct, sys, zlib
out, games = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
def png(w, h, seed):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        row = bytearray(w * 4)
        for x in range(0, w, 64):
            v = (x * 7 + y * 3 + seed * 41) & 0xff
            row[x * 4:(x + 64) * 4] = bytes((v, 255 - v, (v * seed) & 0xff, 255)) * 64
        rows += row
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b''))
xml = '<GamesConfig><Version>1</Version><Games>'
for g in range(games):
    for kind in ('icon', 'image'):
        open(f'{out}/big_{kind}{g}.png', 'wb').write(png(2048, 1024, 2 * g + (kind == 'image')))
    xml += (f'<Game><Name>Big {g}</Name><Pacakge>com.redlinestudio.big{g}</Pacakge>'
            f'<Icon>big_icon{g}.png</Icon><Image>big_image{g}.png</Image>'
            '<Weight>1000</Weight></Game>')
open(f'{out}/RemoteSelfAdsXMLData', 'w').write(xml + '</Games></GamesConfig>')
PY
printf 'waitreal 1\nkey 9 down\nwaitreal 0.05\nkey 9 up\nwaitreal 61\n' > "$work/script.txt"
for run in plain pictures; do
    printf '%s: ' "$run"
    xvfb-run -a "$bin" --debug --data-dir "$work/$run" --script "$work/script.txt" \
        --bench-frames 3700 2>/dev/null | tail -n 1
done

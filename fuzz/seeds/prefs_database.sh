#!/usr/bin/env bash
# Writes the seeds of fuzz_prefs_database into fuzz/corpus/fuzz_prefs_database: a preference
# database as the game writes it (with each kind of value), the same file damaged in its table
# page and cut short, a SQLite file of another application, and an empty file. Pages of 512
# bytes keep every seed within the fuzzer's input length.
#   fuzz/seeds/prefs_database.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
out=fuzz/corpus/fuzz_prefs_database
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_db() {  # file application_id extra_sql
    sqlite3 "$1" >/dev/null <<SQL
PRAGMA page_size=512;
PRAGMA journal_mode=DELETE;
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
                   kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
                   value) WITHOUT ROWID;
PRAGMA application_id=$2;
PRAGMA user_version=1;
INSERT INTO prefs VALUES('STR_COINS', 'int', 1200), ('STR_VOLUME', 'float', 0.75),
                        ('STR_CAR', 'string', 'coupe'), ('STR_EMPTY', 'float', NULL);
$3
SQL
}

# The game's application id is "RDLH".
make_db "$work/valid.sqlite" 1380207688 ""
cp "$work/valid.sqlite" "$out/valid.sqlite"

# The same file with its table page overwritten in the middle, and cut after the first page.
cp "$work/valid.sqlite" "$out/damaged-table-page.sqlite"
printf '\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff' |
    dd of="$out/damaged-table-page.sqlite" bs=1 seek=560 conv=notrunc status=none
head -c 512 "$work/valid.sqlite" >"$out/cut-short.sqlite"

# A value of the wrong type for its kind, and a database of another application.
make_db "$work/mismatch.sqlite" 1380207688 "UPDATE prefs SET value = x'00ff' WHERE key = 'STR_COINS';"
cp "$work/mismatch.sqlite" "$out/kind-mismatch.sqlite"
make_db "$work/foreign.sqlite" 0 ""
cp "$work/foreign.sqlite" "$out/foreign.sqlite"

: >"$out/empty"
ls -l "$out"

#!/usr/bin/env bash
# plantora-query dbf against a table written by an independent dBase writer
# (shapelib's dbfcreate/dbfadd), and its exit codes.
set -euo pipefail
query=$1
if ! command -v dbfcreate >/dev/null || ! command -v dbfadd >/dev/null; then
  echo "shapelib tools missing: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

dbfcreate plants.dbf -s GENUS 12 -n PLANT_NO 5 0 -s SPECIES 10 -n HEIGHT 6 2
dbfadd plants.dbf Banksia 12 serrata 3.5
dbfadd plants.dbf Grevillea 7 robusta 25
dbfadd plants.dbf Eremophila 3 "" 1.25

"$query" dbf plants.dbf >out.txt
# The date bytes are the writer's own; compare everything else.
sed -i -e '1s|for: .*plants.dbf|for: plants.dbf|' -e '3s|^\(0x03\) [0-9]\{8\}|\1 DATE|' out.txt
cat >expected.txt <<'EXP'
#### HEADER INFORMATION for: plants.dbf ####
Type FileDate Records HdrBytes RecBytes TrxFlag EncFlag ProdMDX DB4LgID
0x03 DATE       3      161       34    0x00    0x00    0x00    0x57
Code page: Windows-1252 (language driver 0x57)

1|OK|Banksia     |   12|serrata   |  3.50
2|OK|Grevillea   |    7|robusta   | 25.00
3|OK|Eremophila  |    3|          |  1.25
EXP
diff -u expected.txt out.txt

"$query" dbf plants.dbf --records 1 | tail -n 1 | grep -qx '1|OK|Banksia     |   12|serrata   |  3.50'

# A deleted record is shown with its code name.
printf '*' | dd of=plants.dbf bs=1 seek=$((161 + 34)) conv=notrunc status=none
"$query" dbf plants.dbf | grep -q '^2|Deleted|Grevillea'

rc=0; "$query" dbf missing.dbf 2>err.txt || rc=$?
[ "$rc" -eq 1 ] || { echo "missing file: exit $rc, wanted 1"; exit 1; }
grep -q 'NoFile' err.txt

rc=0; "$query" dbf 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || { echo "no file named: exit $rc, wanted 2"; exit 1; }
rc=0; "$query" dbf plants.dbf --records x 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || { echo "bad --records: exit $rc, wanted 2"; exit 1; }

# A file that is not a table is refused with the engine's code.
head -c 40 /dev/urandom >junk.dbf
printf 'xxxxxxxx\xff\x7f' | dd of=junk.dbf bs=1 seek=0 conv=notrunc status=none
rc=0; "$query" dbf junk.dbf 2>err.txt || rc=$?
[ "$rc" -eq 1 ] || { echo "junk file: exit $rc, wanted 1"; exit 1; }
grep -q 'BadHeader' err.txt
echo "ok"

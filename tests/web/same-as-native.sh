#!/usr/bin/env bash
# tests/web/same-as-native.sh WASM_JS NATIVE_BINARY
# Plays the shipped demo and every fixture timeline with the wasm program under node and with the
# native program, and fails unless their traces, dumps and output are the same byte for byte.
# The timelines play side by side, as many at once as there are cores; the verdicts print in
# their order.
set -uo pipefail
cd "$(dirname "$0")/../.."
wasm=$1 native=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# compare TIMELINE: plays it both ways in a folder of its own and writes the verdict there.
compare() {
  local timeline=$1 name dir side
  name=$(basename "$timeline" .json)
  dir=$work/$name
  mkdir -p "$dir"
  for side in native wasm; do
    # The data folder's path is in the trace, so both sides use the same one, emptied between.
    rm -rf "$dir/data"
    local args=(--headless --input "$timeline" --data-dir "$dir/data" --trace "$dir/$side.trace"
                --dump "$dir/$side.dump" --dump-at 1,300,900,1600)
    if [[ $side == native ]]; then "$native" "${args[@]}"; else node "$wasm" "${args[@]}"; fi \
      >"$dir/$side.out" 2>&1
    echo "exit $?" >>"$dir/$side.out"
  done
  local same=1 part
  for part in trace dump out; do
    if ! cmp -s "$dir/native.$part" "$dir/wasm.$part"; then
      echo "FAIL $name: the wasm $part differs from the native one"
      diff <(tr ',' '\n' <"$dir/native.$part") <(tr ',' '\n' <"$dir/wasm.$part") | head -6
      same=0
    fi
  done
  [[ $same -eq 1 ]] && echo "ok   $name: trace, dumps and output match the native build"
} >"$work/${1//\//_}.verdict"

timelines=(content/demo/demo.json tests/fixtures/input/*.json)
for timeline in "${timelines[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $(nproc) ]]; do wait -n; done
  compare "$timeline" &
done
wait

failed=0
for timeline in "${timelines[@]}"; do
  verdict=$work/${timeline//\//_}.verdict
  cat "$verdict"
  grep -q '^ok ' "$verdict" || failed=1
done
exit $failed

#!/usr/bin/env bash
# tests/web/same-as-native.sh WASM_JS NATIVE_BINARY
# Plays the shipped demo and every fixture timeline with the wasm program under node and with the
# native program, and fails unless their traces, dumps and output are the same byte for byte.
set -uo pipefail
cd "$(dirname "$0")/../.."
wasm=$1 native=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for timeline in content/demo/demo.json tests/fixtures/input/*.json; do
  name=$(basename "$timeline" .json)
  for side in native wasm; do
    rm -rf "$work/data"
    args=(--headless --input "$timeline" --data-dir "$work/data" --trace "$work/$side.trace"
          --dump "$work/$side.dump" --dump-at 1,300,900,1600)
    if [[ $side == native ]]; then "$native" "${args[@]}"; else node "$wasm" "${args[@]}"; fi \
      >"$work/$side.out" 2>&1
    echo "exit $?" >>"$work/$side.out"
  done
  same=1
  for part in trace dump out; do
    if ! cmp -s "$work/native.$part" "$work/wasm.$part"; then
      echo "FAIL $name: the wasm $part differs from the native one"
      diff <(tr ',' '\n' <"$work/native.$part") <(tr ',' '\n' <"$work/wasm.$part") | head -6
      failed=1 same=0
    fi
  done
  [[ $same -eq 1 ]] && echo "ok   $name: trace, dumps and output match the native build"
done
exit $failed

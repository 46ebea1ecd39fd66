#!/bin/sh
# Runs a command that must fail as a usage error: exit code 2, nothing on
# stdout, exactly one line on stderr.
err=$(mktemp) || exit 1
out=$("$@" 2>"$err")
code=$?
lines=$(wc -l <"$err")
rm -f "$err"
[ "$code" -eq 2 ] || { echo "exit code $code, expected 2"; exit 1; }
[ -z "$out" ] || { echo "unexpected stdout: $out"; exit 1; }
[ "$lines" -eq 1 ] || { echo "$lines stderr lines, expected 1"; exit 1; }

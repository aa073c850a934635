#!/usr/bin/env bash
# Runs a command and passes when it exits with the expected code: expect_exit.sh CODE COMMAND...
expected="$1"
shift
"$@"
code=$?
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"
  exit 1
fi

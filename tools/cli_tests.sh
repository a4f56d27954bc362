#!/usr/bin/env bash
# Command-line contract of siegeroads: help, version, and bad usage exiting with status 2.
# usage: cli_tests.sh SIEGEROADS_BINARY REPO_DIR
set -u
BIN=$1
REPO=$2
fails=0
expect() {  # expect STATUS DESCRIPTION -- command...
  local want=$1 what=$2; shift 3
  "$@" >/tmp/cli_out.$$ 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; sed 's/^/  | /' /tmp/cli_out.$$ | head -20
    fails=$((fails + 1))
  else
    echo "ok: $what"
  fi
}
expect 0 "--help" -- "$BIN" --help
expect 0 "--version" -- "$BIN" --version
expect 2 "unknown command" -- "$BIN" conquer
for cmd in sim profile levels demo play analytics; do
  expect 0 "$cmd --help" -- "$BIN" $cmd --help
  expect 2 "$cmd with an unknown flag" -- "$BIN" $cmd --no-such-flag
done
# The simulator refuses bad input with one message and status 2.
LEVEL=$REPO/tests/data/levels/six_castles.json
printf '1 send 0\n' > /tmp/cli_script.$$
expect 2 "sim without a level" -- "$BIN" sim
expect 2 "sim with a missing level" -- "$BIN" sim /nonexistent/level.json
expect 2 "sim with a bad seed" -- "$BIN" sim "$LEVEL" --seed many
expect 2 "sim with a bad script line" -- "$BIN" sim "$LEVEL" --script /tmp/cli_script.$$
expect 0 "sim for ten seconds" -- "$BIN" sim "$LEVEL" --seconds 10
# Bad data and wrong paths: one message, never an abort.
printf '1e400' > /tmp/cli_big.$$.json
head -c 103 /dev/zero > /tmp/cli_zero.$$.bin
expect 2 "sim with a number too large for a double" -- "$BIN" sim /tmp/cli_big.$$.json
expect 2 "sim with a folder as its level" -- "$BIN" sim /tmp
expect 2 "sim with a folder as its script" -- "$BIN" sim "$LEVEL" --script /tmp
expect 2 "sim with a file as its save folder" -- "$BIN" sim "$LEVEL" --save-dir /tmp/cli_big.$$.json
expect 1 "profile show of a record of version 0" -- "$BIN" profile show /tmp/cli_zero.$$.bin
rm -f /tmp/cli_big.$$.json /tmp/cli_zero.$$.bin
# The script driver: flags that do not go together, scripts that cannot be read or are wrong.
printf 'wait 0.1\nstate\njump\n' > /tmp/cli_script.$$
expect 2 "play --headless without a script" -- "$BIN" play --headless
expect 2 "play --script without --headless" -- "$BIN" play --script /tmp/cli_script.$$
expect 2 "play --headless with --screenshot" -- "$BIN" play --headless --script /tmp/cli_script.$$ --screenshot /tmp/cli_shot.$$.png
expect 2 "play --headless with --frames" -- "$BIN" play --headless --script /tmp/cli_script.$$ --frames 3
expect 2 "play --headless with a missing script" -- "$BIN" play --headless --script /nonexistent/script.txt
expect 2 "play --headless with a bad script line" -- "$BIN" play --headless --script /tmp/cli_script.$$
printf 'wait 0.1\nstate\n' > /tmp/cli_script.$$
expect 0 "play --headless with a script" -- "$BIN" play --headless --script /tmp/cli_script.$$ --save-dir /tmp/cli_save.$$
expect 1 "play --headless without its data" -- "$BIN" play --headless --script /tmp/cli_script.$$ --save-dir /tmp/cli_save.$$ --data /nonexistent
# Level tools: the shipped levels pass the check, a folder of faults fails it, a generated
# level is a sound draft.
expect 0 "levels check on the shipped levels" -- "$BIN" levels check "$REPO/data/levels"
expect 1 "levels check on a folder of faults" -- "$BIN" levels check "$REPO/tests/data/levels_bad"
expect 2 "levels with an unknown tool" -- "$BIN" levels polish
expect 2 "levels generate with a bad connection" -- "$BIN" levels generate --nodes 3 --connections "1-4"
expect 0 "levels generate" -- "$BIN" levels generate --nodes 4 --connections "1-2,2-3,3-4,4-1" --out /tmp/cli_level.$$.json
expect 0 "levels check of a generated draft" -- "$BIN" levels check /tmp/cli_level.$$.json --structure
expect 0 "levels balance --campaign, one player" -- "$BIN" levels balance --campaign --seeds 1 --jobs 2 "$REPO/data/levels"
# The filmed demonstration level: frames are written, and the level passes the check.
expect 0 "levels check on the demonstration level" -- "$BIN" levels check "$REPO/data/showcase/princess.json"
rm -rf /tmp/cli_frames.$$
expect 0 "demo --marketing --frames" -- "$BIN" demo --marketing --frames /tmp/cli_frames.$$ --seconds 5 --window 270x585
if [ "$(ls /tmp/cli_frames.$$ 2>/dev/null | grep -c '^frame_.*\.png$')" -lt 5 ]; then
  echo "FAIL: demo --marketing wrote fewer than 5 frames"; fails=$((fails + 1))
else
  echo "ok: demo --marketing frames on disk"
fi
rm -rf /tmp/cli_frames.$$
# The event-log summary: a good log, a log with a broken line, no log at all.
printf '%s\n' '{"time":"2026-01-01T00:00:00.000Z","event":"level_start","params":{"level_number":1,"level_name":"a","level_count":1,"level_type":"normal"}}' > /tmp/cli_log.$$
expect 0 "analytics summary of an event log" -- "$BIN" analytics summary /tmp/cli_log.$$
printf 'not json\n' >> /tmp/cli_log.$$
expect 1 "analytics summary with a broken line" -- "$BIN" analytics summary /tmp/cli_log.$$
expect 1 "analytics summary of a missing log" -- "$BIN" analytics summary /nonexistent/analytics.jsonl
expect 2 "analytics with an unknown action" -- "$BIN" analytics tally
rm -rf /tmp/cli_out.$$ /tmp/cli_script.$$ /tmp/cli_level.$$.json /tmp/cli_save.$$ /tmp/cli_log.$$
[ $fails -eq 0 ]

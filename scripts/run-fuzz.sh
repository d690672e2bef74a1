#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for FUZZ_SECONDS seconds each (default 60) and fails if any
# of them finds a crash, a leak, undefined behaviour or an input that takes over FUZZ_TIMEOUT seconds.
# Each target starts from its seed corpus (fuzz/corpus/<target>), copied into build/fuzz/scratch so
# that what the fuzzer adds never lands in the repository. A failing input is saved under
# build/fuzz/artifacts/<target>/ and named in the summary.
set -uo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${FUZZ_SECONDS:-60}"
TIMEOUT="${FUZZ_TIMEOUT:-10}"
BIN_DIR=build/fuzz/fuzz
WORK=build/fuzz/scratch
ARTIFACTS=build/fuzz/artifacts

targets=()
for corpus in fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no corpus folders under fuzz/corpus" >&2
  exit 1
fi

# UndefinedBehaviorSanitizer stops at the first report (the build also refuses to recover), and
# LeakSanitizer checks every run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

failed=()
for t in "${targets[@]}"; do
  bin="$BIN_DIR/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "run-fuzz: $bin is missing (build the fuzz preset first)" >&2
    failed+=("$t (not built)")
    continue
  fi
  rm -rf "${WORK:?}/$t" "${ARTIFACTS:?}/$t"
  mkdir -p "$WORK/$t/corpus" "$WORK/$t/tmp" "$ARTIFACTS/$t"
  cp fuzz/corpus/"$t"/* "$WORK/$t/corpus/"
  dict=()
  if [ -f "fuzz/dict/$t.dict" ]; then dict=(-dict="fuzz/dict/$t.dict"); fi
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  # The targets write only below TMPDIR.
  if TMPDIR="$PWD/$WORK/$t/tmp" "$bin" "${dict[@]}" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$t/" "$WORK/$t/corpus" \
      > "$WORK/$t/log.txt" 2>&1; then
    grep -E "^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)" "$WORK/$t/log.txt" | tail -1
  else
    echo "run-fuzz: fuzz_$t FAILED; log $WORK/$t/log.txt, input(s):" >&2
    ls "$ARTIFACTS/$t" >&2
    grep -E "ERROR|SUMMARY|runtime error|fuzz property failed" "$WORK/$t/log.txt" | head -5 >&2
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "run-fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: ${#targets[@]} targets, ${SECONDS_EACH}s each, nothing found"

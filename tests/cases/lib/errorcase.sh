# Sourced by the run.sh of an error case after it has set zefrin and fail=0; works in the current folder.

# error_block NAME EXPECT: runs NAME.zfcards with standard input closed, the console in NAME.txt. Unless the
# run ends with exit status 1 and its error block (the "ERROR:" line up to the key-press prompt) is EXPECT
# on the console and in ZEFRIN_DIAG.txt, says so and sets fail=1.
error_block() {
  local name="$1" expect="$2"
  rm -f ZEFRIN_DIAG.txt
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  local status=$?
  local block log
  block="$(awk '/^ERROR:/ { on = 1 } /^$|Press any key/ { on = 0 } on' "$name.txt")"
  log="$(awk '/^ERROR:/ { on = 1 } /^$/ { on = 0 } on' ZEFRIN_DIAG.txt 2>/dev/null)"
  if [ $status -ne 1 ] || [ "$block" != "$expect" ] || [ "$log" != "$expect" ]; then
    echo "$name: exit status $status; expected the block:"; printf '%s\n' "$expect"; echo "console:"
    cat "$name.txt"; fail=1
  fi
}

#!/usr/bin/env bash
# The restart table: every row of rows.py run straight through and in parts continued from their hot-start
# files into the same folder, at 1 and 4 threads; check.py compares every file of the two (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_restart_table

#!/usr/bin/env bash
# The option table: every row of rows.py run through the program, rows side by side, and a row of each group
# again at 4 threads; check.py checks each row against its basin's reference and its basin's default row (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
case_table

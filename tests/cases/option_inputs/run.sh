#!/usr/bin/env bash
# The input options' table: every row of rows.py run through the program, rows side by side, and the rows
# that say so again at 4 threads (the wave model's rows run their simulation file); check.py checks each row
# against its basin's reference and its basin's default row (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
case_table

#!/usr/bin/env bash
# The table of broken inputs: every row of rows.py (an example with one change) run through the program,
# rows side by side; check.py checks each row's exit status and the words that say where it stops (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_table

#!/usr/bin/env bash
# Inputs no run can use, each named where it is read: every row of rows.py (an example with one change) run
# through the program, rows side by side; check.py checks each row (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_table

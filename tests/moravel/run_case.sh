#!/usr/bin/env bash
# Runs one end-to-end case of Moravel: run_case.sh NAME (see cases.sh, preview_cases.sh,
# check_cases.sh, verify_cases.sh, ...).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/cases.sh"
source "$here/preview_cases.sh"
source "$here/check_cases.sh"
source "$here/seal_cases.sh"
source "$here/silent_cases.sh"
source "$here/rollback_cases.sh"
source "$here/saving_cases.sh"
source "$here/saved_state_cases.sh"
source "$here/lock_cases.sh"
source "$here/usage_cases.sh"
source "$here/verify_cases.sh"
source "$here/space_cases.sh"
source "$here/in_use_cases.sh"
name=${1:?case name}
declare -F "case_$name" >/dev/null || { echo "no case $name"; exit 2; }
"case_$name"
finish

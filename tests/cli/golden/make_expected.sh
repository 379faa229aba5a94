#!/bin/sh
# Writes the expected outputs of every case in cases.txt for each data folder here, as the
# program given as $1 writes them: NAME.out (standard output), NAME.err (standard error, the data
# folder written @DATA@) and NAME.status (the exit status).
set -eu
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for folder in "$here"/*/; do
    data=$(realpath "$folder/data")
    mkdir -p "$folder/expected"
    while IFS= read -r line; do
        name=${line%%	*}
        rest=${line#*	}
        # The fields after the name, split at tabs only (an argument may hold spaces).
        old=$IFS; IFS='	'; set -f
        # shellcheck disable=SC2086
        set -- $rest
        set +f; IFS=$old
        status=0
        HOME=/nonexistent QT_QPA_PLATFORM=offscreen "$program" --data "$data" "$@" \
            >"$folder/expected/$name.out" 2>"$folder/expected/$name.err.raw" || status=$?
        sed "s|$data|@DATA@|g" "$folder/expected/$name.err.raw" >"$folder/expected/$name.err"
        rm "$folder/expected/$name.err.raw"
        echo "$status" >"$folder/expected/$name.status"
    done <"$here/cases.txt"
done

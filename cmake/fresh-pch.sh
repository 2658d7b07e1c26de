#!/bin/sh
# Runs the compilation it is given after removing the precompiled header it is about to write. With the old one
# in place, ccache's preprocessing (-fpch-preprocess) reads that old header instead of the files it was made from,
# keys on it unchanged, and answers a changed header with the old build of it.
previous=
for argument in "$@"; do
    if [ "$previous" = "-o" ]; then
        case "$argument" in
        *.gch) rm -f "$argument" ;;
        esac
    fi
    previous=$argument
done
exec "$@"

#!/bin/sh
# Takes the place of the installer's update program on a development machine: it only writes the
# arguments it was started with to "<this file>.args", one per line, so the hand-off can be checked.
printf '%s\n' "$@" > "$0.args.tmp" && mv "$0.args.tmp" "$0.args"

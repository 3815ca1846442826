# Sourced by the shell scripts of scripts/: their --help.

# usage: prints the calling script's opening comment (the lines after "#!" up to the first line
# that is not a comment), without the leading "# ", so the help is always the whole comment and
# never a line of the code after it.
usage() {
  awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$0"
}

# help_if_asked ARGS...: the usage, and exit 0, when an argument is -h or --help.
help_if_asked() {
  local a
  for a in "$@"; do
    case $a in
      -h | --help) usage; exit 0 ;;
    esac
  done
}

# no_arguments ARGS...: for a script that takes none; anything given is refused (exit 2).
no_arguments() {
  if (($# > 0)); then
    echo "${0##*/}: takes no arguments, not '$1' (--help says what it does)" >&2
    exit 2
  fi
}

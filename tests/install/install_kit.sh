# What the install's tests share, sourced with SOURCE_DIR and BUILD_DIR as their arguments:
# a scratch folder removed at the end, fail, the script's install and uninstall on that build
# tree, and a listing of a folder's tree with each file's size.
# shellcheck shell=bash
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
install() { "$source_dir/tools/install.sh" --build "$build_dir" "$@"; }
uninstall() { "$source_dir/tools/install.sh" --uninstall "$@"; }
tree() { (cd "$1" && find . -printf '%p %s\n' | sort); }

#!/bin/sh
# A board made in the editor opened on another device: make_a_board.ofs makes it through taps
# and prints its code; open_made_board.ofs.in, given that code, opens it from the Made panel in a
# fresh store (another player's), plays it in its minimum and finds it in the list.
#
#   made_board_opened_elsewhere.sh OFFRAMP_SIM DATA_DIR
set -eu
sim=$1
data=$2
here=$(dirname "$0")
rm -rf "$data" && mkdir -p "$data/maker" "$data/player"
code=$("$sim" --data-dir "$data/maker" "$here/make_a_board.ofs" 2>/dev/null | tail -n 1 | tr -d '"')
case $code in
  ''|*[!A-Za-z0-9_-]*) echo "make_a_board.ofs printed no code: '$code'"; exit 1 ;;
esac
sed "s/@CODE@/$code/g" "$here/open_made_board.ofs.in" > "$data/open_made_board.ofs"
exec "$sim" --data-dir "$data/player" "$data/open_made_board.ofs" > /dev/null

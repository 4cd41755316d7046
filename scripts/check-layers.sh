#!/bin/bash
# The layers hold, checked two ways.
#
# Includes: every folder includes only its own headers and those of the layers beneath it,
# in either form ("app/x.h" or <app/x.h>); the portable core includes nothing but the C++
# standard library besides; and the layers above the core (ui, app, tools) reach it only
# through its front door, the few headers listed below.
#
# Symbols (with --build DIR): each layer's archive leaves undefined only what it, a layer
# beneath it, or something outside the project defines. Static archives link whatever is
# asked of them, so a call that points up would otherwise link without a word.
#
# Usage: check-layers.sh [--root SOURCE_DIR] [--build BUILD_DIR]
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=""
while [ $# -gt 0 ]; do
  case $1 in
    --root) ROOT=$2; shift 2 ;;
    --build) BUILD=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    *) echo "usage: check-layers.sh [--root SOURCE_DIR] [--build BUILD_DIR]" >&2; exit 2 ;;
  esac
done
cd "$ROOT" || exit 2

# folder: the project folders beneath it that it may include.
declare -A beneath=(
  [text]=""
  [numeric]=""
  [calculator]="numeric text"
  [finance]="calculator numeric text"
  [cash_flows]="calculator numeric text"
  [statistics]="calculator numeric text"
  [keypad]="finance cash_flows statistics calculator numeric text"
  [desk]="finance cash_flows statistics calculator numeric text"
  [layout]=""
  [platform]="text"
  [ui]="desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [app]="ui desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [tools]="app ui desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [skins]="layout"
)
core="text numeric calculator finance cash_flows statistics keypad desk layout"
# The core's front door: the only core headers the layers above it include. The rest of
# the core is reached through these (the key session, the display's queries, the tables).
front_door=" calculator/calc_state.h calculator/display_metrics.h calculator/host.h calculator/stat_points.h calculator/tape.h calculator/text.h desk/tables.h desk/charts.h keypad/flow_edits.h
keypad/key_session.h keypad/key_table.h keypad/keyboard_map.h keypad/pasted_column.h keypad/pasted_number.h
keypad/queries.h text/utf8.h
calculator/resets.h calculator/display_settings.h calculator/messages.h "
front_door=${front_door//$'\n'/ }
above_core="ui app tools"
# The calculation core behind the door (the layout tables beside it are the picture's own).
behind_door="text numeric calculator finance cash_flows statistics keypad desk"
# Which archive holds each folder's code (folders without a library are left out).
declare -A archive=(
  [text]=text/libkalvex_text.a [numeric]=numeric/libkalvex_numeric.a
  [calculator]=calculator/libkalvex_calculator.a [finance]=finance/libkalvex_finance.a
  [cash_flows]=cash_flows/libkalvex_cash_flows.a [statistics]=statistics/libkalvex_statistics.a
  [keypad]=keypad/libkalvex_keypad.a [desk]=desk/libkalvex_desk.a [layout]=layout/libkalvex_layout.a
  [platform]=platform/libkalvex_platform.a [ui]=ui/libkalvex_ui.a [app]=app/libkalvex_app.a
  [tools]=tools/libkalvex_driver.a
)

status=0
complain() {
  echo "$1"
  echo "$2"
  status=1
}

# Every include line of a folder's sources: "file:line:target" with the target's form kept
# ("x" or <x>).
includes() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$1" --include='*.h' --include='*.cpp' 2>/dev/null |
    sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<][^">]*[">]).*/\1:\2/'
}

for folder in "${!beneath[@]}"; do
  [ -d "$folder" ] || continue
  allowed=" $folder ${beneath[$folder]} "
  bad_layer=""
  bad_system=""
  bad_door=""
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    target=${line##*:}
    inner=${target:1:${#target}-2}
    top=${inner%%/*}
    if [ -n "${beneath[$top]+set}" ] && [ "$inner" != "$top" ]; then
      # A project header, in either form.
      if [[ "$allowed" != *" $top "* ]]; then
        bad_layer+="$line"$'\n'
      elif [[ " $above_core " == *" $folder "* && " $behind_door " == *" $top "* && "$front_door" != *" $inner "* ]]; then
        bad_door+="$line"$'\n'
      fi
    elif [ "${target:0:1}" = '"' ]; then
      bad_layer+="$line"$'\n'  # a quoted include of no project folder
    elif [[ " $core " == *" $folder "* ]] && ! [[ "$inner" =~ ^[a-z_]+$ ]]; then
      bad_system+="$line"$'\n'
    fi
  done < <(includes "$folder")
  [ -z "$bad_layer" ] || complain "$folder/ includes a header of a layer that is not beneath it (allowed: ${beneath[$folder]:-none}):" "${bad_layer%$'\n'}"
  [ -z "$bad_system" ] || complain "$folder/ is portable core and may include only the C++ standard library:" "${bad_system%$'\n'}"
  [ -z "$bad_door" ] || complain "$folder/ reaches into the core past its front door (scripts/check-layers.sh lists it):" "${bad_door%$'\n'}"
done

# Every source folder must be placed in the table above.
for dir in */; do
  dir=${dir%/}
  if compgen -G "$dir/*.cpp" >/dev/null && [ -z "${beneath[$dir]+set}" ] &&
     [[ ! " tests bench fuzz " == *" $dir "* ]]; then
    complain "$dir/ holds sources but has no place among the layers of scripts/check-layers.sh" ""
  fi
done

if [ -n "$BUILD" ]; then
  # Who defines each global symbol ("symbol folder" lines), and what each archive leaves
  # undefined ("folder symbol").
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  : >"$tmp/defined"
  : >"$tmp/undefined"
  for folder in "${!archive[@]}"; do
    file="$BUILD/${archive[$folder]}"
    if [ ! -f "$file" ]; then
      complain "no archive $file to check the symbols of $folder/ (build first)" ""
      continue
    fi
    nm -g --defined-only "$file" 2>/dev/null | awk -v f="$folder" 'NF >= 3 { print $3, f }' >>"$tmp/defined"
    nm -g --undefined-only "$file" 2>/dev/null | awk -v f="$folder" 'NF >= 1 { print f, $NF }' >>"$tmp/undefined"
  done
  for folder in "${!beneath[@]}"; do echo "$folder $folder ${beneath[$folder]}"; done >"$tmp/layers"
  # An undefined symbol is in order when its own layer or one beneath defines it, or no
  # archive of the project does (the C++ library, SDL, libc); else it points up.
  upward=$(awk '
    FILENAME == ARGV[1] { for (i = 2; i <= NF; ++i) ok[$1 " " $i] = 1; next }
    FILENAME == ARGV[2] { definers[$1] = definers[$1] " " $2; next }
    {
      folder = $1; symbol = $2
      if (!(symbol in definers)) next
      n = split(definers[symbol], who, " "); fine = 0
      for (i = 1; i <= n; ++i) if ((folder " " who[i]) in ok) fine = 1
      if (!fine) print folder "/ calls up into" definers[symbol] "/: " symbol
    }' "$tmp/layers" "$tmp/defined" "$tmp/undefined" | sort -u | c++filt | head -40)
  [ -z "$upward" ] || complain "a layer calls up into one that is not beneath it:" "$upward"
fi

[ "$status" -eq 0 ] && echo "layers: every include points down${BUILD:+, and every call}"
exit "$status"

#!/bin/bash
# The layers hold at the include level too: every folder includes only its own headers and
# those of the layers beneath it, and the portable core (numeric up to keypad, and the
# layout tables) only the C++ standard library besides. An include that points up, or a
# platform header in the core, fails with the lines that do it.
cd "$(dirname "$0")/.." || exit 2

# folder: the project folders beneath it that it may include.
declare -A beneath=(
  [text]=""
  [numeric]=""
  [calculator]="numeric text"
  [finance]="calculator numeric text"
  [cash_flows]="calculator numeric text"
  [statistics]="calculator numeric text"
  [keypad]="finance cash_flows statistics calculator numeric text"
  [desk]="keypad finance cash_flows statistics calculator numeric text"
  [layout]=""
  [platform]="text"
  [ui]="desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [app]="ui desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [tools]="app ui desk keypad finance cash_flows statistics calculator numeric text layout platform"
  [skins]="layout"
)
core="text numeric calculator finance cash_flows statistics keypad desk layout"

status=0
for folder in "${!beneath[@]}"; do
  allowed="$folder ${beneath[$folder]}"
  pattern=$(echo "$allowed" | xargs | tr ' ' '|')
  bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' |
        grep -vE "#[[:space:]]*include[[:space:]]*\"($pattern)/[a-z0-9_]+\.h\"")
  if [ -n "$bad" ]; then
    echo "$folder/ includes a header of a layer that is not beneath it (allowed: $allowed):"
    echo "$bad"
    status=1
  fi
  if [[ " $core " == *" $folder "* ]]; then
    system=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$folder" --include='*.h' --include='*.cpp' |
             grep -vE '#[[:space:]]*include[[:space:]]*<[a-z_]+>')
    if [ -n "$system" ]; then
      echo "$folder/ is portable core and may include only the C++ standard library:"
      echo "$system"
      status=1
    fi
  fi
done
# Every source folder must be placed in the table above.
for dir in */; do
  dir=${dir%/}
  if compgen -G "$dir/*.cpp" >/dev/null && [ -z "${beneath[$dir]+set}" ] &&
     [[ ! " tests bench fuzz " == *" $dir "* ]]; then
    echo "$dir/ holds sources but has no place among the layers of scripts/check-layers.sh"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"

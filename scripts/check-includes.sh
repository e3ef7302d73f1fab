#!/usr/bin/env bash
# Checks the includes against the layers of src/layers.txt, and the README's list
# of layers against that file:
# - no include names a path relative to the including file: it would step past
#   the include roots that keep each layer to the layers below it;
# - each file of src/LAYER and tests/LAYER includes only the folders that LAYER
#   sees (those its build root links), headers no source compiles included;
# - the README names the layers in the file's order.
set -euo pipefail
cd "$(dirname "$0")/.."

if grep -rnE '^\s*#\s*include\s*"\.\.?/' src tools tests bench fuzz; then
    echo "check-includes: include through the layer's root (\"board/board.h\"), not a relative path"
    exit 1
fi

declare -A shown seen
layers=()
while read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    name=${line%%:*}
    uses=""
    [[ "$line" == *:* ]] && uses=${line#*:}
    above=${uses%%hides*}
    hidden=""
    [[ "$uses" == *hides* ]] && hidden=${uses#*hides}
    shown[$name]=" $name "
    for dependency in $above; do shown[$name]+="${shown[$dependency]:?$dependency is not above $name} "; done
    seen[$name]=${shown[$name]}
    for dependency in $hidden; do seen[$name]+="${shown[$dependency]:?$dependency is not above $name} "; done
    layers+=("$name")
done < src/layers.txt

failed=0
for layer in "${layers[@]}"; do
    for folder in src/$layer tests/$layer; do
        [[ -d $folder ]] || continue
        while IFS=: read -r file number include; do
            [[ $include =~ \"([^/\"]+)/ ]] && target=${BASH_REMATCH[1]}
            [[ $folder == tests/* && $target == support ]] && continue
            if [[ "${seen[$layer]}" != *" $target "* ]]; then
                echo "$file:$number: the $layer layer does not see $target/"
                failed=1
            fi
        done < <(grep -rnE '^\s*#\s*include\s*"[^/"]+/' "$folder" || true)
    done
done

# The README's list runs from "From the bottom:" to the line on what sits on top.
readme=$(awk '/From the bottom:/{on=1; next} /sit on top/{on=0} on' README.md |
    sed -nE 's/^  - `([a-z]+)`:.*/\1/p' | tr '\n' ' ')
if [[ "$readme" != "${layers[*]} " ]]; then
    echo "check-includes: the README lists the layers as: $readme"
    echo "                src/layers.txt has:               ${layers[*]}"
    failed=1
fi
if ((failed)); then
    echo "check-includes: includes or the README disagree with src/layers.txt"
fi
exit $failed

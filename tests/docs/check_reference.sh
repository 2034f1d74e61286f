#!/bin/bash
# Builds the API reference with the settings of the `docs` target into a scratch folder and fails
# when Doxygen warns, listing the warnings: a public name added without a /// comment fails here.
# usage: check_reference.sh DOXYGEN DOXYFILE SCRATCH_DIR
set -u
doxygen=$1 doxyfile=$2 out=$3
rm -rf "$out" && mkdir -p "$out" || exit 1
# Later settings override earlier ones, so only the output places change.
if ! { cat "$doxyfile"
       echo "OUTPUT_DIRECTORY = \"$out\""
       echo "WARN_LOGFILE = \"$out/warnings.txt\""; } | "$doxygen" - >"$out/doxygen.log" 2>&1; then
  echo "Doxygen failed:"
  cat "$out/doxygen.log"
  exit 1
fi
# Without these files nothing was checked: that is a failure, not a pass.
if [ ! -f "$out/warnings.txt" ] || [ ! -f "$out/html/index.html" ]; then
  echo "Doxygen made no reference in $out:"
  cat "$out/doxygen.log"
  exit 1
fi
if [ -s "$out/warnings.txt" ]; then
  echo "The API reference has $(wc -l <"$out/warnings.txt") warning(s); every public name in" \
       "include/vxl/ needs a /// comment (or ///< after it on the same line):"
  sed 's|^.*/include/vxl/||' "$out/warnings.txt"
  exit 1
fi
echo "The API reference builds without a warning."

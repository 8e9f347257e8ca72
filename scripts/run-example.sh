#!/usr/bin/env bash
# Builds the document sets of the example projects in batch mode, as DocBook
# SGML and as DocBook XML 4.5, validates every document with the DocBook
# validators (onsgmls, xmllint), writes the trace matrices of each example
# with the utility command the README gives, publishes both examples with
# Rurirud-project (HTML for both, PDF for the DO-178B one) and prints where
# everything is, each site by its index.html.
# Usage: scripts/run-example.sh [BUILD_DIR]   (default: build)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
program="$build/bin/Rurirud"
utility="$build/bin/Rurirud-utility"
project="$build/bin/Rurirud-project"
output="$build/example-documents"

if [ ! -x "$program" ]; then
  echo "No program at $program; run 'make build' first." >&2
  exit 1
fi

sgml_catalogs=(-c /usr/share/sgml/docbook/dtd/3.1/catalog
               -c /usr/share/sgml/entities/sgml-iso-entities-8879.1986/catalog)

# Validates one document; prints the validator's complaints and fails on any.
validate() {
  local document=$1 messages
  case "$document" in
    *.sgml) messages=$(onsgmls -s "${sgml_catalogs[@]}" "$document" 2>&1) || true ;;
    *) messages=$(xmllint --valid --noout --nonet "$document" 2>&1) || true ;;
  esac
  if [ -n "$messages" ]; then
    echo "INVALID: $document" >&2
    echo "$messages" | head -20 >&2
    return 1
  fi
}

# build_set EXAMPLE NAME LABEL [SWITCHES...]: one example in one output format.
build_set() {
  local example=$1 name=$2 label=$3
  shift 3
  local work="$output/$label"
  rm -rf "$work"
  mkdir -p "$work"
  # The output folder is made beside the dataset, so the example is copied first.
  cp "$source_dir/examples/$example"/* "$work"/
  if ! (cd "$work" && "$program" -l=0 --batch "$@" -o "$name.xml") >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    echo "Building $label failed." >&2
    return 1
  fi
  local documents="$work/$name.documents" count=0 failed=0 file
  for file in "$documents"/*.sgml "$documents"/*.xml; do
    [ -e "$file" ] || continue
    [ "$(basename "$file")" = Sections.xml ] && continue
    count=$((count + 1))
    validate "$file" || failed=1
  done
  if [ "$failed" -ne 0 ] || [ "$count" -eq 0 ]; then
    echo "Validation of $label failed." >&2
    return 1
  fi
  printf '  %-28s %2d valid documents in %s\n' "$label" "$count" "$documents"
}

# trace_set EXAMPLE [OPTIONS...]: the example's trace matrices, as the README shows.
trace_set() {
  local example=$1
  shift
  local work="$output/$example-trace"
  rm -rf "$work"
  mkdir -p "$work"
  if ! (cd "$work" && "$utility" "$@" "$source_dir/examples/$example/$example.xml") >"$work/trace.log" 2>&1; then
    cat "$work/trace.log" >&2
    echo "Trace matrices of $example failed." >&2
    return 1
  fi
  printf '  %-28s %2d matrices in %s\n' "$example-trace" "$(ls "$work"/Rurirud-trace-*.csv | wc -l)" "$work"
}

# publish_set EXAMPLE [OPTIONS...]: the example's document set as a site (and PDF), its index printed.
publish_set() {
  local example=$1
  shift
  local site="$output/$example-published"
  # A site from before publish marked its folders is not replaced by it.
  if [ -d "$site" ] && [ ! -e "$site/.rurirud-published" ]; then rm -rf "$site"; fi
  if ! "$project" publish --output="$site" "$@" "$source_dir/examples/$example/$example.xml" \
      >"$output/$example-publish.log" 2>&1; then
    cat "$output/$example-publish.log" >&2
    echo "Publishing $example failed." >&2
    return 1
  fi
  printf '  %-28s %s\n' "$example" "$site/html/index.html"
}

echo "Building the example projects' documents:"
build_set fuel-quantity fuel-quantity fuel-quantity-sgml
build_set fuel-quantity fuel-quantity fuel-quantity-xml45 --x45
build_set pump-controller pump-controller pump-controller-sgml --DO-254
build_set pump-controller pump-controller pump-controller-xml45 --DO-254 --x45
build_set brake-temperature brake-temperature brake-temperature-sgml
build_set brake-temperature brake-temperature brake-temperature-xml45 --x45
echo "Writing the example projects' trace matrices:"
trace_set fuel-quantity --trace --low-section-range='^1[367]\.' --verify-section-range='^[789]\.'
trace_set pump-controller --DO-254 --trace --low-section-range='^6\.' --verify-section-range='^1[01]\.'
trace_set brake-temperature --trace --low-section-range='^1[78]\.' --verify-section-range='^[89]\.'
echo "Publishing the example projects (open each index.html in a browser):"
publish_set fuel-quantity
publish_set pump-controller --DO-254 --html
publish_set brake-temperature --html --level=C
echo "Done. Open the .sgml or .xml files with any DocBook tool chain, the .csv files with a spreadsheet."

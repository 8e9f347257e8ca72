#!/usr/bin/env bash
# Publishing benchmark. Argument: the build directory. The HTML site of the
# shared 10 000-item dataset against xsltproc per document, the PDF files of
# the DO-178B example against fop per document; prints the ratios, and the
# peak memory of publishing the 100 000-item dataset against its size.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
"$build/bench/bin/publish_bench" "$data/dataset-10000.xml" "$here/../examples/fuel-quantity/fuel-quantity.xml" "$data"

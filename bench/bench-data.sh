# Sourced by the benchmark scripts: makes the shared 10 000- and 100 000-item
# datasets under BUILD/bench-data once and sets $data to that folder.
data="$build/bench-data"
mkdir -p "$data"
for items in 10000 100000; do
  file="$data/dataset-$items.xml"
  if [ ! -s "$file" ]; then
    python3 "$(dirname "${BASH_SOURCE[0]}")/make_dataset.py" --items "$items" --seed 7 --plain-titles --out "$file.part"
    mv "$file.part" "$file"
  fi
done
# The trace benchmarks' dataset: every item traceable, each tracing to the one before.
trace_file="$data/dataset-trace-100000.xml"
if [ ! -s "$trace_file" ]; then
  python3 "$(dirname "${BASH_SOURCE[0]}")/make_dataset.py" --items 100000 --seed 7 --plain-titles --trace \
    --out "$trace_file.part"
  mv "$trace_file.part" "$trace_file"
fi

#!/bin/sh
# Runs the benchmarks behind the speed goals and prints each measured figure beside its goal.
#
#   bench/run-goals.sh [build directory]   (default: build; configured with -DQB_BUILD_BENCH=ON)
#
# Every benchmark runs its reference in the same process: the figures are ratios (or times) on this
# machine, so run it on an otherwise idle machine. The full run takes a few minutes.
set -u
build=${1:-build}
bench="$build/bench"
for program in model/sdxml_bench viewer/qb_bench_sheetscene viewer/qb_bench_firstpaint stroketext/qb_bench_textpath \
    rules/bench_rufparse \
    dgimport/bench_lafreader viewer/qb_bench_reports viewer/qb_bench_pdf dgimport/bench_import; do
    if [ ! -x "$bench/$program" ]; then
        echo "missing $bench/$program: configure with -DQB_BUILD_BENCH=ON and build" >&2
        exit 1
    fi
done
export QT_QPA_PLATFORM=offscreen
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

echo "running sdxml_bench (100 MB design) ..." >&2
"$bench/model/sdxml_bench" >"$log/xml" 2>&1
echo "running qb_bench_sheetscene (50 sheets, sheet files) ..." >&2
"$bench/viewer/qb_bench_sheetscene" 280 800 300 50 >"$log/scene" 2>&1
echo "running qb_bench_firstpaint (the program started on 100 MB, 50 sheets; paging) ..." >&2
"$bench/viewer/qb_bench_firstpaint" 5 >"$log/paint" 2>&1
echo "running qb_bench_textpath ..." >&2
"$bench/stroketext/qb_bench_textpath" >"$log/text" 2>&1
echo "running bench_rufparse ..." >&2
"$bench/rules/bench_rufparse" >"$log/ruf" 2>&1
echo "running bench_lafreader (256 MB in 66 files) ..." >&2
"$bench/dgimport/bench_lafreader" 256 16 >"$log/laf" 2>&1
echo "running qb_bench_reports (50 sheets) ..." >&2
"$bench/viewer/qb_bench_reports" 280 800 300 50 >"$log/reports" 2>&1
echo "running qb_bench_pdf (50 sheets) ..." >&2
"$bench/viewer/qb_bench_pdf" 280 800 300 50 3 >"$log/pdf" 2>&1
echo "running bench_import (100 MB project, 50 sheets) ..." >&2
"$bench/dgimport/bench_import" 100 50 5 >"$log/import" 2>&1

# The first number after the given text on the first line that holds it.
figure() {
    grep -F -- "$2" "$log/$1" | head -n 1 | sed -e "s|.*$2||" | grep -o -E -- '-?[0-9]+(\.[0-9]+)?' | head -n 1
}

row() {
    printf '%-58s %12s   %s\n' "$1" "${2:-n/a}" "$3"
}

# The size of the program's window at its first painted sheet, as qb_bench_firstpaint measured it.
window() {
    grep -F "window at the first painted sheet ($1):" "$log/paint" | head -n 1 | sed -e 's/.*: //'
}

peak=$(grep -F "peak memory after reading" "$log/xml" | head -n 1 | sed -e 's/.*MB, \([0-9.]*\) x.*/\1/')
scene_size=$(grep -F "design:" "$log/scene" | head -n 1)
textpath_ratio=$(grep -F "ratio textPath / addText" "$log/text" | sed -e 's/.*addText: first sheet \([0-9.e+-]*\),.*/\1/')
textpath_again=$(grep -F "ratio textPath / addText" "$log/text" | sed -e 's/.*, again \([0-9.e+-]*\),.*/\1/')
textpath_fresh=$(grep -F "first round alone" "$log/text" | sed -e 's/.*first sheet \([0-9.e+-]*\) x.*/\1/')

row "what" "measured" "goal"
row "XML read, one thread (x a bare QXmlStreamReader pass)" "$(figure xml 'read ratio readXml / bare pass:')" "<= 1.2"
for n in 2 4 8; do
    row "XML read using $n threads (speed-up over one thread)" "$(figure xml "speed-up $n:")" \
        ">= $(awk "BEGIN { print 0.6 * $n }") (inline sheets; $(grep -F 'cores:' "$log/xml" | head -n 1))"
done
row "open to the first painted sheet, sheet files (ms)" "$(figure scene 'show first sheet (sheet files)')" \
    "<= 500 ms ($scene_size)"
row "open to the first painted sheet, inline sheets (ms)" "$(figure scene 'show first sheet (inline sheets)')" \
    "<= 500 ms"
for way in "sheet files" "inline sheets"; do
    row "program start to the first painted sheet, $way (ms)" "$(figure paint "first painted sheet ($way):")" \
        "<= 600 ms (idle 8 cores; window $(window "$way"); stages below)"
done
for way in "sheet files" "inline sheets"; do
    row "memory at the first painted sheet, $way (x the design)" \
        "$(grep -F "memory at the first painted sheet ($way)" "$log/paint" | sed -e 's/.*MB, \([0-9.]*\) x.*/\1/')" \
        "<= 1.5 (window $(window "$way"))"
done
for step in next previous; do
    row "$step page to the painted page, sheet files (ms)" "$(figure paint "$step page to the painted page (sheet files):")" \
        "<= 80 ms"
    row "$step page to the painted page, inline sheets (ms)" \
        "$(figure paint "$step page to the painted page (inline sheets):")" "<= 80 ms"
done
row "peak memory while reading (x the file)" "$peak" "<= 1.5"
row "XML write (x a writer replaying the same content)" "$(figure xml 'write ratio writeXml / bare replay:')" "<= 1.2"
row "stroke text, cold glyph cache (x addText speed, median)" "$textpath_ratio" ">= 2"
row "  the same, first round of a fresh process" "$textpath_fresh" "(reported)"
row "stroke text, warm glyph cache (x addText speed)" "$textpath_again" "faster than cold"
row "sheet text outlines, cold glyph cache (ms)" "$(figure scene 'text outlines (cold glyph cache)')" "(reported)"
row "sheet text outlines, first build (ms)" "$(figure scene 'of which text outlines (first build)')" "(reported)"
row "\".ruf\" reader (x a plain fgetc pass)" "$(figure ruf 'ratio')" "<= 3"
row "\".laf\" reader, whole design kept (x a plain getc pass)" "$(figure laf 'ratio')" ">= 0.15"
row "\".laf\" reader, peak memory (x the input)" \
    "$(grep -F "peak memory" "$log/laf" | head -n 1 | sed -e 's/.*: \([0-9.]*\) x the input.*/\1/')" "<= 2"
for report in "Component List" "Net List" "One Pin Nets"; do
    row "$report, to the painted window (ms)" "$(figure reports "$report ")" \
        "<= 200 ms (plain pass over the records: $(figure reports 'plain pass over the records') ms)"
done
row "To Pdf-Format, 50 pages (ms)" "$(figure pdf 'pages ')" \
    "<= 3000 ms (reference, one scene per page in turn: $(figure pdf 'reference, one scene per page in turn') ms)"
row "  CPU of the window's thread in it (ms)" "$(figure pdf "CPU of the window's thread")" "(reported: the least it can take)"
row "  memory it adds at its peak (MiB)" "$(figure pdf 'memory added at the peak, To Pdf-Format')" \
    "(reported; reference, one scene per page in turn: $(figure pdf 'memory added at the peak, reference') MiB)"
row "Design Gateway import, 100 MB project (ms, median of 5)" "$(figure import 'import ')" \
    "<= 4000 ms ($(grep -F 'project ' "$log/import" | head -n 1 | sed -e 's/^project *//'))"
row "  the same, x reading the sheets and writing the XML plainly" "$(figure import 'ratio import / reference:')" \
    "(reported)"
row "  of one import: .laf reading / XML writing (ms)" \
    "$(figure import '.laf reading')/$(figure import 'XML writing')" "(reported)"

echo
echo "the program's start to its first painted sheet, by stage (medians):"
grep -E '^(first painted sheet|  )' "$log/paint"

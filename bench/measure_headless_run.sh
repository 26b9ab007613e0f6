#!/usr/bin/env bash
# Peak memory of a whole headless run through the issue: silence, the title,
# the introduction, every article of the list (paged, helped, left), every
# picture of the gallery (paged down and up), and out through the closing
# screen. Measured by GNU time (package time).
#
# usage: bench/measure_headless_run.sh BUILD_DIR ISSUE_DIR
# Prints one JSON object.
set -euo pipefail

exe=$(realpath "$1/lucidawn-headless")
issue=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

keys="down down down enter x"              # silence, then past the title
keys+=" enter pgdn pgdn pgdn end esc"      # the introduction
keys+=" down enter"                        # the articles list
for _ in 1 2 3 4 5 6 7 8; do
  keys+=" enter pgdn pgdn end f1 esc esc down"
done
keys+=" esc home down down enter"          # the gallery list
for _ in 1 2 3 4 5 6; do
  keys+=" enter pgdn pgdn pgdn end up pgup esc down"
done
keys+=" esc up enter"                      # quit

(cd "$issue" && /usr/bin/time -f "%M %e" -o "$work/time" \
  "$exe" --keys "$keys" --dump "$work/dump" --trace "$work/trace" >/dev/null)

read -r max_rss_kb elapsed_s <"$work/time"
end=$(sed -n 's/^end: //p' "$work/dump")
virtual_ms=$(sed -n 's/^time_ms: //p' "$work/dump")
articles=$(grep -c " open ARTICLE.DAT" "$work/trace" || true)
pictures=$(grep -c " open PICS.DAT" "$work/trace" || true)
printf '{"max_rss_kb": %d, "elapsed_s": %s, "virtual_ms": %d, "end": "%s", ' \
  "$max_rss_kb" "$elapsed_s" "$virtual_ms" "$end"
printf '"article_file_opens": %d, "picture_file_opens": %d}\n' "$articles" "$pictures"

#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators, and every screenshot the
# metainfo names is one of docs/screenshots/.
#
#   desktop_files_test.sh BUILD_FOLDER SOURCE_FOLDER APP_ID
set -euo pipefail
out=$1/packaging
source=$2
id=$3
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: scripts/setup.sh --test installs it" >&2; exit 1; }
done
desktop-file-validate "$out/$id.desktop"
appstreamcli validate --no-net --pedantic "$out/$id.metainfo.xml"
images=$(sed -n 's|.*<image>.*/\([^/]*\)</image>.*|\1|p' "$out/$id.metainfo.xml")
[ -n "$images" ] || { echo "the metainfo names no screenshot" >&2; exit 1; }
for image in $images; do
    [ -f "$source/docs/screenshots/$image" ] ||
        { echo "the metainfo's screenshot $image is not in docs/screenshots/" >&2; exit 1; }
done

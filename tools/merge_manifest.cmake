# Joins the texture and sound parts written by the tools into assets/manifest.json.
# cmake -DTEXTURES=... -DSOUNDS=... -DOUT=... -P merge_manifest.cmake
file(READ ${TEXTURES} textures)
file(READ ${SOUNDS} sounds)
file(WRITE ${OUT} "{\n  \"generator\": \"tolvaro tools\",\n  \"pixelsPerUnit\": 24,\n${textures},\n${sounds}\n}\n")

#!/usr/bin/env bash
# Draws the program's images with ImageMagick. Icons are drawn at four times their size and scaled down.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# icon <file> <size WxH> <draw commands...>: a transparent canvas of 4x the size, drawn, then scaled.
icon() {
    local file="$1" size="$2"; shift 2
    local w="${size%x*}" h="${size#*x}"
    convert -size "$((w * 4))x$((h * 4))" xc:none "$@" -resize "${w}x${h}!" -strip "PNG32:$file"
}

ink='#2b3a55'; blue='#2f6fd0'; green='#2e9a44'; red='#d23a2f'; paper='#fbfbf7'; amber='#e8a31c'

icon quorbeline.png 32x32 \
    -fill "$blue" -stroke none -draw "roundrectangle 4,4 123,123 24,24" \
    -fill none -stroke white -strokewidth 12 -draw "circle 60,60 60,26" \
    -draw "line 76,76 104,104" \
    -fill white -stroke none -draw "circle 60,60 60,50"

icon new.png 32x32 \
    -fill "$paper" -stroke "$ink" -strokewidth 6 -draw "polygon 24,8 80,8 104,32 104,120 24,120" \
    -fill '#d9dde6' -draw "polygon 80,8 80,32 104,32"

icon "Open file.png" 32x32 \
    -fill "$amber" -stroke "$ink" -strokewidth 6 -draw "polygon 8,28 48,28 56,40 112,40 112,108 8,108" \
    -fill '#f6c65b' -draw "polygon 8,108 24,56 124,56 112,108"

icon Import.png 32x32 \
    -fill "$paper" -stroke "$ink" -strokewidth 6 -draw "polygon 48,8 96,8 120,32 120,120 48,120" \
    -fill "$green" -stroke none -draw "polygon 8,56 48,56 48,40 80,68 48,96 48,80 8,80"

zoom_lens=(-fill '#e7f0fb' -stroke "$ink" -strokewidth 10 -draw "circle 52,52 52,14"
           -stroke "$ink" -strokewidth 16 -draw "line 82,82 118,118")
icon zoomin.png 32x32 "${zoom_lens[@]}" -stroke "$blue" -strokewidth 10 -draw "line 34,52 70,52" -draw "line 52,34 52,70"
icon zoomout.png 32x32 "${zoom_lens[@]}" -stroke "$blue" -strokewidth 10 -draw "line 34,52 70,52"
icon zoom.png 32x32 "${zoom_lens[@]}" -fill none -stroke "$blue" -strokewidth 6 -draw "rectangle 36,40 68,64"

icon arrow_in.png 32x32 -fill "$blue" -stroke none \
    -draw "polygon 8,8 24,8 56,40 56,24 64,24 64,64 24,64 24,56 40,56 8,24" \
    -draw "polygon 120,8 120,24 88,56 104,56 104,64 64,64 64,24 72,24 72,40 104,8" \
    -draw "polygon 8,120 8,104 40,72 24,72 24,64 64,64 64,104 56,104 56,88 24,120" \
    -draw "polygon 120,120 104,120 72,88 72,104 64,104 64,64 104,64 104,72 88,72 120,104"

icon query.png 20x24 \
    -fill "$blue" -stroke none -draw "roundrectangle 2,2 77,93 14,14" \
    -fill none -stroke white -strokewidth 10 -draw "arc 22,14 58,50 180,40" \
    -draw "line 52,44 40,58" -draw "line 40,58 40,66" \
    -fill white -stroke none -draw "circle 40,80 40,74"

icon unselect.png 32x32 \
    -fill none -stroke "$ink" -strokewidth 6 -draw "stroke-dasharray 14 10 rectangle 10,10 118,118" \
    -stroke "$red" -strokewidth 12 -draw "line 38,38 90,90" -draw "line 90,38 38,90"

icon Selection.png 32x32 \
    -fill none -stroke "$ink" -strokewidth 6 -draw "stroke-dasharray 14 10 rectangle 10,10 100,100" \
    -fill white -stroke "$ink" -strokewidth 5 -draw "polygon 60,56 60,122 76,106 88,126 100,120 88,100 110,100"

hier_tree=(-fill "$paper" -stroke "$ink" -strokewidth 6 -draw "rectangle 8,12 56,44" -draw "rectangle 8,84 56,116"
           -fill none -draw "line 32,44 32,84")
icon hierdown.png 32x32 "${hier_tree[@]}" -fill "$green" -stroke none -draw "polygon 80,24 104,24 104,72 120,72 92,112 64,72 80,72"
icon hierup.png 32x32 "${hier_tree[@]}" -fill "$blue" -stroke none -draw "polygon 80,104 104,104 104,56 120,56 92,16 64,56 80,56"

icon table.png 32x32 \
    -fill "$paper" -stroke "$ink" -strokewidth 6 -draw "rectangle 8,16 120,112" \
    -fill '#9fc0ee' -stroke none -draw "rectangle 11,19 117,40" \
    -stroke "$ink" -strokewidth 4 -draw "line 8,40 120,40" -draw "line 8,64 120,64" -draw "line 8,88 120,88" \
    -draw "line 46,16 46,112" -draw "line 84,16 84,112"

icon Right.png 32x32 -fill "$blue" -stroke "$ink" -strokewidth 4 -draw "polygon 12,44 64,44 64,16 116,64 64,112 64,84 12,84"
icon Left.png 32x32 -fill "$blue" -stroke "$ink" -strokewidth 4 -draw "polygon 116,44 64,44 64,16 12,64 64,112 64,84 116,84"

handset=(-fill "$ink" -stroke none
         -draw "roundrectangle 14,22 46,48 10,10" -draw "roundrectangle 82,22 114,48 10,10"
         -fill none -stroke "$ink" -strokewidth 14 -draw "arc 24,10 104,70 200,340"
         -fill "$ink" -stroke none -draw "polygon 40,84 88,84 100,118 28,118"
         -fill '#cfd6e4' -draw "circle 64,100 64,92")
icon telefon_no.png 32x32 "${handset[@]}" -fill "$red" -draw "circle 100,100 100,76" \
    -stroke white -strokewidth 7 -draw "line 90,90 110,110" -draw "line 110,90 90,110"
icon telefon_yes.png 32x32 "${handset[@]}" -fill "$green" -draw "circle 100,100 100,76" \
    -fill none -stroke white -strokewidth 7 -draw "polyline 88,100 97,109 112,92"

icon send.png 32x32 \
    -fill "$blue" -stroke "$ink" -strokewidth 4 -draw "polygon 8,60 120,12 84,116 62,76" \
    -fill '#9fc0ee' -draw "polygon 62,76 120,12 70,100"

icon fileprint.png 24x24 \
    -fill "$paper" -stroke "$ink" -strokewidth 4 -draw "rectangle 24,6 72,36" \
    -fill '#c9cfdb' -draw "roundrectangle 6,32 90,70 8,8" \
    -fill "$paper" -draw "rectangle 24,56 72,90" \
    -stroke "$ink" -strokewidth 3 -draw "line 32,66 64,66" -draw "line 32,76 64,76" \
    -fill "$green" -stroke none -draw "circle 78,42 78,38"

icon filesave.png 24x24 \
    -fill "$blue" -stroke "$ink" -strokewidth 4 -draw "polygon 6,6 78,6 90,18 90,90 6,90" \
    -fill "$paper" -draw "rectangle 22,6 70,34" \
    -fill '#e7f0fb' -draw "rectangle 20,52 76,90" \
    -fill "$ink" -stroke none -draw "rectangle 56,12 64,28"

icon exportpdf.png 24x24 \
    -fill "$paper" -stroke "$ink" -strokewidth 4 -draw "polygon 14,4 64,4 84,24 84,92 14,92" \
    -fill "$red" -stroke none -draw "rectangle 4,46 74,76" \
    -fill white -font DejaVu-Sans-Bold -pointsize 26 -draw "text 10,71 'PDF'"

# The splash: a light sheet with a small drawn circuit; the program writes its two lines of text at the top.
convert -size 401x325 gradient:'#ffffff-#dfe8f6' \
    -fill none -stroke '#b8c7e0' -strokewidth 1 \
    -draw "path 'M 0,80 L 401,80 M 0,120 L 401,120 M 0,160 L 401,160 M 0,200 L 401,200 M 0,240 L 401,240 M 0,280 L 401,280'" \
    -draw "path 'M 40,60 L 40,325 M 90,60 L 90,325 M 140,60 L 140,325 M 190,60 L 190,325 M 240,60 L 240,325 M 290,60 L 290,325 M 340,60 L 340,325'" \
    -stroke "$green" -strokewidth 3 \
    -draw "path 'M 40,160 L 110,160 M 170,160 L 230,160 L 230,120 L 290,120 M 230,160 L 230,200 L 290,200'" \
    -draw "line 330,120 360,120" -draw "line 360,120 360,200" -draw "line 360,200 330,200" \
    -stroke "$ink" -strokewidth 3 -fill '#fbfbf7' \
    -draw "rectangle 110,150 170,170" -draw "rectangle 290,105 330,135" -draw "rectangle 290,185 330,215" \
    -fill "$green" -stroke none -draw "circle 230,160 230,155" \
    -fill "$blue" -stroke none -draw "rectangle 0,255 401,325" \
    -fill white -font DejaVu-Sans-Bold -pointsize 34 -gravity south -annotate +0+22 'Quorbeline' \
    -strip PNG32:splash.png

#!/usr/bin/env bash
# Keeps the layers apart: nothing under app/core may reach past Qt Core, and the chart layout
# under app/render (Qt Core and Gui, on top of the core) may not reach the screens.
#   scripts/check_layers.sh [BUILD_DIR]      (default: ./build, or $CORVELLE_BUILD_DIR)
# Two checks, each failing the run with the lines at fault:
#  - the build (BUILD_DIR's compile_commands.json): the core's objects are compiled against
#    Qt Core alone, with app/core as their only root in the source tree, so neither a header of
#    app/ui nor <QWidget>, <QColor> and the like can be found there;
#  - the sources, for what the compiler would still find: every #include in app/core names a
#    header under app/core from that root (never "../"), a header in Qt Core's folder (not
#    <QtGui/...>, <QtWidgets/...>, which Qt's top folder would resolve) or a system header.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${CORVELLE_BUILD_DIR:-$root/build}}"
core="$root/app/core"
commands="$build/compile_commands.json"
faults=0
fault() {
    echo "layers: $*" >&2
    faults=$((faults + 1))
}

[ -f "$commands" ] || {
    echo "layers: no $commands (configure a build first)" >&2
    exit 1
}
build="$(cd "$build" && pwd)"

# The compile lines of the core's own objects, one per line.
core_lines="$(grep -o '"command": *"[^"]*\(\\"[^"]*\)*"' "$commands" | grep 'corvelle_core\.dir' || true)"
[ -n "$core_lines" ] || fault "no object of corvelle_core in $commands"

# Qt Core's header folder, as the core is compiled against it (a framework's Headers on macOS).
qtcore_headers=""
for flag in $(grep -o -- '-\(I\|isystem\|F\|iframework\) *[^ "]*' <<<"$core_lines" |
    sed -E 's/^-(I|isystem|F|iframework) *//' | sort -u); do
    if [ -z "$qtcore_headers" ] && [ "${flag##*/}" = QtCore ] && [ -d "$flag" ]; then
        qtcore_headers="$flag"
    elif [ -z "$qtcore_headers" ] && [ -d "$flag/QtCore.framework/Headers" ]; then
        qtcore_headers="$flag/QtCore.framework/Headers"
    fi
done
[ -n "$qtcore_headers" ] || fault "Qt Core's headers are not among the core's include folders"

# The build: no other Qt module, and app/core as the only include root in the source tree.
while IFS= read -r line; do
    object="$(grep -o -- '-o [^ ]*' <<<"$line" | head -n 1)"
    if grep -q 'QtGui\|QtWidgets\|QtNetwork\|QT_GUI_LIB\|QT_WIDGETS_LIB' <<<"$line"; then
        fault "${object#-o } is compiled with a Qt module other than Core"
    fi
    for dir in $(grep -o -- '-\(I\|isystem\|iquote\) *[^ "]*' <<<"$line" | sed -E 's/^-(I|isystem|iquote) *//'); do
        case "$dir" in
        "$core" | "$build"/* | */corvelle_core_autogen/include) ;;
        "$root" | "$root"/*) fault "${object#-o } can see $dir; the core's only root is app/core" ;;
        esac
    done
done <<<"$core_lines"

# The sources, for what the compiler would still find: check_sources DIR ROOTS MODULES faults
# every #include under DIR that names neither a header under one of the ROOTS (folders, from
# their top, never "../"), a header of one of the Qt MODULES nor a system header.
check_sources() {
    local dir="$1" roots="$2" modules="$3"
    local hit file rest line text where header module found root
    while IFS= read -r hit; do
        file="${hit%%:*}"
        rest="${hit#*:}"
        line="${rest%%:*}"
        text="${rest#*:}"
        where="${file#"$root_dir"/}:$line"
        if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
            header="${BASH_REMATCH[1]}"
            if [[ "$header" == *..* ]]; then
                fault "$where includes \"$header\": a path out of its folder"
            elif [[ "$header" != *.moc && "$header" != moc_* ]]; then
                found=""
                for root in $roots; do [ -f "$root/$header" ] && found=1; done
                [ -n "$found" ] ||
                    fault "$where includes \"$header\", which is not a header under ${roots//$root_dir\//}"
            fi
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(Qt[A-Za-z]*)/ ]]; then
            module="${BASH_REMATCH[1]}"
            [[ " $modules " == *" $module "* ]] || fault "$where includes a $module header"
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z0-9_]*)\> ]]; then
            header="${BASH_REMATCH[1]}"
            found=""
            for module in $modules; do
                [ -e "$qt_headers/$module/$header" ] && found=1
            done
            [ -z "$qtcore_headers" ] || [ -n "$found" ] ||
                fault "$where includes <$header>, which is not a header of $modules"
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<[^\>]*\.\. ]]; then
            fault "$where includes a path out of its folder"
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "$dir")
}
root_dir="$root"
qt_headers="${qtcore_headers%/*}"
check_sources "$core" "$core" "QtCore"

# The render layer: compiled without Qt Widgets, its includes from its own root, the core's or
# Qt Core and Gui.
render="$root/app/render"
render_lines="$(grep -o '"command": *"[^"]*\(\\"[^"]*\)*"' "$commands" | grep 'corvelle_render\.dir' || true)"
[ -n "$render_lines" ] || fault "no object of corvelle_render in $commands"
while IFS= read -r line; do
    [ -n "$line" ] || continue
    object="$(grep -o -- '-o [^ ]*' <<<"$line" | head -n 1)"
    if grep -q 'QtWidgets\|QtNetwork\|QT_WIDGETS_LIB' <<<"$line"; then
        fault "${object#-o } is compiled with Qt Widgets or Network"
    fi
done <<<"$render_lines"
check_sources "$render" "$render $core" "QtCore QtGui"

if [ "$faults" -gt 0 ]; then
    echo "layers: $faults fault(s): app/core is Qt Core only, app/render Qt Gui at most, and neither can name a header of the screens" >&2
    exit 1
fi
echo "layers: app/core reaches nothing past itself and Qt Core; app/render nothing past the core and Qt Gui"

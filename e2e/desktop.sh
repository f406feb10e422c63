# A virtual desktop for the end-to-end scripts: Xvfb, the openbox window manager and the trayer
# tray host, torn down on exit. Source it; it sets DISPLAY and the helpers below. With
# DESKTOP_TRAY=none there is no embedding tray (for scripts that bring a D-Bus tray).

for n in $(seq 150 199); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=$n; break; }
done
Xvfb ":$display" -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 &
desktop_pids=$!
export DISPLAY=:$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
desktop_pids="$desktop_pids $!"
if [ "${DESKTOP_TRAY:-trayer}" = trayer ]; then
    trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
    desktop_pids="$desktop_pids $!"
fi
sleep 1

stop_desktop() {
    # shellcheck disable=SC2086
    kill $desktop_pids 2>/dev/null
    wait 2>/dev/null
}
trap stop_desktop EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to $2 seconds (default 10) for a visible window whose name matches $1 and prints
# its id.
wait_window() {
    local name=$1 seconds=${2:-10} id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# A store file with the program key holding the given value lines.
write_store() {
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    {
        printf 'Windows Registry Editor Version 5.00\n\n'
        printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n'
        printf '%s\n' "$@"
    } >"$file"
}

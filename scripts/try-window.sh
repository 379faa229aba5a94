# Sourced by scripts/run and scripts/build-windows: opens the program on an X display of its own
# (Xvfb), looks up a horse and enters a mating as a user would, and saves screenshots.
#   quorvane_try_window SHOTS DATA PROGRAM [ARG...]
# SHOTS is the folder for the pictures, DATA the data folder the program reads (its sire list and
# chef-de-race table choose the mating), PROGRAM the command that starts the program, run in the
# current folder. Prints the pictures' paths.
quorvane_try_window() {
    local SHOTS="$1" DATA="$2"
    shift 2
    mkdir -p "$SHOTS"
    # A subshell, so that its trap ends the program and the display whatever happens.
    (
        # Xvfb picks a free display number itself and writes it to the file given by -displayfd, so a
        # display that another X server holds is never taken.
        XVFB_INFO="$(mktemp -d)"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$XVFB_INFO/display" \
            2>"$XVFB_INFO/log" &
        XVFB=$!
        APP=""
        cleanup() {
            [ -n "$APP" ] && kill "$APP" 2>/dev/null || true
            kill "$XVFB" 2>/dev/null || true
            rm -rf "$XVFB_INFO"
        }
        trap cleanup EXIT
        for _ in $(seq 100); do
            [ -s "$XVFB_INFO/display" ] && break
            kill -0 "$XVFB" 2>/dev/null || break
            sleep 0.1
        done
        NUMBER="$(head -n 1 "$XVFB_INFO/display" 2>/dev/null || true)"
        if [ -z "$NUMBER" ]; then
            echo "Xvfb did not start, so there is no display for the program:" >&2
            cat "$XVFB_INFO/log" >&2
            exit 1
        fi
        export DISPLAY=":$NUMBER"
        STARTED=""
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && STARTED=1 && break; sleep 0.1; done
        [ -n "$STARTED" ] || { echo "Xvfb on $DISPLAY does not answer." >&2; exit 1; }

        "$@" &
        APP=$!
        WIN=""
        for _ in $(seq 600); do
            WIN="$(xdotool search --onlyvisible --name '^QUORVANE v' 2>/dev/null | head -1 || true)"
            [ -n "$WIN" ] && break
            kill -0 "$APP" 2>/dev/null || { echo "The program ended before its window opened." >&2; exit 1; }
            sleep 0.1
        done
        [ -n "$WIN" ] || { echo "The main window did not open." >&2; exit 1; }
        sleep 1
        # The pictures are taken of the screen's top left corner, where a window manager would put
        # the window (Wine without one puts it in the middle).
        xdotool windowmove --sync "$WIN" 0 0 2>/dev/null || true
        /usr/bin/import -window root -crop 520x500+0+0 "$SHOTS/main-window.png"

        # Look up a horse by its ID, as a user would: type the digits, press Enter.
        xdotool windowfocus --sync "$WIN"
        xdotool type --delay 50 "4242"
        xdotool key Return
        sleep 1
        /usr/bin/import -window root -crop 520x500+0+0 "$SHOTS/lookup.png"

        # A mating of three stallions of the sire list that are chefs-de-race and sons of chefs-de-race,
        # typed in lower case: the boxes upper-case them.
        mapfile -t STALLIONS < <(awk -F, 'NR == FNR { gsub(/"|\r/, ""); chef[$1] = 1; next }
            { gsub(/"|\r/, "") } ($1 in chef) && ($2 in chef) { print $1 }' \
            "$DATA/ChefTable" "$DATA/QV_SireList" | sed -n '1p;4p;9p')
        [ ${#STALLIONS[@]} -ge 3 ] || mapfile -t STALLIONS < <(cut -d, -f1 "$DATA/QV_SireList" | tr -d '"\r' | head -3)
        xdotool windowfocus --sync "$WIN"
        xdotool key Tab Tab space
        SUB=""
        for _ in $(seq 50); do
            SUB="$(xdotool search --onlyvisible --name '^Enter Lineage$' 2>/dev/null | head -1 || true)"
            [ -n "$SUB" ] && break
            sleep 0.1
        done
        if [ -n "$SUB" ] && [ ${#STALLIONS[@]} -ge 3 ]; then
            xdotool windowfocus --sync "$SUB" 2>/dev/null || true
            for i in 0 1 2; do
                xdotool type --delay 30 "$(echo "${STALLIONS[$i]}" | tr 'A-Z' 'a-z')"
                [ "$i" -lt 2 ] && xdotool key Tab
            done
            xdotool key Return
            sleep 1
            # Move the entry window beside the main window so that the figures show.
            xdotool windowmove "$SUB" 510 330
            sleep 0.5
        fi
        /usr/bin/import -window root -crop 820x620+0+0 "$SHOTS/mating.png"
        echo "Screenshots:"
        echo "  $SHOTS/main-window.png"
        echo "  $SHOTS/lookup.png"
        echo "  $SHOTS/mating.png"
    )
}

# Reads CHANGELOG.md (headings "## VERSION (YYYY-MM-DD)", one "- " item per change, items
# continued on indented lines) and prints, by -v format=...:
#   version   the newest version
#   epoch     the newest release date as seconds since 1970 (for reproducible dates)
#   metainfo  the AppStream <release> elements
#   debian    a Debian changelog (-v maintainer="Name <address>")
# A heading it cannot read ends the run with status 1 and a message naming the line.

function fail(message) {
    print "CHANGELOG.md:" NR ": " message > "/dev/stderr"
    failed = 1
    exit 1
}

# Days since 1970-01-01 of a proleptic Gregorian date.
function daysFromCivil(y, m, d,    era, yoe, doy, doe) {
    if (m <= 2) y -= 1
    era = int((y >= 0 ? y : y - 399) / 400)
    yoe = y - era * 400
    doy = int((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1
    doe = yoe * 365 + int(yoe / 4) - int(yoe / 100) + doy
    return era * 146097 + doe - 719468
}

function xmlText(s,    out, n, i, parts) {
    gsub(/&/, "\\&amp;", s)
    gsub(/</, "\\&lt;", s)
    gsub(/>/, "\\&gt;", s)
    # `text` is code
    n = split(s, parts, "`")
    out = parts[1]
    for (i = 2; i <= n; i++) out = out (i % 2 == 0 ? "<code>" : "</code>") parts[i]
    return out
}

# Prints s as a Debian changelog item wrapped at 78 columns.
function debianItem(s,    n, i, words, line) {
    n = split(s, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
        if (length(line) + 1 + length(words[i]) > 78 && line != "  *" && line != "   ") {
            print line
            line = "   "
        }
        line = line " " words[i]
    }
    print line
}

/^## / {
    if (NF != 3 || $3 !~ /^\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/ || $2 !~ /^[0-9][0-9.]*$/)
        fail("a version heading is \"## VERSION (YYYY-MM-DD)\": " $0)
    releases++
    version[releases] = $2
    date[releases] = substr($3, 2, 10)
    items[releases] = 0
    inItem = 0
    next
}

releases && /^- / {
    items[releases]++
    item[releases, items[releases]] = substr($0, 3)
    inItem = 1
    next
}

releases && inItem && /^  +[^ ]/ {
    sub(/^ +/, "")
    item[releases, items[releases]] = item[releases, items[releases]] " " $0
    next
}

{ inItem = 0 }

END {
    if (failed) exit 1
    if (!releases) fail("no version heading \"## VERSION (YYYY-MM-DD)\"")
    if (format == "version") {
        print version[1]
    } else if (format == "epoch") {
        split(date[1], ymd, "-")
        print daysFromCivil(ymd[1] + 0, ymd[2] + 0, ymd[3] + 0) * 86400
    } else if (format == "metainfo") {
        for (r = 1; r <= releases; r++) {
            print "    <release version=\"" version[r] "\" date=\"" date[r] "\">"
            print "      <description>"
            print "        <ul>"
            for (i = 1; i <= items[r]; i++) print "          <li>" xmlText(item[r, i]) "</li>"
            print "        </ul>"
            print "      </description>"
            print "    </release>"
        }
    } else if (format == "debian") {
        split("Thu Fri Sat Sun Mon Tue Wed", weekday, " ")
        split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", month, " ")
        for (r = 1; r <= releases; r++) {
            if (r > 1) print ""
            print "quorvane (" version[r] ") unstable; urgency=medium"
            print ""
            for (i = 1; i <= items[r]; i++) debianItem(item[r, i])
            print ""
            split(date[r], ymd, "-")
            days = daysFromCivil(ymd[1] + 0, ymd[2] + 0, ymd[3] + 0)
            printf " -- %s  %s, %02d %s %s 00:00:00 +0000\n", maintainer,
                weekday[days % 7 + 1], ymd[3], month[ymd[2] + 0], ymd[1]
        }
    } else {
        fail("unknown format \"" format "\"")
    }
}

# Writes the manual page's MODES and EXAMPLES sections (help2man include format) from the
# program's own help: the modes that `quorvane --help` lists, each with what `quorvane MODE
# --help` says of its arguments, options and example. Run as: awk -v exe=PROGRAM -f man_modes.awk

# Text made safe for roff: backslashes and minus signs escaped, no control character at the start.
function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    sub(/^[.']/, "\\\\\\&&", text)
    return text
}

# Writes one entry of an Arguments or Options list: ".TP", the name in bold (its value in
# italics), the description.
function entry(name, description, value) {
    if (name == "") return
    if (name == "--data DIR" || name == "-h, --help") return
    print ".TP"
    if (match(name, / [A-Z][^ ]*$/)) {
        value = substr(name, RSTART + 1)
        name = substr(name, 1, RSTART - 1)
        print "\\fB" roff(name) "\\fR \\fI" roff(value) "\\fR"
    } else if (name ~ /^[A-Z]/) {
        print "\\fI" roff(name) "\\fR"
    } else {
        print "\\fB" roff(name) "\\fR"
    }
    print roff(description)
}

BEGIN {
    command = "\"" exe "\" --help"
    inModes = 0
    count = 0
    while ((command | getline line) > 0) {
        if (line == "Modes:") { inModes = 1; continue }
        if (inModes && line == "") break
        if (inModes && line ~ /^  [a-z]/) {
            split(substr(line, 3), words, " ")
            modes[++count] = words[1]
        }
    }
    if (close(command) != 0 || count == 0) {
        print "man_modes.awk: " command " lists no modes" > "/dev/stderr"
        exit 1
    }
    print "[MODES]"
    print "Each mode has its own help:"
    print ".B quorvane"
    print ".I MODE"
    print ".BR \\-\\-help ."
    print "Every mode also takes"
    print ".BI \\-\\-data \" DIR\""
    print "and"
    print ".BR \\-\\-help ."
    examples = ""
    for (m = 1; m <= count; ++m) {
        command = "\"" exe "\" " modes[m] " --help"
        section = "usage"
        name = ""
        description = ""
        while ((command | getline line) > 0) {
            if (section == "usage") {
                sub(/^Usage: quorvane (\[--data DIR\] )?/, "", line)
                print ".SS \"" roff(line) "\""
                section = "description"
            } else if (line == "Arguments:" || line == "Options:" || line == "Example:") {
                entry(name, description)
                name = ""
                description = ""
                section = line
            } else if (line == "") {
                entry(name, description)
                name = ""
                description = ""
                if (section == "description") print ".PP"
            } else if (section == "description") {
                print roff(line)
            } else if (section == "Example:") {
                sub(/^ +/, "", line)
                print ".PP"
                print "Example:"
                print ".RS"
                print ".nf"
                print roff(line)
                print ".fi"
                print ".RE"
                examples = examples ".TP\n.B " modes[m] "\n.nf\n" roff(line) "\n.fi\n"
            } else if (line ~ /^    /) {
                sub(/^ +/, "", line)
                description = description " " line
            } else {
                entry(name, description)
                line = substr(line, 3)
                split_at = index(line, "  ")
                name = substr(line, 1, split_at - 1)
                description = substr(line, split_at)
                sub(/^ +/, "", description)
            }
        }
        entry(name, description)
        if (close(command) != 0) {
            print "man_modes.awk: " command " failed" > "/dev/stderr"
            exit 1
        }
    }
    print ""
    print "[EXAMPLES]"
    print "One example of each mode:"
    printf "%s", examples
}

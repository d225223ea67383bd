# The same split as Tesslin with its default settings, as one would write it in awk:
#   awk -v base=DIR/PART -v ext=.NC -f split.awk DIR/PART.NC
# Start line: optional blanks/tabs, then O and the number; M98 or M30 anywhere ends a program.
BEGIN { rem = base "_etc" ext; printf "" > rem; prog = "" }
{
    sub(/\r$/, "")
    if ($0 ~ /^[ \t]*O/) {
        if (prog != "") { printf "%%\r\r\n" > prog; close(prog) }
        s = $0; sub(/^[ \t]*O/, "", s); n = int(s + 0)
        prog = sprintf("%s_O%04d%s", base, n, ext)
        printf "%%\r\r\n" > prog
        printf "( INSERT PROGRAM NUMBER = %04d )\r\n", n > rem
    }
    if (prog != "") {
        printf "%s\r\n", $0 > prog
        if (index($0, "M98") || index($0, "M30")) { printf "%%\r\r\n" > prog; close(prog); prog = "" }
    } else if ($0 != "") {
        printf "%s\r\n", $0 > rem
    }
}

# Turns a program's --help text into man page markup. The help texts share one shape: a
# "Usage:" line (and aligned alternatives), paragraphs, headings ending in ':' and items
# "  NAME VALUE  what it does" whose wrapped lines are indented further.
#   awk -f help_to_man.awk [-v heading=.SS] < help.txt
function escaped(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/) text = "\\&" text
    return text
}
function closeUsage() { if (inUsage) print ".fi"; inUsage = 0 }
BEGIN { if (heading == "") heading = ".SS" }
/^Usage: / {
    closeUsage()
    print ".PP"; print ".nf"
    sub(/^Usage: /, "")
    print ".B " escaped($0)
    inUsage = 1; inItem = 0
    next
}
inUsage && /^       [^ ]/ { sub(/^ +/, ""); print ".B " escaped($0); next }
/^[ \t]*$/ { closeUsage(); inItem = 0; paragraph = 1; next }
/^[^ ].*:$/ { closeUsage(); print heading " " escaped($0); inItem = 0; paragraph = 0; next }
/^  [^ ]/ {
    closeUsage()
    line = substr($0, 3)
    split_at = match(line, /  +/)
    if (split_at) { left = substr(line, 1, split_at - 1); right = substr(line, split_at + RLENGTH) }
    else { left = line; right = "" }
    print ".TP"; print ".B " escaped(left)
    if (right != "") print escaped(right)
    inItem = 1; paragraph = 0
    next
}
inItem && /^   +[^ ]/ { sub(/^ +/, ""); print escaped($0); next }
{
    closeUsage()
    if (paragraph || inItem) print ".PP"
    paragraph = 0; inItem = 0
    sub(/^ +/, "")
    print escaped($0)
}
END { closeUsage() }

# Turns a program's --help text, or one part of it, into man page markup. The help texts share
# one shape: a "Usage:" line (and aligned alternatives), paragraphs, headings ending in ':',
# items "  NAME VALUE  what it does" whose wrapped lines are indented further, and perhaps an
# "Exit status:" paragraph.
#   awk -f help_to_man.awk [-v part=all|synopsis|description|options|exit] [-v heading=.SS] < help.txt
# synopsis: the usage lines; description: the paragraphs; options: the headings and items;
# exit: the exit status paragraph without its label; all: everything in order.
function escaped(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/) text = "\\&" text
    return text
}
function wanted(kind) { return part == "all" || part == kind }
function closeUsage() { if (inUsage && wanted("synopsis")) print ".fi"; inUsage = 0 }
BEGIN { if (heading == "") heading = ".SS"; if (part == "") part = "all" }
/^Usage: / {
    closeUsage()
    if (wanted("synopsis")) { print ".PP"; print ".nf" }
    sub(/^Usage: /, "")
    if (wanted("synopsis")) print ".B " escaped($0)
    inUsage = 1; inItem = 0; inExit = 0
    next
}
inUsage && /^       [^ ]/ { sub(/^ +/, ""); if (wanted("synopsis")) print ".B " escaped($0); next }
/^[ \t]*$/ { closeUsage(); inItem = 0; inExit = 0; paragraph = 1; next }
/^Exit status: / {
    closeUsage()
    if (part == "all") { print ".PP"; print escaped($0) }
    else if (part == "exit") { sub(/^Exit status: /, ""); print escaped($0) }
    inExit = 1; inItem = 0; paragraph = 0
    next
}
inExit { if (wanted("exit")) { sub(/^ +/, ""); print escaped($0) } next }
/^[^ ].*:$/ { closeUsage(); if (wanted("options")) print heading " " escaped($0); inItem = 0; paragraph = 0; next }
/^  [^ ]/ {
    closeUsage()
    line = substr($0, 3)
    split_at = match(line, /  +/)
    if (split_at) { left = substr(line, 1, split_at - 1); right = substr(line, split_at + RLENGTH) }
    else { left = line; right = "" }
    if (wanted("options")) {
        print ".TP"; print ".B " escaped(left)
        if (right != "") print escaped(right)
    }
    inItem = 1; paragraph = 0
    next
}
inItem && /^   +[^ ]/ { sub(/^ +/, ""); if (wanted("options")) print escaped($0); next }
{
    closeUsage()
    if (wanted("description")) {
        if (paragraph || inItem) print ".PP"
        sub(/^ +/, "")
        print escaped($0)
    }
    paragraph = 0; inItem = 0
}
END { closeUsage() }

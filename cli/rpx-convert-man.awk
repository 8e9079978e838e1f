# Finishes the man page help2man made from --help:
# - no hyphenation: the groff of a man page breaks German words by English
#   patterns ("Gebi-etsschemas", "[--skip-ex-isting]");
# - in an option's entry, the text of each group of commands ("list, users:
#   ...", "check: ...") starts a line of its own instead of running on.
/^\.TH / { print; print ".nh"; next }
/^\.SH / { options = ($0 == ".SH OPTIONEN") }
options && text && /^[a-z][a-z\\-]*(, [a-z][a-z\\-]*)*: / { print ".br" }
{ print; text = ($0 !~ /^\./ && $0 !~ /^\\fB/) }

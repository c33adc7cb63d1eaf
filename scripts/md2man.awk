# Turns a guide of docs/ into a manual page (roff with the man macros).
#   awk -v name=NAME -v section=N -v version=V -v volume=TEXT -v summary=TEXT \
#       -f md2man.awk GUIDE.md > NAME.N
# It knows the plain Markdown that the guides are written in, nothing more:
#   # title                dropped: the page's NAME line is "name - summary"
#   text before any ##     the DESCRIPTION section
#   ## heading             a section, upper case
#   ### heading            a subsection
#   paragraph lines        a paragraph (blank lines end it)
#   - item                 a list item; one that begins with `name` or **name**
#                          gets that name as its tag; lines indented by two
#                          blanks continue it
#   1. item                a numbered item
#   ``` ... ```            a literal block
#   `code`, **bold**       bold (in code a hyphen stays a minus sign)
# The page must come out plain ASCII; the caller checks that.

function plain(s) {
  gsub(/\\/, "\\\\e", s)
  return s
}

function literal(s) {
  s = plain(s)
  gsub(/-/, "\\\\-", s)
  return s
}

# Inline marks of one line of text.
function inline(s,    out, p, q, rest, e) {
  out = ""
  while (1) {
    p = index(s, "`")
    q = index(s, "**")
    if (p == 0 && q == 0) break
    if (p > 0 && (q == 0 || p < q)) {
      rest = substr(s, p + 1)
      e = index(rest, "`")
      if (e == 0) break
      out = out plain(substr(s, 1, p - 1)) "\\fB" literal(substr(rest, 1, e - 1)) "\\fR"
      s = substr(rest, e + 1)
    } else {
      rest = substr(s, q + 2)
      e = index(rest, "**")
      if (e == 0) break
      out = out plain(substr(s, 1, q - 1)) "\\fB" plain(substr(rest, 1, e - 1)) "\\fR"
      s = substr(rest, e + 2)
    }
  }
  return out plain(s)
}

# One line of roff text: a leading dot or quote would make it a request.
function emit(s) {
  sub(/^[ \t]+/, "", s)
  if (s ~ /^[.']/) s = "\\&" s
  print s
}

# The heading text without its marks.
function heading(s) {
  gsub(/`|\*\*/, "", s)
  gsub(/"/, "", s)
  return s
}

BEGIN {
  upper_name = toupper(name)
  printf ".TH %s %s \"\" \"Dorvexrun %s\" \"%s\"\n", upper_name, section, version, volume
  print ".nh"
  print ".SH NAME"
  print literal(name) " \\- " plain(summary)
  in_code = 0
  open = 0       # 0 nothing, 1 paragraph, 2 list item
  sections = 0
}

in_code {
  if ($0 ~ /^```/) {
    print ".fi"
    print ".RE"
    in_code = 0
    open = 0
    next
  }
  line = literal($0)
  if (line ~ /^[.']/) line = "\\&" line
  print line
  next
}

/^```/ {
  print ".PP"
  print ".RS 4"
  print ".nf"
  in_code = 1
  next
}

# Marks must open and close on the same line.
{
  line = $0
  ticks = gsub(/`/, "", line)
  stars = gsub(/\*\*/, "", line)
  if (ticks % 2 || stars % 2) {
    printf "md2man: line %d: a ` or ** mark without its partner on the line\n", NR > "/dev/stderr"
    exit 1
  }
}

/^# / { next }

/^## / {
  print ".SH \"" toupper(heading(substr($0, 4))) "\""
  sections++
  open = 0
  next
}

/^### / {
  print ".SS \"" heading(substr($0, 5)) "\""
  open = 0
  next
}

/^[ \t]*$/ {
  if (open == 1) open = 0
  if (open == 2) open = 3   # a blank line after an item: the list may go on
  next
}

/^- / {
  text = substr($0, 3)
  tag = ""
  if (match(text, /^`[^`]+`/)) {
    tag = literal(substr(text, 2, RLENGTH - 2))
    text = substr(text, RLENGTH + 1)
  } else if (match(text, /^\*\*[^*]+\*\*/)) {
    tag = plain(substr(text, 3, RLENGTH - 4))
    text = substr(text, RLENGTH + 1)
  }
  if (sections == 0 && !described) { print ".SH DESCRIPTION"; described = 1 }
  if (tag != "") {
    print ".TP 11"
    print "\\fB" tag "\\fR"
    sub(/^[ :,]+/, "", text)
  } else {
    print ".IP \\(bu 2"
  }
  if (text != "") emit(inline(text))
  open = 2
  next
}

/^[0-9]+\. / {
  n = $0
  sub(/\..*/, "", n)
  if (sections == 0 && !described) { print ".SH DESCRIPTION"; described = 1 }
  print ".IP " n ". 4"
  text = $0
  sub(/^[0-9]+\. /, "", text)
  emit(inline(text))
  open = 2
  next
}

/^  / && open == 2 {
  emit(inline($0))
  next
}

# A further paragraph of the same item.
/^  / && open == 3 {
  print ".IP"
  emit(inline($0))
  open = 2
  next
}

{
  if (sections == 0 && !described) { print ".SH DESCRIPTION"; described = 1 }
  if (open != 1) {
    print ".PP"
    open = 1
  }
  emit(inline($0))
}

#!/bin/bash
# The built manual, laid out by mandoc and by groff as man does: the header
# is the page's name and the games volume, with no BSD in it, and the footer
# names brimmel and its version beside the date.
# Usage: manual_header_footer.sh path/to/brimmel.6 VERSION
set -u
manual=$1
version=$2
failures=0
check() {
  local tool=$1 text=$2 header footer
  header=$(head -n 1 <<<"$text" | tr -s ' ')
  footer=$(grep -v '^ *$' <<<"$text" | tail -n 1 | tr -s ' ')
  if [[ $header != "BRIMMEL(6) Games Manual BRIMMEL(6)" ]]; then
    echo "FAIL: $tool's header is '$header'"
    failures=$((failures + 1))
  fi
  if [[ ! $footer =~ ^brimmel\ $version\ [A-Z][a-z]+\ [0-9]+,\ [0-9]{4}\ brimmel\ $version$ ]]; then
    echo "FAIL: $tool's footer is '$footer'"
    failures=$((failures + 1))
  fi
}
check mandoc "$(mandoc -T ascii "$manual")"
check groff "$(groff -mdoc -T ascii -P -cbou "$manual" 2>&1)"
[[ $failures == 0 ]]

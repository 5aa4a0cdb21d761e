# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md as a Debian changelog: each section headed
# "## VERSION (YYYY-MM-DD)" (or with a time of day) an entry, each paragraph
# of it an item.
#
# usage: awk -v package=NAME -v maintainer='NAME <ADDRESS>' -v dates='DATE|DATE...' \
#            -f debian-changelog.awk CHANGELOG.md
# with the date of each entry, as a Debian changelog gives it, in their order.

BEGIN { split(dates, date_of, "|") }

function end_entry() {
	if (date != "")
		printf "\n -- %s  %s\n", maintainer, date
}

/^## / {
	end_entry()
	if (entries++)
		print ""
	date = date_of[entries]
	printf "%s (%s) unstable; urgency=medium\n\n", package, $2
	in_item = 0
	next
}
date == "" { next }
/^$/ {
	in_item = 0
	next
}
{
	print (in_item ? "    " : "  * ") $0
	in_item = 1
}
END { end_entry() }

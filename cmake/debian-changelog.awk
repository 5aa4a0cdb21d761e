# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md as a Debian changelog: each section headed
# "## VERSION (YYYY-MM-DD)" an entry, each paragraph of it an item.
#
# usage: awk -v package=NAME -v maintainer='NAME <ADDRESS>' -f debian-changelog.awk CHANGELOG.md

# Zeller's congruence: 0 is Saturday.
function weekday(y, m, d) {
	if (m < 3) {
		m += 12
		y--
	}
	return (d + int(13 * (m + 1) / 5) + y % 100 + int(y % 100 / 4) + int(y / 400) + 5 * int(y / 100)) % 7
}

function end_entry() {
	if (date != "")
		printf "\n -- %s  %s\n", maintainer, date
}

/^## / {
	end_entry()
	if (entries++)
		print ""
	split($3, ymd, /[()-]/) # "(2026-12-21)": "", "2026", "12", "21", ""
	y = ymd[2] + 0
	m = ymd[3] + 0
	d = ymd[4] + 0
	date = sprintf("%s, %02d %s %d 00:00:00 +0000",
	    substr("SatSunMonTueWedThuFri", 3 * weekday(y, m, d) + 1, 3), d,
	    substr("JanFebMarAprMayJunJulAugSepOctNovDec", 3 * m - 2, 3), y)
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

// SPDX-License-Identifier: MIT
// The page's limits, each defined here alone: assemble.js writes them into
// page.html's words, and tests/limits-test.js holds the README's and the
// manual's figures to them.

export const scrollbackLines = 20000; // the terminal's scrollback
export const savedLines = 1000000; // the session that Save session and Copy session give
export const listedReports = 4000; // the earlier reports listed for a screen reader
export const longestLine = 1000; // the longest line whose error the panel works out
export const widestExponent = 400; // and the widest exponent, either way

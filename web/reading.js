// SPDX-License-Identifier: MIT
// The program's reading of a line, followed here for the panel: which
// text it took as numbers, and the text it could not read, for which it
// stores 0 and drops the rest of the line. Its words are the text between
// white space; a plain decimal number it takes itself, any other text as
// the C library's scanf("%f") takes it, musl's in this page, which takes
// nothing where an exponent has no digits or an infinity's or a NaN's
// letters stop short.

// The length of the number that s begins with, or 0 where it begins with
// none.
function numberLength(s) {
  var sign = /^[+-]?/.exec(s)[0].length, t = s.slice(sign), m, exponent;
  if ((m = /^0x([0-9a-f]*(?:\.[0-9a-f]*)?)/i.exec(t))) {
    if (!/[0-9a-f]/i.test(m[1]))
      return 0;
    exponent = /^p[+-]?\d*/i.exec(t.slice(m[0].length));
  } else if ((m = /^(?:\d+\.?\d*|\.\d+)/.exec(t))) {
    exponent = /^e[+-]?\d*/i.exec(t.slice(m[0].length));
  } else if ((m = /^inf/i.exec(t))) {
    if (/^infinity/i.test(t))
      return sign + 8;
    return /^infi/i.test(t) ? 0 : sign + 3;
  } else if ((m = /^nan/i.exec(t))) {
    if (t[3] !== '(')
      return sign + 3;
    var parenthesis = /^nan\([0-9a-z_]*\)/i.exec(t);
    return parenthesis ? sign + parenthesis[0].length : 0;
  } else {
    return 0;
  }
  if (exponent && !/\d/.test(exponent[0]))
    return 0;
  return sign + m[0].length + (exponent ? exponent[0].length : 0);
}

// The text of LINE that the program could not read as a number, from
// where its read began to the end of that word, and the numbers read of
// that word before it ('' where none): [read, unread]; null where it read
// every word as numbers.
export function unreadPart(line) {
  var words = /[^ \t-\r]+/g, word;
  while ((word = words.exec(String(line)))) {
    for (var text = word[0], length; text; text = text.slice(length)) {
      length = numberLength(text);
      if (!length)
        return [word[0].slice(0, word[0].length - text.length), text];
    }
  }
  return null;
}

// The longest line, and the widest exponent, whose error the panel works
// out exactly.
export var longestLine = 1000, widestExponent = 400;

// Why the panel shows no error for LINE, whose report holds BITS: in a few
// words, for its row.
export function whyNoError(line, bits) {
  line = String(line).replace(/\r?\n$/, '');
  if (bits === 0 && unreadPart(line) !== null)
    return 'none: nothing was read';
  if ((bits & 0x7f800000) === 0x7f800000)
    return /inf|nan/i.test(line) ? 'none: an infinity or a NaN was typed' :
      'none: beyond the largest finite value, infinity is stored';
  if (line.length > longestLine)
    return 'not worked out for more than 1,000 characters';
  if (/0x/i.test(line))
    return 'not worked out for hexadecimal text';
  var exponent = /e[+-]?(\d+)/i.exec(line);
  if (exponent && Number(exponent[1]) > widestExponent)
    return 'not worked out for an exponent beyond \u00b1400';
  return 'not worked out: the line holds more than one number';
}

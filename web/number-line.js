// SPDX-License-Identifier: MIT
// The number line of a typed number: the two floats around it, the
// midpoint, the number to scale between them and the one stored, drawn
// and said in a sentence; or a note where it is stored exactly.
import { placement, exactValue } from './exact.js';
import { element } from './element.js';

const minus = '\u2212';

// The place from / gap along the line, in per cent: to a tenth, or as
// finely as it takes not to say halfway or an end where the number is not
// there; nearer than a ten-thousandth, in words. Only a tie is 50%.
function percent(from, gap, why) {
  if (why === 'halfway')
    return '50%';
  let text;
  for (let places = 1; places <= 4; places++) {
    const scaled = (from * 200n * 10n ** BigInt(places) + gap) / (2n * gap); // rounded
    const digits = String(scaled).padStart(places + 1, '0');
    text = (digits.slice(0, -places) + '.' + digits.slice(-places)).replace(/\.?0+$/, '');
    if (text !== '0' && text !== '50' && text !== '100')
      return text + '%';
  }
  return (text === '100' || text === '50' && 2n * from < gap ? 'just under ' : 'just over ') + text + '%';
}

// The number line of the number TYPED, [digits, exponent, negative] as
// typedNumber gives it, stored as the report's BITS; null where placement
// and the report disagree. The sentence below it says every value once;
// the picture's name is short.
export function numberLine([digits, exponent, negative], typed, bits) {
  const place = placement(digits, exponent, negative);
  if (place.stored !== bits >>> 0)
    return null; // tests/reading-test.js holds placement to the program
  typed = typed.split('-').join(minus);
  if (place.why === 'exact')
    return element('p', { className: 'number-line-note', textContent: typed + ' is stored exactly.' });
  const left = exactValue(place.left), right = exactValue(place.right);
  const stored = place.stored === place.left ? left : right;
  const beyond = place.at > 1 || place.at < 0;
  const where = beyond ? 'beyond the ' + (place.at > 1 ? 'right' : 'left') + ' end of this line'
    : percent(place.from, place.gap, place.why) + ' of the way from ' + left + ' to ' + right;
  const its = negative ? 'its magnitude is' : 'it is';
  const because = {
    nearer: 'it is nearer to ' + stored + ', which is stored.',
    halfway: 'it is exactly halfway, so the one whose last bit is 0 is stored: ' + stored + '.',
    overflow: its + ' beyond the largest finite value by half a gap or more, so ' +
      (negative ? 'minus infinity' : 'infinity') + ' is stored.',
    underflow: its + ' below half the least subnormal, so ' + (negative ? 'minus zero (' + minus + '0)' : 'zero') +
      ' is stored.',
  }[place.why];
  const short = typed.length > 14 ? typed.slice(0, 13) + '\u2026' : typed;
  const picture = element('div', { className: 'number-line' });
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'A number line of where ' + short + ' lies between the two floats around it');
  const at = Math.min(1, Math.max(0, place.at));
  const mark = (className, position, text) => {
    const made = element('span', { className: 'mark ' + className });
    if (text)
      made.append(element('span', { className: 'label', textContent: text }));
    made.style.left = position * 100 + '%';
    return made;
  };
  // The ends' values, every digit, below the line, where they may wrap.
  const end = (value) => element('span', { className: 'label' + (value === stored ? ' stored' : ''),
    textContent: value + (value === stored ? '\nstored' : '') });
  picture.append(element('span', { className: 'line' }),
    mark('end', 0), mark('middle', 0.5, 'midpoint'), mark('end', 1),
    mark('typed ' + (at < 0.5 ? 'low' : 'high'), at,
      place.at > 1 ? short + ' \u2192' : place.at < 0 ? '\u2190 ' + short : short),
    element('span', { className: 'ends' }, end(left), end(right)));
  for (const part of picture.children)
    part.setAttribute('aria-hidden', 'true'); // its name says it
  const sentence = element('p', { className: 'number-line-note', textContent: typed + ' lies ' + where + ': ' + because });
  return element('figure', { className: 'rounding' }, picture, sentence);
}

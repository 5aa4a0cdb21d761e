// SPDX-License-Identifier: MIT
// Puts the page together: its template with the style sheets, the scripts
// and the licences written in, so that it needs no other file. The page's
// own scripts are the modules that PAGE-JS imports, bundled with it; PAGE.d
// names them for the build, as a Makefile's dependencies.
//
// usage: node assemble.js VERSION PAGE TEMPLATE PAGE-CSS PAGE-JS XTERM-CSS
//        XTERM-JS FIT-JS PROGRAM-JS LICENCE...
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const bundle = require('./bundle.js');

const [version, output, template, pageCss, pageJs, xtermCss, xtermJs, fitJs, programJs,
  ...licences] = process.argv.slice(2);
const read = (path) => fs.readFileSync(path, 'utf8');

// Text inside <script> or <style> must not close it early.
function inline(path, element, text = read(path)) {
  if (text.toLowerCase().includes('</' + element))
    throw new Error(path + ' holds </' + element + ', which would end its element');
  return text;
}

// The page's limits, as limits.js defines them, written in its words.
const limits = Object.fromEntries([...read(path.join(__dirname, 'limits.js'))
  .matchAll(/^export const (\w+) = (\d+);/gm)].map(([, name, value]) => [name, Number(value).toLocaleString('en')]));

const page = bundle(pageJs);
const pieces = {
  VERSION: version,
  SCROLLBACK: limits.scrollbackLines,
  SAVED: limits.savedLines,
  LISTED: limits.listedReports,
  STYLE: inline(xtermCss, 'style') + '\n' + inline(pageCss, 'style'),
  XTERM: inline(xtermJs, 'script') + '\n' + inline(fitJs, 'script'),
  PROGRAM: inline(programJs, 'script'),
  PAGE: inline(pageJs, 'script', page.text),
  LICENCES: licences.map((path) => read(path).trim()).join('\n\n' + '='.repeat(72) + '\n\n'),
};
if (pieces.LICENCES.toLowerCase().includes('</script'))
  throw new Error('a licence holds </script');

// One pass over the template, so that no inserted text is looked into.
const template_text = read(template);
const fill = (text) => text.replace(/@([A-Z]+)@/g,
  (marker, name) => (name in pieces ? pieces[name] : marker));

// The page's policy lets no script run but its own, named by their hashes.
pieces.SCRIPTS = [...template_text.matchAll(/<script>([^]*?)<\/script>/g)].map((script) =>
  "'sha256-" + crypto.createHash('sha256').update(fill(script[1])).digest('base64') + "'")
  .join(' ');

for (const name of Object.keys(pieces))
  if (!template_text.includes('@' + name + '@'))
    throw new Error(template + ' has no @' + name + '@');
fs.writeFileSync(output, fill(template_text));
const escaped = (file) => file.replace(/[ #$]/g, '\\$&');
fs.writeFileSync(output + '.d', escaped(output) + ': ' +
  [...new Set(page.inputs.concat(path.join(__dirname, 'limits.js')))].map(escaped).join(' ') + '\n');

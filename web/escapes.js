// SPDX-License-Identifier: MIT
// The terminal's escape sequences, as the program and the page write them
// (a control sequence, ESC [ and its parameters and final byte, or ESC and
// one more byte), taken out of a text to leave what a person reads.
export function withoutEscapes(text) {
  return text.replace(/\x1b(\[[0-9;?]*[@-~]|[^[])/g, '');
}

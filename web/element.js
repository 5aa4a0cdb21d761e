// SPDX-License-Identifier: MIT
// An element made with its properties and children, as the panel draws
// its parts.
export function element(tag, properties, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

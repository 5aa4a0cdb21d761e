// SPDX-License-Identifier: MIT
// The scrollback under a finger and a wheel. xterm.js 6.0 scrolls by no
// touch, and moves a different count of rows for a wheel's notch in each
// engine: here a drag moves the rows with the finger and a flick goes on a
// little, and a notch moves three rows; once the scrollback is full, a
// line at its top says that earlier rows have gone, above them.
import { term, touchScreen } from './terminal.js';
import { copyLayer } from './copy-layer.js';

// A wheel's notch moves three rows. Firefox counts a notch as 3 lines;
// Chromium and WebKit give pixels, as many a notch as the system makes
// it (100 in Chromium on Windows, 40 in WebKit), and tell its share of a
// notch in wheelDeltaY, 120 for a whole one.
const notchRows = 3, notch = 120, notchPixels = 100;

function rowHeight() {
  return term.element.querySelector('.xterm-screen').getBoundingClientRect().height / term.rows;
}

function scrollByWheel(area) {
  let rest = 0; // a touchpad's fraction of a row, kept for its next event
  // Before xterm.js's own handler, which then leaves the event alone.
  area.addEventListener('wheel', function (event) {
    if (event.ctrlKey) // the browser's zoom
      return;
    const mode = event.deltaMode;
    let rows = event.deltaY;
    if (mode === WheelEvent.DOM_DELTA_PIXEL)
      rows = event.wheelDeltaY ? -event.wheelDeltaY * notchRows / notch : rows * notchRows / notchPixels;
    else if (mode === WheelEvent.DOM_DELTA_PAGE)
      rows = rows * term.rows;
    if (rows * rest < 0)
      rest = 0;
    rest += rows;
    const whole = Math.trunc(rest);
    rest -= whole;
    if (whole)
      term.scrollLines(whole);
    event.preventDefault();
  }, { capture: true, passive: false });
}

// A touch that moves less than this is a tap; one held this long before it
// moves is a long press, which selects text and scrolls nothing.
const slop = 10, longPress = 450;
// A flick's speed is that of the last 100 ms of the drag; it slows by a
// factor e every 325 ms, and stops below 0.05 px/ms.
const sampled = 100, slowing = 325, stopped = 0.05;

// The rows follow the finger: a drag down shows earlier rows. The distance
// counts from where the finger first touched, so a drag of n rows' height
// moves n rows whatever the speed of its events.
function scrollByFinger(areas) {
  let drag = null, glide = 0;

  // Moves the view to where the drag's distance puts it; false where it
  // met an end of the scrollback.
  function follow(distance) {
    const rows = Math.trunc(distance / drag.height);
    if (rows === drag.rows)
      return true;
    const buffer = term.buffer.active, before = buffer.viewportY;
    term.scrollLines(drag.rows - rows);
    drag.rows = rows;
    return buffer.viewportY !== before;
  }

  function down(event) {
    if (event.pointerType !== 'touch' || !event.isPrimary ||
        event.target.closest('.scrollbar')) // xterm.js's scroll bar drags its thumb
      return;
    cancelAnimationFrame(glide);
    drag = { id: event.pointerId, from: event.clientY, at: event.timeStamp, moving: false,
      height: rowHeight(), rows: 0, samples: [] };
  }

  function move(event) {
    if (!drag || event.pointerId !== drag.id)
      return;
    const distance = event.clientY - drag.from;
    if (!drag.moving) {
      if (Math.abs(distance) < slop)
        return;
      if (event.timeStamp - drag.at > longPress) {
        drag = null;
        return;
      }
      drag.moving = true;
    }
    drag.samples.push([event.timeStamp, distance]);
    while (drag.samples[0][0] < event.timeStamp - sampled)
      drag.samples.shift();
    follow(distance);
  }

  function up(event) {
    if (!drag || event.pointerId !== drag.id)
      return;
    const samples = drag.samples.filter(function (sample) { return sample[0] >= event.timeStamp - sampled; });
    const first = samples[0], last = samples[samples.length - 1];
    if (drag.moving && samples.length > 1 && last[0] > first[0])
      fling(last[1], (last[1] - first[1]) / (last[0] - first[0]));
    else
      drag = null;
  }

  // The drag goes on at SPEED from DISTANCE, slowing, until it stops or
  // meets an end of the scrollback.
  function fling(distance, speed) {
    let then = performance.now();
    function step(now) {
      const time = Math.max(0, now - then);
      then = now;
      distance += speed * time;
      speed *= Math.exp(-time / slowing);
      if (drag && follow(distance) && Math.abs(speed) >= stopped)
        glide = requestAnimationFrame(step);
      else
        drag = null;
    }
    glide = requestAnimationFrame(step);
  }

  areas.forEach(function (area) {
    area.addEventListener('pointerdown', down);
    area.addEventListener('pointermove', move);
    area.addEventListener('pointerup', up);
    area.addEventListener('pointercancel', function () { drag = null; });
  });
}

// Once the scrollback is full its earliest rows go as new ones come: at
// its top NOTE says so. The rows move down below it by as many whole rows
// as it covers, so that it hides none: those at the bottom, moved out of
// view, come back with the next row scrolled.
function noteDropped(note) {
  function update() {
    const buffer = term.buffer.active, screen = term.element.querySelector('.xterm-screen');
    note.hidden = buffer.viewportY > 0 || buffer.length < term.rows + term.options.scrollback;
    let below = 0;
    if (!note.hidden) {
      const covered = note.getBoundingClientRect().bottom - term.element.getBoundingClientRect().top;
      below = Math.ceil(covered / rowHeight()) * rowHeight();
    }
    screen.style.translate = below ? '0 ' + below + 'px' : '';
  }
  term.onScroll(update);
  term.onWriteParsed(update);
}

// On a touch screen the thumb's target is 24px high (page.css): where the
// thumb is shorter it grows by as much above and below, and at an end of
// the bar only away from it, where the terminal would cut it off.
function growThumb() {
  const slider = term.element && term.element.querySelector('.scrollbar.vertical > .slider');
  if (!slider)
    return;
  const bar = slider.parentElement.getBoundingClientRect(), thumb = slider.getBoundingClientRect();
  const room = { above: thumb.top - bar.top, below: bar.bottom - thumb.bottom };
  const grow = Math.max(0, 24 - thumb.height);
  let above = Math.min(room.above, grow / 2);
  const below = Math.min(room.below, grow - above);
  above = Math.min(room.above, grow - below);
  slider.style.setProperty('--above', above + 'px');
  slider.style.setProperty('--below', below + 'px');
}

export function setUpScrolling() {
  const box = document.getElementById('terminal');
  if (touchScreen().matches)
    term.onRender(function () { requestAnimationFrame(growThumb); });
  scrollByWheel(box);
  scrollByFinger([box, copyLayer]);
  noteDropped(document.getElementById('dropped'));
}

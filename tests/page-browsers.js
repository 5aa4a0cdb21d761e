// SPDX-License-Identifier: MIT
// The three browser engines the page is tested in, each started and driven
// its own way behind one interface:
//
//   const session = await launch('chromium' | 'firefox' | 'webkit', { refuse, minimumFontSize, colorScheme, downloads });
//   const tab = await session.open(FILE, { width, height, isMobile, hasTouch });
//   (in Chromium and Firefox, an http: or about: address instead of FILE)
//   ...
//   await session.collect(); // then session.outside and session.errors
//   await session.close();
//
// A tab offers the part of puppeteer's Page that the cases use: keyboard
// (type, press, down, up), mouse (move, down, up, click, wheel), evaluate,
// waitForFunction, setViewport, screenshot, title and close. Beside them,
// withControl(tab, key) and withScratchArea(tab, text, keys), for keys with
// Control held and the real clipboard.
//
// Chromium and Firefox run headless under puppeteer-core (Firefox over
// WebDriver BiDi), and refuse every request but the page's own file and its
// data: addresses (unless refuse is false, as for a benchmark: it slows
// every request a little). minimumFontSize sets the browser's least font
// size, as a reader who needs larger text sets it (Chromium's and
// Firefox's; MiniBrowser has no such option). colorScheme, 'dark' or
// 'light', is the scheme Firefox tells pages the reader prefers (Chromium's
// is set on a tab, WebKit's is the desktop's). downloads is a folder that
// takes the files that pages download. WebKit is WebKitGTK's MiniBrowser
// under its WebDriver (WebKitWebDriver), on an X server of its own (Xvfb). That
// driver cannot stop a request, so the browser is given a proxy here that
// answers every request with 404 and notes it, and each tab's resource
// timing is read before it goes: both list what the page asked for.
'use strict';
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

async function launch(engine, { refuse = true, minimumFontSize = 0, colorScheme = '', downloads } = {}) {
  if (engine === 'chromium' || engine === 'firefox')
    return launchPuppeteer(engine, refuse, minimumFontSize, colorScheme, downloads);
  if (engine === 'webkit')
    return launchWebKit(downloads);
  throw new Error('no such engine: ' + engine + ' (chromium, firefox or webkit)');
}

async function launchPuppeteer(engine, refuse, minimumFontSize, colorScheme, downloads) {
  const puppeteer = require('puppeteer-core');
  // Chromium reads its least font size from the profile's preferences.
  let profile;
  if (engine === 'chromium' && minimumFontSize) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'float-inspector-chromium-'));
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
      JSON.stringify({ webkit: { webprefs: { minimum_font_size: minimumFontSize } } }));
  }
  const browser = await puppeteer.launch(engine === 'firefox' ? {
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    extraPrefsFirefox: {
      ...minimumFontSize ? { 'font.minimum-size.x-western': minimumFontSize } : {},
      ...colorScheme ? { 'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1 } : {},
      ...downloads ? { 'browser.download.dir': downloads, 'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false } : {},
    },
  } : {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    userDataDir: profile,
    // Chromium's sandbox cannot start as root.
    args: process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const session = {
    engine,
    narrowest: 0, // the least window width
    outside: [],  // what the pages asked for beyond their own files
    errors: [],   // the pages' uncaught errors
    async open(file, viewport, beforeScripts) {
      const tab = await browser.newPage();
      // A slow machine, for a run by hand: FLOAT_INSPECTOR_CPU_SLOWDOWN=4
      // runs Chromium's page four times slower.
      if (process.env.FLOAT_INSPECTOR_CPU_SLOWDOWN && engine === 'chromium')
        await (await tab.createCDPSession()).send('Emulation.setCPUThrottlingRate',
          { rate: Number(process.env.FLOAT_INSPECTOR_CPU_SLOWDOWN) });
      if (downloads && engine === 'chromium')
        await (await tab.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await tab.setViewport(viewport);
      await tab.setRequestInterception(refuse);
      tab.on('request', (request) => {
        if (!refuse)
          return;
        // The page's own file, and the program's data: address inside it,
        // are no requests out.
        if (request.url() === 'file://' + file || request.url().startsWith('data:')) {
          request.continue();
        } else {
          session.outside.push(request.url().slice(0, 100));
          request.abort();
        }
      });
      tab.on('pageerror', (error) => session.errors.push(error.message));
      if (beforeScripts)
        await tab.evaluateOnNewDocument(beforeScripts);
      await tab.goto(/^(https?|about):/.test(file) ? file : 'file://' + file);
      return tab;
    },
    async collect() {},
    async close() {
      await browser.close();
      if (profile)
        fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  return session;
}

// MiniBrowser and its helpers, where Debian puts them for this machine.
function webkitDirectory() {
  let triplet;
  try {
    triplet = execFileSync('gcc', ['-print-multiarch'], { encoding: 'utf8' }).trim();
  } catch {
    triplet = { x64: 'x86_64', arm64: 'aarch64' }[process.arch] + '-linux-gnu';
  }
  return '/usr/lib/' + triplet + '/webkit2gtk-4.1';
}

// Starts Xvfb on a display it picks itself, free of any other's.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    xvfb.on('error', reject);
    xvfb.on('exit', (status) => reject(new Error('Xvfb ended with status ' + status)));
    xvfb.stdio[3].on('data', (data) => {
      said += data;
      if (said.includes('\n'))
        resolve({ xvfb, display: ':' + said.trim() });
    });
  });
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

// A free port for the WebDriver, from the system.
async function freePort() {
  const server = http.createServer();
  const port = await listen(server);
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function launchWebKit(downloads) {
  const { Builder } = require('selenium-webdriver');
  const session = { engine: 'webkit', narrowest: 450, outside: [], errors: [] };
  const proxy = http.createServer((request, response) => {
    session.outside.push(request.url.slice(0, 100));
    response.writeHead(404);
    response.end();
  });
  proxy.on('connect', (request, socket) => {
    session.outside.push(request.url.slice(0, 100));
    socket.destroy();
  });
  const proxyAddress = '127.0.0.1:' + await listen(proxy);
  let xvfb, webdriver, driver;
  // Stops what has been started; also should the test end before its close,
  // as on an uncaught error.
  const stop = () => {
    try {
      if (webdriver)
        process.kill(-webdriver.pid, 'SIGKILL');
    } catch {
      // all gone already
    }
    if (xvfb)
      xvfb.kill();
    proxy.close();
    process.off('exit', stop);
    process.off('SIGINT', interrupted);
    process.off('SIGTERM', interrupted);
  };
  const interrupted = () => process.exit(1); // which stops them
  process.on('exit', stop);
  process.on('SIGINT', interrupted);
  process.on('SIGTERM', interrupted);
  try {
    let display;
    ({ xvfb, display } = await startXvfb());
    const port = await freePort();
    // In a process group of its own, with the browser it starts and the
    // browser's helpers, so that all of them can be stopped at once.
    // MiniBrowser downloads into the user's folder for downloads, which
    // GLib reads from the configuration's user-dirs.dirs.
    const env = { ...process.env, DISPLAY: display };
    if (downloads) {
      env.XDG_CONFIG_HOME = path.join(downloads, '.config');
      fs.mkdirSync(env.XDG_CONFIG_HOME);
      fs.writeFileSync(path.join(env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="' + downloads + '"\n');
    }
    webdriver = spawn(process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver', ['--port=' + port],
      { env, stdio: ['ignore', 'ignore', 'inherit'], detached: true });
    for (let tries = 0; !driver; tries++) {
      try {
        driver = await new Builder().usingServer('http://127.0.0.1:' + port).withCapabilities({
          browserName: 'MiniBrowser',
          proxy: { proxyType: 'manual', httpProxy: proxyAddress, sslProxy: proxyAddress },
          'webkitgtk:browserOptions': {
            binary: process.env.MINIBROWSER || path.join(webkitDirectory(), 'MiniBrowser'),
            args: ['--automation'],
          },
        }).build();
      } catch (error) {
        if (tries === 50 || !/ECONNREFUSED/.test(error.message))
          throw error;
        await new Promise((resolve) => setTimeout(resolve, 100)); // the driver is starting
      }
    }
  } catch (error) {
    stop();
    throw error;
  }
  const tabs = [];
  let first = true;
  session.open = async (file, viewport, beforeScripts) => {
    if (!first)
      await driver.switchTo().newWindow('window');
    first = false;
    const tab = new WebKitTab(driver, await driver.getWindowHandle(), session);
    tabs.push(tab);
    await tab.setViewport(viewport);
    await driver.get('file://' + file);
    // No script runs here before the page's own: these run once it is loaded.
    await tab.evaluate(() => {
      window.pageErrors = [];
      window.addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
      window.addEventListener('unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
    });
    if (beforeScripts)
      await tab.evaluate(beforeScripts);
    return tab;
  };
  session.collect = async () => {
    for (const tab of tabs)
      await tab.collect();
  };
  session.close = async () => {
    try {
      // A page still busy in a long run of its script may keep the driver
      // from answering, or have it lose the window; the group is stopped
      // all the same.
      await Promise.race([driver.quit().catch(() => {}),
        new Promise((resolve) => setTimeout(resolve, 10000).unref())]);
    } finally {
      stop();
    }
  };
  return session;
}

// Keys by puppeteer's names, as WebDriver sends them.
function webdriverKey(name) {
  const { Key } = require('selenium-webdriver');
  const keys = {
    Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Control: Key.CONTROL, Shift: Key.SHIFT,
    Alt: Key.ALT, Tab: Key.TAB, Escape: Key.ESCAPE, Delete: Key.DELETE, Home: Key.HOME,
    End: Key.END, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
    ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  };
  if (keys[name])
    return keys[name];
  if (Array.from(name).length === 1)
    return name;
  throw new Error('no such key here: ' + name);
}

// A window of MiniBrowser, as a puppeteer Page.
class WebKitTab {
  constructor(driver, handle, session) {
    this.driver = driver;
    this.handle = handle;
    this.session = session;
    this.open = true;
    this.pointer = { x: 0, y: 0 };
    const actions = (make) => this.focus().then(() => make(driver.actions()).perform());
    this.keyboard = {
      type: (text) => actions((a) => a.sendKeys(text)),
      press: (key) => actions((a) => a.keyDown(webdriverKey(key)).keyUp(webdriverKey(key))),
      down: (key) => actions((a) => a.keyDown(webdriverKey(key))),
      up: (key) => actions((a) => a.keyUp(webdriverKey(key))),
    };
    const to = (x, y) => ({ x: Math.round(x), y: Math.round(y) });
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => actions((a) => {
        const from = this.pointer;
        for (let step = 1; step <= steps; step++)
          a.move(to(from.x + (x - from.x) * step / steps, from.y + (y - from.y) * step / steps));
        this.pointer = { x, y };
        return a;
      }),
      down: () => actions((a) => a.press()),
      up: () => actions((a) => a.release()),
      click: (x, y) => actions((a) => {
        this.pointer = { x, y };
        return a.move(to(x, y)).press().release();
      }),
      // At the pointer, as puppeteer's.
      wheel: ({ deltaX = 0, deltaY = 0 } = {}) => actions((a) => {
        const { x, y } = to(this.pointer.x, this.pointer.y);
        return a.scroll(x, y, Math.round(deltaX), Math.round(deltaY));
      }),
    };
  }

  async focus() {
    if (await this.driver.getWindowHandle() !== this.handle)
      await this.driver.switchTo().window(this.handle);
  }

  // As puppeteer's: FN is sent as its source and run with ARGS in the page;
  // a promise it returns is waited for.
  async evaluate(fn, ...args) {
    await this.focus();
    return this.driver.executeScript('return (' + fn + ').apply(null, arguments)', ...args);
  }

  async waitForFunction(fn, { timeout = 30000, polling = 20 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value)
        return { jsonValue: async () => value };
      if (Date.now() > deadline)
        throw new Error('waitForFunction: still false after ' + timeout + ' ms');
      await new Promise((resolve) => setTimeout(resolve, typeof polling === 'number' ? polling : 20));
    }
  }

  // The window's size is the page's plus the browser's toolbar: set, looked
  // at, and set again by the difference, until the page has its size. The
  // window takes a size a moment after it is asked, so a look may fall
  // between the two. MiniBrowser has no mobile or touch mode to emulate,
  // and its window is at least about 450 pixels wide.
  async setViewport({ width, height }) {
    await this.focus();
    const window = this.driver.manage().window();
    let outer = { width, height };
    for (let tries = 0; tries < 50; tries++) {
      await window.setRect(outer);
      await new Promise((resolve) => setTimeout(resolve, 20));
      const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (innerWidth === width && innerHeight === height)
        return;
      const rect = await window.getRect();
      outer = {
        width: Math.max(1, rect.width + width - innerWidth),
        height: Math.max(1, rect.height + height - innerHeight),
      };
    }
  }

  async screenshot({ path: file }) {
    await this.focus();
    fs.writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }

  title() {
    return this.evaluate(() => document.title);
  }

  // What the page asked for beyond its own file, by its resource timing, and
  // the errors it raised: the listener's, and a fault it shows.
  async collect() {
    if (!this.open)
      return;
    const [resources, errors] = await this.evaluate(() => [
      performance.getEntriesByType('resource').map((entry) => entry.name),
      window.pageErrors.concat(document.querySelector('#fault:not([hidden])') ? ['the page shows a fault'] : []),
    ]);
    this.session.outside.push(...resources.filter((url) => !url.startsWith('data:')).map((url) => url.slice(0, 100)));
    this.session.errors.push(...errors);
  }

  async close() {
    await this.collect();
    this.open = false;
    await this.focus();
    await this.driver.close();
    const handles = await this.driver.getAllWindowHandles();
    if (handles.length)
      await this.driver.switchTo().window(handles[0]);
  }
}

// Presses KEY with Control held, on a tab of any engine.
async function withControl(tab, key) {
  await tab.keyboard.down('Control');
  await tab.keyboard.press(key);
  await tab.keyboard.up('Control');
}

// The real clipboard, through a scratch text area put on the page for a
// moment, holding TEXT: KEYS are pressed with Control held there, then the
// focus goes back to where it was. Returns what the area held at the end:
// ['a', 'c'] copies TEXT, ['v'] pastes what the clipboard holds.
async function withScratchArea(tab, text, keys) {
  await tab.evaluate((value) => {
    const area = document.createElement('textarea');
    area.id = 'scratch';
    area.value = value;
    window.focusedBefore = document.activeElement;
    document.body.appendChild(area);
    area.focus();
  }, text);
  for (const key of keys)
    await withControl(tab, key);
  return tab.evaluate(() => {
    const area = document.getElementById('scratch');
    area.remove();
    window.focusedBefore.focus();
    return area.value;
  });
}

module.exports = { launch, withControl, withScratchArea, engines: ['chromium', 'firefox', 'webkit'] };

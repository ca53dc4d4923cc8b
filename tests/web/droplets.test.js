// The browser build played in headless Chromium, as a phone would (390 x 844 at 3x,
// touch): it installs (manifest, icons, service worker) and starts within the budget,
// keeps the screen awake in a level, a touch drag pours droplets and steers, buttons
// vibrate only while vibration is on, and a reload, also without a network, starts the
// level the save file holds; on an isolated page it stays on one thread unless ?threads=1
// asks for the threads build. Run by tests/web/run, which builds and serves the page.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');
const { SAVE_FILE, readRecord, writeRecord } = require('./savefile.js');

const URL = process.env.DROPLETS_WEB_URL;
const SHOTS = process.env.DROPLETS_WEB_SHOTS || '';
const CHROMIUM = process.env.DROPLETS_CHROMIUM;
const PHONE = { width: 390, height: 844 };  // CSS pixels of a common phone, portrait
const PHONE_PIXEL_RATIO = 3;
const MAX_PIXEL_RATIO = 2;  // the canvas's cap (platform/render/WebWindow.cpp)
const FIRST_FRAME_BUDGET_MS = 2000;
const PAGE_BUDGET_BYTES = 6e6;  // every file of the page, as kept for offline play
const SETTINGS_FILE = '/data/settings.json';

// ---- Pictures ------------------------------------------------------------------------

// The canvas in CSS pixels (one picture pixel per 3x3 device pixels): quick to decode.
async function canvasPicture(page, name) {
  const png = await page.locator('#canvas').screenshot({ scale: 'css' });
  if (SHOTS) fs.writeFileSync(path.join(SHOTS, name + '.png'), png);
  return decodePng(png);
}

function pixel(img, x, y) {
  const i = (y * img.width + x) * 4;
  return [img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]];
}

// Share of the middle of the picture that stands out from the background of its row (the
// backgrounds are vertical gradients, so each row's edge pixel is its background).
function shareStandingOut(img) {
  let out = 0, all = 0;
  for (let y = Math.floor(img.height * 0.1); y < img.height * 0.9; y += 2) {
    const bg = pixel(img, 1, y);
    for (let x = Math.floor(img.width * 0.1); x < img.width * 0.9; x += 2) {
      const p = pixel(img, x, y);
      const d = Math.abs(p[0] - bg[0]) + Math.abs(p[1] - bg[1]) + Math.abs(p[2] - bg[2]);
      if (d > 60) ++out;
      ++all;
    }
  }
  return out / all;
}

// Pixels of the liquid: a saturated blue that no light background or grey panel has.
function liquidPixels(img) {
  let n = 0;
  for (let i = 0; i < img.rgba.length; i += 4) {
    const r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
    if (b > 170 && b - r > 110 && b - g > 25) ++n;
  }
  return n;
}

// ---- Touch, through the same events a phone's browser sends --------------------------

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y]) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function drag(page, cdp, from, to, steps, msPerStep) {
  await touch(cdp, 'touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.waitForTimeout(msPerStep);
    await touch(cdp, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
  }
  await touch(cdp, 'touchEnd', []);
}

async function readData(page, file) {
  return page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
}

// The states of OpenAL's audio contexts (AL is emscripten's OpenAL, a page global).
async function audioStates(page) {
  return page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
}

async function storageIdle(page) {
  return page.evaluate(() => Module.dropletsStorage.idle());
}

// ---- What the page did, through stand-ins for the phone's APIs -----------------------

// Installed before the page's own scripts: navigator.vibrate and the wake lock record
// what the game asked for (headless Chromium has no motor and refuses wake locks), and
// the page's visibility can be switched as when the phone is locked and unlocked.
function phoneStandIns() {
  const seen = { vibrations: [], wakeLockRequests: 0, lock: null, visibility: 'visible' };
  window.__phone = seen;
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (pattern) => { seen.vibrations.push(pattern); return true; },
  });
  Object.defineProperty(Navigator.prototype, 'wakeLock', {
    configurable: true,
    get: () => ({
      request: async (type) => {
        ++seen.wakeLockRequests;
        const lock = new EventTarget();
        lock.type = type;
        lock.released = false;
        lock.release = async () => {
          if (lock.released) return;
          lock.released = true;
          if (seen.lock === lock) seen.lock = null;
          lock.dispatchEvent(new Event('release'));
        };
        seen.lock = lock;
        return lock;
      },
    }),
  });
  Object.defineProperty(Document.prototype, 'visibilityState',
                        { configurable: true, get: () => seen.visibility });
  Object.defineProperty(Document.prototype, 'hidden',
                        { configurable: true, get: () => seen.visibility !== 'visible' });
}

async function phone(page) {
  return page.evaluate(() => ({
    vibrations: window.__phone.vibrations.slice(),
    wakeLockRequests: window.__phone.wakeLockRequests,
    holdsLock: !!window.__phone.lock && !window.__phone.lock.released,
  }));
}

// The page hidden (the browser drops the lock, as phones do) and shown again.
async function hideAndShow(page) {
  await page.evaluate(async () => {
    const seen = window.__phone;
    seen.visibility = 'hidden';
    if (seen.lock) await seen.lock.release();
    document.dispatchEvent(new Event('visibilitychange'));
    seen.visibility = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

async function probe(page) {
  return page.evaluate(() => Module.dropletsProbe());
}

async function waitForText(page, text, timeout = 15000) {
  await page.waitForFunction((t) => window.Module && Module.dropletsProbe &&
                                    Module.dropletsProbe().texts.includes(t),
                             text, { timeout });
}

// A tap on the button the game shows under `name`, where the game lays it out.
async function tapButton(page, cdp, name) {
  const at = (await probe(page)).buttons[name];
  assert.ok(at, `${name} is not on the screen`);
  const point = [at[0] * PHONE.width, at[1] * PHONE.height];
  await touch(cdp, 'touchStart', [point]);
  await page.waitForTimeout(60);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(200);  // the click's handlers run on the next frames
}

// A tap on the start panel starts the level; its label then shows which level it is.
async function startLevel(page, cdp, level) {
  await waitForText(page, 'TAP TO PLAY');
  await touch(cdp, 'touchStart', [[PHONE.width / 2, PHONE.height * 0.6]]);
  await touch(cdp, 'touchEnd', []);
  await waitForText(page, `LEVEL ${level}`);
}

// Width and height of a PNG from its header.
function pngSize(bytes) {
  assert.equal(bytes.readUInt32BE(0), 0x89504e47, 'not a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// ---- The run: one phone, one page, in order -------------------------------------------

test('the browser build on a phone', async (t) => {
  assert.ok(URL, 'DROPLETS_WEB_URL is not set (run tests/web/run)');
  assert.ok(CHROMIUM, 'DROPLETS_CHROMIUM is not set (run tests/web/run)');
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Chromium's sandbox cannot start as root; everywhere else it stays on.
    chromiumSandbox: process.getuid() !== 0,
    // No GPU here: WebGL2 on Chromium's software rasteriser; sound only after a gesture,
    // as on a phone.
    // droplets.test stands for a LAN address: the same local server under a name that is
    // not localhost, so the page is not a secure context there.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required',
           '--host-resolver-rules=MAP droplets.test 127.0.0.1'],
  });
  t.after(() => browser.close());
  const context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: PHONE_PIXEL_RATIO, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(phoneStandIns);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console: ${m.text()} (${m.location().url})`);
  });
  const cdp = await context.newCDPSession(page);
  const running = async (frames) => {
    await page.waitForFunction((n) => window.Module && Module.dropletsFrames >= n, frames,
                               { timeout: 30000 });
    assert.equal(await page.locator('#status.error').count(), 0,
                 await page.locator('#status').textContent());
  };

  await t.test('starts within the budget and draws the start panel', async () => {
    // What an earlier build would have left: a cache of its own, which the service worker
    // of this build must drop when it takes over (checked below).
    await page.goto(URL + 'manifest.webmanifest');
    await page.evaluate(async () => {
      const old = await caches.open('droplets-0123456789abcdef');
      await old.put('/index.html', new Response('an older build'));
    });
    await page.goto(URL);
    await running(30);
    const firstFrame = await page.evaluate(() => Module.dropletsFirstFrameMs);
    t.diagnostic(`first frame ${Math.round(firstFrame)} ms after the page began loading`);
    assert.ok(firstFrame < FIRST_FRAME_BUDGET_MS, `first frame after ${firstFrame} ms`);
    const canvas = await page.locator('#canvas').boundingBox();
    assert.deepEqual([canvas.width, canvas.height], [PHONE.width, PHONE.height],
                     'the canvas fills the portrait screen');
    const backing = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(backing, [PHONE.width * MAX_PIXEL_RATIO, PHONE.height * MAX_PIXEL_RATIO],
                     'the canvas is drawn at the device pixel ratio, capped');
    // The opening scene loads the game scene behind a transition: wait for the panel.
    let share = 0;
    const deadline = Date.now() + 15000;
    while (share <= 0.02 && Date.now() < deadline) {
      share = shareStandingOut(await canvasPicture(page, 'start'));
      if (share <= 0.02) await page.waitForTimeout(250);
    }
    const shownAt = await page.evaluate(() => performance.now());
    t.diagnostic(`start panel seen ${Math.round(shownAt)} ms after the page began loading`);
    assert.ok(share > 0.02, `only ${(share * 100).toFixed(1)} % of the screen shows a panel`);
  });

  await t.test('installs: the manifest parses and its icons are there', async () => {
    const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const response = await page.request.get(href);
    assert.equal(response.status(), 200);
    const manifest = JSON.parse(await response.text());
    assert.equal(manifest.name, 'Droplets');
    assert.ok(manifest.short_name);
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of wanted) {
      const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose.split(' ').includes(purpose));
      assert.ok(icon, `no ${purpose} icon of ${sizes}`);
      const image = await page.request.get(new globalThis.URL(icon.src, href).href);
      assert.equal(image.status(), 200, icon.src);
      assert.equal(image.headers()['content-type'], 'image/png', icon.src);
      assert.equal(pngSize(await image.body()).join('x'), sizes, icon.src);
    }
  });

  await t.test('the service worker is active, keeps every file of the page and dropped the older cache',
                async () => {
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      const names = await caches.keys();
      const kept = [];
      let bytes = 0;
      for (const name of names) {
        const cache = await caches.open(name);
        for (const request of await cache.keys()) {
          const path = new URL(request.url).pathname;
          kept.push(path);
          if (path !== '/') bytes += (await (await cache.match(request)).arrayBuffer()).byteLength;
        }
      }
      return { state: registration.active.state, names, kept, bytes };
    });
    t.diagnostic(`the page and its assets: ${(worker.bytes / 1e6).toFixed(2)} MB`);
    assert.ok(worker.bytes <= PAGE_BUDGET_BYTES, `the page takes ${worker.bytes} bytes`);
    assert.equal(worker.state, 'activated');
    assert.equal(worker.names.length, 1, 'the older cache was kept: ' + worker.names.join(', '));
    assert.match(worker.names[0], /^droplets-[0-9a-f]{16}$/);
    for (const file of ['/', '/index.html', '/droplets.js', '/droplets.wasm', '/droplets.data',
                        '/manifest.webmanifest'])
      assert.ok(worker.kept.includes(file), `${file} is not kept for offline play`);
  });

  await t.test('a level on screen holds the wake lock, taken again after the page was hidden',
                async () => {
    await waitForText(page, 'TAP TO PLAY');
    let seen = await phone(page);
    assert.ok(seen.wakeLockRequests >= 1, 'no wake lock asked for');
    assert.ok(seen.holdsLock, 'the wake lock is not held');
    const before = seen.wakeLockRequests;
    await hideAndShow(page);
    await page.waitForTimeout(100);
    seen = await phone(page);
    assert.equal(seen.wakeLockRequests, before + 1, 'not asked for again after the page was shown');
    assert.ok(seen.holdsLock);
  });

  await t.test('a touch starts the sound, also after the browser held it', async () => {
    // Headless Chromium lets pages play without a gesture, so the hold a phone applies at
    // start (and again after the page was away) is made by hand, twice: emscripten's own
    // one-time resume may answer the first touch, only the game's answers every touch.
    for (let round = 0; round < 2; ++round) {
      await page.evaluate(() => Promise.all(
          Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
      assert.deepEqual(await audioStates(page), ['suspended']);
      await touch(cdp, 'touchStart', [[PHONE.width / 2, PHONE.height * 0.6]]);  // start panel
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction(() => Object.values(AL.contexts).every(
          (c) => c.audioCtx.state === 'running'), null, { timeout: 5000 });
    }
  });

  await t.test('a touch drag pours droplets and steers the body', async () => {
    // The taps above started the level; drag the way a player steers and watch the liquid
    // and the steered body follow the finger. Once the level is won its panel covers the
    // screen and takes the touches: a level won or lost before two drags were seen is
    // played again from the start (after a reload).
    const y = PHONE.height * 0.6;
    let most = 0;
    let steps = [];
    for (let attempt = 0; attempt < 3 && steps.length < 2; ++attempt) {
      const level = readRecord(await readData(page, SAVE_FILE)).progress.level;
      if (attempt > 0) {
        assert.equal(await storageIdle(page), true);
        await page.reload();
        await running(30);
        await startLevel(page, cdp, level);
      }
      // The in-game panel is up and no end panel covers it (a won or a lost level stops the
      // game and takes the touches).
      const playing = (p) => p.texts.includes(`LEVEL ${level}`) &&
                             !p.texts.includes('COMPLETE!') && !p.texts.includes('OUT OF DROPS');
      steps = [];
      for (const [from, to] of [[0.5, 0.3], [0.3, 0.7], [0.7, 0.5]]) {
        const before = await probe(page);
        await drag(page, cdp, [PHONE.width * from, y], [PHONE.width * to, y], 10, 40);
        await page.waitForTimeout(300);  // the body eases towards the finger
        const after = await probe(page);
        assert.ok(before.steered && after.steered, 'no steered body in the level');
        if (!playing(before) || !playing(after)) break;
        steps.push([to - from, after.steered[0] - before.steered[0]]);
        most = Math.max(most, liquidPixels(await canvasPicture(page, 'pouring')));
      }
    }
    t.diagnostic(`liquid pixels while pouring: ${most}; steered body moved ` +
                 steps.map(([, dx]) => dx.toFixed(2) + ' m').join(', '));
    assert.ok(most > 200, `no droplets seen (${most} liquid pixels)`);
    assert.ok(steps.length >= 2, `every level ended after ${steps.length} drag(s)`);
    for (const [finger, body] of steps) {
      assert.ok(Math.abs(body) > 0.2, `the body hardly moved (${body} m) for a drag of ${finger}`);
      assert.equal(Math.sign(body), Math.sign(finger), 'the body moved against the finger');
    }
  });

  // A player two levels on with the sound switched: the save file as the game writes it,
  // stored like every write. The game must then start that level (its label says so).
  let prepared = null;
  await t.test('a reload starts the level the save file holds', async () => {
    assert.equal(await storageIdle(page), true, 'the data folder did not reach IndexedDB');
    // Back to the start panel, where nothing is written, so the edit below races no save.
    await page.reload();
    await running(30);
    const saved = await readData(page, SAVE_FILE);
    const record = readRecord(saved);
    const settings = Buffer.from(await readData(page, SETTINGS_FILE)).toString('utf8');
    prepared = structuredClone(record);
    prepared.progress.level = record.progress.level + 2;
    prepared.config.Music = !record.config.Music;
    const bytes = Array.from(writeRecord(saved, prepared));
    await page.evaluate(([file, b]) => {
      Module.FS.writeFile(file, new Uint8Array(b));
      Module.dropletsStorage.sync();
    }, [SAVE_FILE, bytes]);
    assert.equal(await storageIdle(page), true);

    await page.reload();
    await running(60);
    const reloaded = readRecord(await readData(page, SAVE_FILE));
    assert.equal(reloaded.progress.level, prepared.progress.level, 'level lost on reload');
    assert.equal(reloaded.config.Music, prepared.config.Music, 'sound setting lost on reload');
    assert.equal(reloaded.config.Vibration, record.config.Vibration);
    const settingsAfter = Buffer.from(await readData(page, SETTINGS_FILE)).toString('utf8');
    assert.deepEqual(JSON.parse(settingsAfter), JSON.parse(settings), 'settings lost');
    await startLevel(page, cdp, prepared.progress.level);
  });

  await t.test('a button press vibrates while vibration is on, not while it is off', async () => {
    // The level started above is on: the in-game panel carries the settings button.
    const vibrationOn = readRecord(await readData(page, SAVE_FILE)).config.Vibration;
    await tapButton(page, cdp, 'SettingsButton');
    await waitForText(page, 'SETTINGS');
    // Each press pulses first, then toggles: the first press pulses only if vibration was
    // on, the second only if it was off.
    // The click pulses, then toggles and saves: once the save shows the new setting, the
    // press has done all it does.
    const pulses = [];
    let setting = vibrationOn;
    for (let press = 0; press < 2; ++press) {
      const before = (await phone(page)).vibrations.length;
      await tapButton(page, cdp, 'VibrationButton');
      setting = !setting;
      const deadline = Date.now() + 10000;
      while (readRecord(await readData(page, SAVE_FILE)).config.Vibration !== setting) {
        assert.ok(Date.now() < deadline, `press ${press + 1} did not switch vibration`);
        await page.waitForTimeout(100);
      }
      pulses.push((await phone(page)).vibrations.slice(before));
    }
    const [whileOn, whileOff] = vibrationOn ? pulses : [pulses[1], pulses[0]];
    t.diagnostic(`vibrations while on: ${JSON.stringify(whileOn)}, while off: ${JSON.stringify(whileOff)}`);
    assert.equal(whileOn.length, 1, 'a press with vibration on did not vibrate once');
    assert.ok(whileOn[0] > 0 && whileOn[0] <= 50, `not a short pulse: ${whileOn[0]}`);
    assert.deepEqual(whileOff, [], 'a press with vibration off vibrated');
    const record = readRecord(await readData(page, SAVE_FILE));
    assert.equal(record.config.Vibration, vibrationOn, 'two toggles did not restore the switch');
    await tapButton(page, cdp, 'CloseSettingsButton');
  });

  await t.test('without a network a reload starts the game on the saved level', async () => {
    assert.ok(prepared, 'the level was not prepared');
    assert.equal(await storageIdle(page), true);
    await context.setOffline(true);
    try {
      await page.reload();
      await running(60);
      await waitForText(page, 'TAP TO PLAY');
      assert.ok(shareStandingOut(await canvasPicture(page, 'offline')) > 0.02,
                'nothing drawn offline');
      // The README's picture of the phone frame: the start panel, as a phone shows it.
      if (SHOTS) {
        fs.writeFileSync(path.join(SHOTS, 'phone.png'), await page.screenshot({ scale: 'css' }));
      }
      await startLevel(page, cdp, prepared.progress.level);
      const reloaded = readRecord(await readData(page, SAVE_FILE));
      assert.equal(reloaded.progress.level, prepared.progress.level);
    } finally {
      await context.setOffline(false);
    }
  });

  await t.test('over plain http on a LAN address it plays without a service worker', async () => {
    const lan = await browser.newContext({
      viewport: PHONE, deviceScaleFactor: PHONE_PIXEL_RATIO, hasTouch: true, isMobile: true,
    });
    try {
      const lanPage = await lan.newPage();
      const lines = [];
      lanPage.on('console', (m) => lines.push(m.type() + ': ' + m.text()));
      lanPage.on('pageerror', (e) => lines.push('page error: ' + e.message));
      const address = new globalThis.URL(URL);
      address.hostname = 'droplets.test';
      await lanPage.goto(address.href);
      await lanPage.waitForFunction(() => window.Module && Module.dropletsFrames >= 30, null,
                                    { timeout: 30000 });
      assert.equal(await lanPage.evaluate(() => window.isSecureContext), false);
      assert.equal(await lanPage.locator('#status.error').count(), 0);
      const notes = lines.filter((l) => l.includes('no service worker'));
      assert.equal(notes.length, 1, lines.join('\n'));
      assert.deepEqual(lines.filter((l) => l.startsWith('error') || l.startsWith('page error')), []);
    } finally {
      await lan.close();
    }
  });

  await t.test('isolated, the page plays on one thread unless ?threads=1 asks for the threads build',
                async () => {
    const isolated = await browser.newContext({
      viewport: PHONE, deviceScaleFactor: PHONE_PIXEL_RATIO, hasTouch: true, isMobile: true,
    });
    try {
      for (const [query, threads] of [['', false], ['?threads=1', true]]) {
        const tab = await isolated.newPage();
        const lines = [];
        tab.on('pageerror', (e) => lines.push('page error: ' + e.message));
        tab.on('console', (m) => { if (m.type() === 'error') lines.push('error: ' + m.text()); });
        await tab.goto(URL + query);
        await tab.waitForFunction(() => window.Module && Module.dropletsFrames >= 30, null,
                                  { timeout: 60000 });
        const seen = await tab.evaluate(() => ({
          isolated: window.crossOriginIsolated,
          threads: Module.dropletsThreads,
          shared: Module.HEAPU8.buffer instanceof SharedArrayBuffer,
        }));
        assert.deepEqual(seen, { isolated: true, threads, shared: threads }, query || 'the page');
        assert.equal(await tab.locator('#status.error').count(), 0, query);
        assert.deepEqual(lines, [], query);
        await tab.close();
      }
    } finally {
      await isolated.close();
    }
  });

  assert.deepEqual(problems.filter((p) => !p.includes('favicon')), []);
});

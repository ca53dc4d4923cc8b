// The browser build played in headless Chromium, as a phone would: it starts within the
// budget and draws its start panel, a touch drag pours droplets, and a reload finds the
// saved level and settings. Run by tests/web/run, which builds and serves the page.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');

const URL = process.env.DROPLETS_WEB_URL;
const SHOTS = process.env.DROPLETS_WEB_SHOTS || '';
const CHROMIUM = process.env.DROPLETS_CHROMIUM || '/usr/lib/chromium/chromium';
const PHONE = { width: 390, height: 844 };  // CSS pixels of a common phone, portrait
const FIRST_FRAME_BUDGET_MS = 2000;
const SAVE_FILE = '/data/PlayerProgress_{0}.dat';
const SETTINGS_FILE = '/data/settings.json';

// ---- Pictures ------------------------------------------------------------------------

async function canvasPicture(page, name) {
  const png = await page.locator('#canvas').screenshot();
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

// ---- The save file (see app/data/SaveFileFormat.*): tagged records around the JSON ----

function readRecord(bytes) {
  let count = 0, shift = 0, at = 22;
  for (;;) {
    const b = bytes[at++];
    count |= (b & 0x7f) << shift;
    if (!(b & 0x80)) break;
    shift += 7;
  }
  return JSON.parse(Buffer.from(bytes.slice(at, at + count)).toString('utf8'));
}

function writeRecord(header, record) {
  const text = Buffer.from(JSON.stringify(record), 'utf8');
  const count = [];
  for (let n = text.length; ; n >>>= 7) {
    count.push(n > 0x7f ? (n & 0x7f) | 0x80 : n);
    if (n <= 0x7f) break;
  }
  return Buffer.concat([Buffer.from(header.slice(0, 22)), Buffer.from(count), text, Buffer.from([0x0b])]);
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

// ---- The run: one phone, one page, in order -------------------------------------------

test('the browser build on a phone', async (t) => {
  assert.ok(URL, 'DROPLETS_WEB_URL is not set (run tests/web/run)');
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // No GPU here: WebGL2 on Chromium's software rasteriser; sound only after a gesture,
    // as on a phone.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required'],
  });
  t.after(() => browser.close());
  const context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  const cdp = await context.newCDPSession(page);
  const running = async (frames) => {
    await page.waitForFunction((n) => window.Module && Module.dropletsFrames >= n, frames,
                               { timeout: 30000 });
    assert.equal(await page.locator('#status.error').count(), 0,
                 await page.locator('#status').textContent());
  };

  await t.test('starts within the budget and draws the start panel', async () => {
    await page.goto(URL);
    await running(30);
    const firstFrame = await page.evaluate(() => Module.dropletsFirstFrameMs);
    t.diagnostic(`first frame ${Math.round(firstFrame)} ms after the page began loading`);
    assert.ok(firstFrame < FIRST_FRAME_BUDGET_MS, `first frame after ${firstFrame} ms`);
    const canvas = await page.locator('#canvas').boundingBox();
    assert.deepEqual([canvas.width, canvas.height], [PHONE.width, PHONE.height],
                     'the canvas fills the portrait screen');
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

  await t.test('a touch press and drag pours droplets', async () => {
    // The tap above started the level; drag the way a player steers and watch the liquid.
    const y = PHONE.height * 0.6;
    let most = 0;
    for (const [from, to] of [[0.5, 0.3], [0.3, 0.7], [0.7, 0.5]]) {
      await drag(page, cdp, [PHONE.width * from, y], [PHONE.width * to, y], 10, 40);
      most = Math.max(most, liquidPixels(await canvasPicture(page, 'pouring')));
    }
    t.diagnostic(`liquid pixels while pouring: ${most}`);
    assert.ok(most > 200, `no droplets seen (${most} liquid pixels)`);
  });

  await t.test('a reload keeps the saved level and settings', async () => {
    assert.equal(await storageIdle(page), true, 'the data folder did not reach IndexedDB');
    // Back to the start panel, where nothing is written, so the edit below races no save.
    await page.reload();
    await running(30);
    const saved = await readData(page, SAVE_FILE);
    const record = readRecord(saved);
    const settingsBefore = Buffer.from(await readData(page, SETTINGS_FILE)).toString('utf8');
    // A player two levels on with the sound switched, written as the game writes it (the
    // round need not be won for that) and stored like every write.
    const changed = structuredClone(record);
    changed.progress.level = record.progress.level + 2;
    changed.config.Music = !record.config.Music;
    const bytes = Array.from(writeRecord(saved, changed));
    await page.evaluate(([file, b]) => {
      Module.FS.writeFile(file, new Uint8Array(b));
      Module.dropletsStorage.sync();
    }, [SAVE_FILE, bytes]);
    assert.equal(await storageIdle(page), true);

    await page.reload();
    await running(60);
    const reloaded = readRecord(await readData(page, SAVE_FILE));
    assert.equal(reloaded.progress.level, changed.progress.level, 'level lost on reload');
    assert.equal(reloaded.config.Music, changed.config.Music, 'sound setting lost on reload');
    assert.equal(reloaded.config.Vibration, record.config.Vibration);
    const settingsAfter = Buffer.from(await readData(page, SETTINGS_FILE)).toString('utf8');
    assert.deepEqual(JSON.parse(settingsAfter), JSON.parse(settingsBefore), 'settings lost');
    await canvasPicture(page, 'reloaded');
  });

  assert.deepEqual(problems.filter((p) => !p.includes('favicon')), []);
});

// The browser build's start-up as a phone sees it (run by tests/web/startup): per load, a
// fresh browser profile with the phone's screen and a CPU throttle, the times of the first
// frame and of the game scene's first frame (the start panel) after navigation start, as
// the page notes them (web/WebMain.cpp), and the longest main-thread task until then (the
// Long Tasks API: tasks over 50 ms). Medians of the loads, beside the targets, and the
// download the service worker keeps; with --readme FILE the same table goes into the file
// between its startup markers.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { readSymbols, longestTask } = require('./cpuprofile.js');

const URL = process.env.DROPLETS_WEB_URL;
const CHROMIUM = process.env.DROPLETS_CHROMIUM;
const PHONE = { width: 390, height: 844 };
const BEGIN = '<!-- startup: begin (tests/web/startup writes this) -->';
const END = '<!-- startup: end -->';
const THROTTLES = [1, 4];
// Targets in ms after navigation start, by CPU throttle; the download in bytes.
const TARGETS = {
  firstFrame: { 1: 300, 4: 800 },
  startPanel: { 1: 1300, 4: 1600 },
  longestTask: { 1: null, 4: 200 },
};
const DOWNLOAD_TARGET = 1.3e6;

function args() {
  const out = { runs: 5, build: 'build/web', readme: '', profile: '' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in out) || argv[i + 1] === undefined) throw new Error(`bad argument ${argv[i]}`);
    out[key] = key === 'runs' ? Math.max(1, parseInt(argv[i + 1], 10)) : argv[i + 1];
  }
  return out;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Long tasks from the page's start, kept where the measuring script can read them.
function watchLongTasks() {
  window.__dropletsLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      window.__dropletsLongTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: 'longtask', buffered: true });
}

// With `profile`, the load runs under Chromium's sampling profiler, from before the
// navigation to the start panel; its profile comes back as `cpu`.
async function oneLoad(browser, throttle, profile = false) {
  const context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  try {
    await context.addInitScript(watchLongTasks);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    await page.goto(URL);
    await page.waitForFunction(() => window.Module && Module.dropletsGameFrameMs !== undefined,
                               null, { timeout: 60000, polling: 100 });
    const seen = await page.evaluate(() => ({
      firstFrame: Module.dropletsFirstFrameMs,
      startPanel: Module.dropletsGameFrameMs,
      tasks: window.__dropletsLongTasks,
      // Where the time went: the page's own marks (web/WebMain.cpp) and its downloads.
      marks: performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]),
      files: performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(),
                                                                  r.startTime, r.responseEnd]),
    }));
    if (profile) seen.cpu = (await cdp.send('Profiler.stop')).profile;
    const before = seen.tasks.filter((t) => t.start <= seen.startPanel);
    seen.longestTask = before.reduce((m, t) => Math.max(m, t.duration), 0);
    return seen;
  } finally {
    await context.close();
  }
}

// Every file the service worker keeps, as sent gzip and Brotli (images as they are).
function download(build) {
  const worker = fs.readFileSync(path.join(build, 'sw.js'), 'utf8');
  const list = JSON.parse(worker.match(/\[\s*"\.\/"[^\]]*\]/)[0]).filter((f) => f !== './');
  const size = (f) => fs.statSync(path.join(build, f)).size;
  const sent = (f, suffix) => fs.existsSync(path.join(build, f + suffix)) ? size(f + suffix) : size(f);
  const sum = (suffix) => list.reduce((s, f) => s + sent(f, suffix), 0);
  const data = (suffix) => sent('droplets.data', suffix);
  return { gzip: sum('.gz'), brotli: sum('.br'), files: list.length, dataGzip: data('.gz') };
}

const ms = (v) => `${Math.round(v).toLocaleString('en-US')} ms`;
const mb = (v) => `${(v / 1e6).toFixed(2)} MB`;
const verdict = (value, target) => target === null ? '' : value <= target ? 'met' : '**missed**';

function table(results, runs, dl, load) {
  const names = {
    firstFrame: 'First frame (the opening scene drawn)',
    startPanel: 'Start panel on screen (the game scene\'s first frame)',
    longestTask: 'Longest main-thread task until the start panel (Long Tasks API: over 50 ms)',
  };
  const lines = [
    `Headless Chromium (WebGL2 on SwiftShader), phone profile 390 x 844 at 3x with touch, ` +
      `times after navigation start, median of ${runs} fresh loads (a new browser profile ` +
      `each: no cache, no service worker), the loads' own figures in brackets; served by ` +
      `web/serve.py from this machine (${os.cpus().length} cores, shared: its 1-minute load ` +
      `average ${load.toFixed(1)} as the loads began; other work on it slows every figure):`,
    '',
    '| start-up in the browser | CPU | target | measured (median) | |',
    '|---|---|---|---|---|',
  ];
  for (const key of Object.keys(names)) {
    for (const throttle of THROTTLES) {
      const values = results[throttle].map((r) => r[key]);
      const m = median(values);
      const target = TARGETS[key][throttle];
      const shown = key === 'longestTask' && m === 0 ? 'none over 50 ms' : ms(m);
      const each = values.map((v) => Math.round(v)).join(', ');
      lines.push(`| ${names[key]} | ${throttle}x | ${target === null ? '' : '<= ' + ms(target)} | ` +
                 `${shown} (${each}) | ${verdict(m, target)} |`);
    }
  }
  lines.push(`| Download: the ${dl.files} files the service worker keeps, gzip (the assets ` +
             `file ${mb(dl.dataGzip)} of it) | | <= ${mb(DOWNLOAD_TARGET)} | ${mb(dl.gzip)} | ` +
             `${verdict(dl.gzip, DOWNLOAD_TARGET)} |`);
  lines.push(`| The same, Brotli | | | ${mb(dl.brotli)} | |`);
  return lines.join('\n');
}

function writeReadme(file, text) {
  const readme = fs.readFileSync(file, 'utf8');
  const start = readme.indexOf(BEGIN), end = readme.indexOf(END);
  if (start < 0 || end < start) throw new Error(`${file} has no startup markers`);
  fs.writeFileSync(file + '.tmp', readme.slice(0, start + BEGIN.length) + '\n' + text + '\n' +
                   readme.slice(end));
  fs.renameSync(file + '.tmp', file);
}

async function main() {
  const opts = args();
  if (!URL || !CHROMIUM) throw new Error('run through tests/web/startup');
  const browser = await chromium.launch({
    executablePath: CHROMIUM, headless: true, chromiumSandbox: process.getuid() !== 0,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const results = {};
  const load = os.loadavg()[0];
  let cpu = null;
  try {
    for (const throttle of THROTTLES) {
      results[throttle] = [];
      for (let i = 0; i < opts.runs; ++i) {
        const r = await oneLoad(browser, throttle);
        console.error(`startup: ${throttle}x load ${i + 1}: first frame ${ms(r.firstFrame)}, ` +
                      `start panel ${ms(r.startPanel)}, longest task ${ms(r.longestTask)}`);
        results[throttle].push(r);
        const at = (v) => Math.round(v);
        console.error('  files: ' + r.files.map(([n, a, b]) => `${n} ${at(a)}-${at(b)}`).join(', '));
        console.error('  marks: ' + r.marks.map(([n, t]) => `${n.replace('droplets: ', '')} ${at(t)}`).join(', '));
        console.error('  long tasks: ' + r.tasks.map((t) => `${at(t.start)}+${at(t.duration)}`).join(', '));
      }
    }
    if (opts.profile) cpu = (await oneLoad(browser, 4, true)).cpu;
  } finally {
    await browser.close();
  }
  if (cpu) {
    fs.writeFileSync(opts.profile, JSON.stringify(cpu));
    const symbols = readSymbols(path.join(opts.build, 'droplets.js.symbols'));
    console.error(`where the time goes (one more 4x load under the profiler, ${opts.profile}), ` +
                  'the frames and the start steps:\n' +
                  longestTask(cpu, symbols, /^\(anonymous namespace\)::Frame\(\)$/) + '\n' +
                  longestTask(cpu, symbols, /^\(anonymous namespace\)::StartStep\(void\*\)$/, 15));
  }
  const text = table(results, opts.runs, download(opts.build), load);
  console.log(text);
  if (opts.readme) writeReadme(opts.readme, text);
}

main().catch((e) => {
  console.error('startup: ' + (e.stack || e));
  process.exit(1);
});

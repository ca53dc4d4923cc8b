// The browser build's frame as a phone sees it (run by tests/web/bench): level 6 played by
// the bot (?autoplay=best) from its first droplet to the win, in a fresh browser profile
// with the phone's screen (390 x 844 CSS pixels at 3x, touch), at each CPU throttle. The
// page records its own frames (Module.dropletsFrameRecords, web/FrameRecords.h): the work
// inside the frame callback, the fixed steps' part of it and their count, the droplets
// alive and the bodies the 2D physics steps. Headless Chromium draws on a software GPU and
// shows a frame only every 50-83 ms, so each frame runs several fixed steps; the figure
// judged is the one-step frame: the frame's work with its fixed steps replaced by one
// (work - steps ms + steps ms / steps), what a 60 Hz frame would cost.
// Each throttle plays the level twice, once on each build of the page: the one-thread build
// and the threads build (?threads=1: WebAssembly threads, the 2D physics on two workers),
// the same level and bot in the same browser. The CPU throttle is asked for the page's pool
// worker as well as its main thread; where Chromium refuses it for workers, the worker runs
// at full speed, which favours the threads build, and the table says so. The page ships the threads build only where it
// beats the one-thread one by SHIP_RATIO at 4x (web/index.html, THREADS_SHIPPED).
// Each run also keeps Chromium's trace of the frame callbacks (FireAnimationFrame: wall and
// the main thread's CPU time), so a frame's time off the CPU is known: the page's own
// one-step CPU time and, for the worst frames, how much of them was waiting (in the GL
// submission: for the GPU process; elsewhere: for a core) and how much its own work.
// Prints "@web_frame ..." lines ("@web_frame_threads ..." for the threads build),
// "@web_threads ..." lines (the comparison), the table (with --readme FILE also between its
// markers there) and, with --profile, where the 4x frame's time goes (a CPU profile of a
// second 4x run of the shipped build, self time by part, wasm functions named from the
// build's symbol map).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { SAVE_FILE, readRecord, writeRecord } = require('./savefile.js');
const { readSymbols, nodeNames, tasks } = require('./cpuprofile.js');

const URL = process.env.DROPLETS_WEB_URL;
const CHROMIUM = process.env.DROPLETS_CHROMIUM;
const PHONE = { width: 390, height: 844 };
const LEVEL = 6;
const BEGIN = '<!-- web-frame: begin (tests/web/bench writes this) -->';
const END = '<!-- web-frame: end -->';
const THROTTLES = [1, 4];
// The one-step frame's targets in ms, by CPU throttle.
const TARGETS = { 1: { median: 3, p99: 6 }, 4: { median: 12, p99: 16.7 } };
// The threads build ships when its one-step frame median at 4x is at least this much faster.
const SHIP_RATIO = 1.3;
const BUILDS = { 'one-thread': '0', threads: '1' };
// Which build the page loads where it is isolated, as web/index.html says.
const THREADS_SHIPPED = /const THREADS_SHIPPED = true;/.test(
    fs.readFileSync(path.join(__dirname, '../../web/index.html'), 'utf8'));
const SHIPPED = THREADS_SHIPPED ? 'threads' : 'one-thread';
// A level that has not been won by then is reported as not won (the figures stand).
const LEVEL_TIMEOUT_MS = 300000;

function args() {
  const out = { readme: '', profile: '', symbols: '', 'from-profile': '', look: '' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in out) || argv[i + 1] === undefined) throw new Error(`bad argument ${argv[i]}`);
    out[key] = argv[i + 1];
  }
  return out;
}

// The value below which `share` of the values lie (nearest rank), as bench_level has it.
function percentile(values, share) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.round(share * (sorted.length - 1)))];
}

async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM, headless: true, chromiumSandbox: process.getuid() !== 0,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
}

// A fresh profile whose save file holds LEVEL: the page's first visit writes the file, the
// edit goes to IndexedDB as the game's own writes do, and the next load starts that level.
async function phoneOnLevel(browser) {
  const context = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.stack || e.message));
  await page.goto(URL);
  await page.waitForFunction(() => window.Module && Module.FS && Module.dropletsStorage &&
                                   Module.dropletsFrames >= 30, null, { timeout: 60000 });
  const stored = () => page.evaluate(() => Module.dropletsStorage.idle());
  if (!(await stored())) throw new Error('the data folder did not reach IndexedDB');
  const saved = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), SAVE_FILE);
  const record = readRecord(saved);
  record.progress.level = LEVEL;
  const bytes = Array.from(writeRecord(saved, record));
  await page.evaluate(([file, b]) => {
    Module.FS.writeFile(file, new Uint8Array(b));
    Module.dropletsStorage.sync();
  }, [SAVE_FILE, bytes]);
  if (!(await stored())) throw new Error(`level ${LEVEL} did not reach IndexedDB`);
  return { context, page, problems };
}

// The CPU throttle on the page's main thread and, where Chromium allows it, on every worker
// it starts (the threads build's pool), so the second thread is as slow as a phone's.
// Workers are reached through the page's own session (Target.sendMessageToTarget); returns
// the workers throttled and the refusal if any, read after the page has loaded.
async function throttleAll(cdp, rate) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const state = { workers: 0, refused: '' };
  const throttles = new Set();
  let nextId = 1;
  const send = (sessionId, method, params) => {
    const id = nextId++;
    cdp.send('Target.sendMessageToTarget',
             { sessionId, message: JSON.stringify({ id, method, params }) })
        .catch((e) => { state.refused = e.message; });
    return id;
  };
  // Every target attached waits for its go; only workers are throttled here.
  cdp.on('Target.attachedToTarget', ({ sessionId, targetInfo }) => {
    if (targetInfo.type === 'worker')
      throttles.add(send(sessionId, 'Emulation.setCPUThrottlingRate', { rate }));
    send(sessionId, 'Runtime.runIfWaitingForDebugger', {});
  });
  cdp.on('Target.receivedMessageFromTarget', ({ message }) => {
    const reply = JSON.parse(message);
    if (!throttles.has(reply.id)) return;
    if (reply.error) state.refused = reply.error.message;
    else ++state.workers;
  });
  await cdp.send('Target.setAutoAttach',
                 { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
  return state;
}

// One level played by the bot at `throttle` on one build: the page's records of every frame
// from the first droplet to the win; with `profile`, a CPU profile of the same frames as
// well.
// The page's animation-frame callbacks as Chromium's trace has them: wall time (dur) and
// the main thread's own CPU time (tdur), in ms, oldest first. A callback whose wall time
// is well above its CPU time waited: for the GPU process (a software one here) or for a
// core of the loaded machine, not on the page's own work.
async function startTrace(cdp) {
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => {
    for (const e of value)
      if (e.name === 'FireAnimationFrame' && e.ph === 'X' && e.tdur !== undefined)
        events.push({ ts: e.ts, wallMs: e.dur / 1e3, cpuMs: e.tdur / 1e3 });
  });
  await cdp.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReportEvents' });
  return async () => {
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.end');
    await done;
    return events.sort((a, b) => a.ts - b.ts);
  };
}

// Gives each frame record the CPU time its callback had (frame.cpuMs, frame.offCpuMs):
// the trace's callbacks and the records are the same frames in the same order, the trace
// starting a few frames apart; the shift that best matches wall times to work times wins.
function joinTrace(frames, callbacks) {
  if (callbacks.length === 0 || frames.length === 0) return false;
  let best = null;
  for (let shift = -callbacks.length + 1; shift < callbacks.length; ++shift) {
    let misfit = 0, matched = 0;
    for (let i = 0; i < frames.length; ++i) {
      const c = callbacks[i + shift];
      if (!c) continue;
      misfit += Math.abs(c.wallMs - frames[i].workMs);
      ++matched;
    }
    if (matched < 0.9 * frames.length) continue;
    if (!best || misfit / matched < best.misfit) best = { shift, misfit: misfit / matched };
  }
  if (!best) return false;
  frames.forEach((f, i) => {
    const c = callbacks[i + best.shift];
    if (!c) return;
    f.cpuMs = c.cpuMs;
    f.offCpuMs = Math.max(0, c.wallMs - c.cpuMs);
  });
  return true;
}

async function playLevel(browser, throttle, build, profile, trace = false) {
  const { context, page, problems } = await phoneOnLevel(browser);
  try {
    const cdp = await context.newCDPSession(page);
    const throttled = await throttleAll(cdp, throttle);
    await page.goto(URL + `?autoplay=best&threads=${BUILDS[build]}`);
    await page.waitForFunction(() => window.Module && Module.dropletsRecordFrames, null,
                               { timeout: 60000, polling: 50 });
    const threads = await page.evaluate(() => Module.dropletsThreads === true &&
                                              Module.HEAPU8.buffer instanceof SharedArrayBuffer);
    if (threads !== (build === 'threads'))
      throw new Error(`the page did not load the ${build} build (is it cross-origin isolated?)`);
    const endTrace = trace ? await startTrace(cdp) : null;
    await page.evaluate(() => Module.dropletsRecordFrames(true));
    const frames = [];
    // The level is over once its end panel is up: won (panel 1) or lost (panel 2).
    let last = 0, profiling = false, panel = 0;
    const deadline = Date.now() + LEVEL_TIMEOUT_MS;
    while (!panel && Date.now() < deadline && problems.length === 0) {
      await page.waitForTimeout(500);
      const records = await page.evaluate((after) => Module.dropletsFrameRecords(after), last);
      for (const r of records) {
        if (r.index !== last + 1 && last > 0)
          throw new Error(`frames ${last + 1}-${r.index - 1} were not read in time`);
        last = r.index;
        if (panel) continue;
        if (r.panel) panel = r.panel;
        else if (r.poured > 0) frames.push(r);
      }
      if (profile && !profiling && frames.length > 0) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
        await cdp.send('Profiler.start');
        profiling = true;
      }
    }
    const cpu = profiling ? (await cdp.send('Profiler.stop')).profile : null;
    if (endTrace && !joinTrace(frames, await endTrace()))
      throw new Error('the trace had no animation frames to match the records');
    if (problems.length) throw new Error('the page stopped: ' + problems[0]);
    return { frames, won: panel === 1, lost: panel === 2, cpu,
             workerThrottled: throttled.workers > 0, workerRefusal: throttled.refused };
  } finally {
    await context.close();
  }
}

// A frame's work with its fixed steps counted as one (the frame's other work plus one step).
const oneStepMs = (f) => f.workMs - f.stepsMs + f.stepsMs / f.steps;

// The run's WORST one-step frames, each with what happened in it: its fixed steps, the
// droplets and bodies it added, the droplets poured and whether the wasm heap grew.
const WORST = 8;
function worstFrames(frames) {
  const rows = frames.map((f, i) => ({ f, before: frames[i - 1] || f }))
    .filter(({ f }) => f.steps > 0)
    .sort((a, b) => oneStepMs(b.f) - oneStepMs(a.f)).slice(0, WORST);
  const signed = (v) => (v >= 0 ? '+' : '') + v;
  const mb = (bytes) => (bytes / 2 ** 20).toFixed(0);
  return rows.map(({ f, before }) =>
    `frame ${f.index} one_step_ms ${fixed(oneStepMs(f))} work_ms ${fixed(f.workMs)} ` +
    `steps ${f.steps} steps_ms ${fixed(f.stepsMs)} other_ms ${fixed(f.workMs - f.stepsMs)} ` +
    `(draw_ms ${fixed(f.drawMs)} submit_ms ${fixed(f.submitMs)} ` +
    `upload_kb ${fixed(f.uploadBytes / 1024, 0)}) ` +
    `alive ${f.alive} (${signed(f.alive - before.alive)}) ` +
    `bodies ${f.bodies} (${signed(f.bodies - before.bodies)}) ` +
    `poured ${signed(f.poured - before.poured)} heap_mb ${mb(f.heapBytes)}` +
    (f.cpuMs !== undefined ? ` off_cpu_ms ${fixed(f.offCpuMs)}` : '') +
    (f.heapBytes > before.heapBytes ? ` (grew from ${mb(before.heapBytes)})` : ''));
}

// A one-step frame's own CPU time: the time its callback was off the CPU taken out of the
// frame's other work (it may have fallen in a step, hence never below one step).
const ownOneStepMs = (f) => Math.max(f.stepsMs / f.steps, oneStepMs(f) - f.offCpuMs);

// Where the worst one-step frames' time went (the worst SPIKE_SHARE of them, at least 3),
// in shares of their one-step ms: off the CPU inside the GL submission (waiting for the GPU
// process), off the CPU elsewhere (the machine's other work had the core) and the page's
// own CPU work.
const SPIKE_SHARE = 0.05;
function spikeCauses(stepping) {
  const traced = stepping.filter((f) => f.offCpuMs !== undefined);
  if (traced.length === 0) return null;
  const count = Math.max(3, Math.ceil(SPIKE_SHARE * traced.length));
  const worst = [...traced].sort((a, b) => oneStepMs(b) - oneStepMs(a)).slice(0, count);
  let total = 0, gl = 0, elsewhere = 0;
  for (const f of worst) {
    const ms = oneStepMs(f);
    const off = Math.min(f.offCpuMs, ms);
    total += ms;
    gl += Math.min(off, f.submitMs);
    elsewhere += off - Math.min(off, f.submitMs);
  }
  return { frames: worst.length, glWait: gl / total, descheduled: elsewhere / total,
           own: 1 - (gl + elsewhere) / total };
}

function figures(throttle, build, run) {
  const stepping = run.frames.filter((f) => f.steps > 0);
  const oneStep = stepping.map(oneStepMs);
  // Chromium throttles the CPU by pausing the thread, so under a throttle the trace cannot
  // tell a wait from the throttle's own pauses: the split is made unthrottled only.
  const traced = throttle === 1 ? stepping.filter((f) => f.offCpuMs !== undefined) : [];
  const own = traced.map(ownOneStepMs);
  return {
    throttle,
    build,
    won: run.won,
    ended: run.won ? 'won' : run.lost ? 'lost' : 'not over in time',
    frames: run.frames.length,
    oneStepMedian: percentile(oneStep, 0.5),
    oneStepP99: percentile(oneStep, 0.99),
    ownOneStepMedian: percentile(own, 0.5),
    ownOneStepP99: percentile(own, 0.99),
    causes: spikeCauses(traced),
    stepMedian: percentile(stepping.map((f) => f.stepsMs / f.steps), 0.5),
    workMedian: percentile(run.frames.map((f) => f.workMs), 0.5),
    workP99: percentile(run.frames.map((f) => f.workMs), 0.99),
    stepsMedian: percentile(run.frames.map((f) => f.steps), 0.5),
    peakAlive: Math.max(0, ...run.frames.map((f) => f.alive)),
    peakBodies: Math.max(0, ...run.frames.map((f) => f.bodies)),
    heapMb: Math.max(0, ...run.frames.map((f) => f.heapBytes)) / 2 ** 20,
    worst: worstFrames(run.frames),
    workerThrottled: run.workerThrottled,
    workerRefusal: run.workerRefusal,
  };
}

const fixed = (v, digits = 2) => Number.isFinite(v) ? v.toFixed(digits) : 'nan';

function webFrameLine(f) {
  const tag = f.build === 'threads' ? '@web_frame_threads' : '@web_frame';
  return `${tag} ${f.throttle}x one_step_median_ms ${fixed(f.oneStepMedian)} ` +
         `one_step_p99_ms ${fixed(f.oneStepP99)} step_median_ms ${fixed(f.stepMedian)} ` +
         `work_median_ms ${fixed(f.workMedian)} work_p99_ms ${fixed(f.workP99)} ` +
         `steps_median ${f.stepsMedian} peak_alive ${f.peakAlive} peak_bodies ${f.peakBodies} ` +
         `heap_mb ${fixed(f.heapMb, 0)} ` +
         `frames ${f.frames} won ${f.won ? 'yes' : 'no'}`;
}

const ms = (v) => `${fixed(v)} ms`;
const verdict = (value, target) => value <= target ? 'met' : '**missed**';

// The one-thread build's one-step frame median over the threads build's, by throttle.
function comparison(results, throttle) {
  const of = (build) => results.find((f) => f.throttle === throttle && f.build === build);
  const one = of('one-thread'), two = of('threads');
  return { throttle, one, two, ratio: one.oneStepMedian / two.oneStepMedian };
}

const pct = (v) => `${(100 * v).toFixed(0)}`;
function webSpikesLine(f) {
  const c = f.causes;
  if (!c) return `@web_spikes ${f.throttle}x ${f.build} not_split (throttled or untraced)`;
  return `@web_spikes ${f.throttle}x ${f.build} own_one_step_median_ms ` +
         `${fixed(f.ownOneStepMedian)} own_one_step_p99_ms ${fixed(f.ownOneStepP99)} ` +
         `worst_frames ${c.frames} gl_wait_pct ${pct(c.glWait)} ` +
         `descheduled_pct ${pct(c.descheduled)} own_work_pct ${pct(c.own)}`;
}

function webThreadsLine(c) {
  const ships = c.throttle === 4 ? ` ships ${c.ratio >= SHIP_RATIO ? 'yes' : 'no'}` : '';
  return `@web_threads ${c.throttle}x one_thread_over_threads ${fixed(c.ratio)} ` +
         `one_thread_ms ${fixed(c.one.oneStepMedian)} threads_ms ${fixed(c.two.oneStepMedian)} ` +
         `one_thread_step_ms ${fixed(c.one.stepMedian)} threads_step_ms ${fixed(c.two.stepMedian)}` +
         ships;
}

// How the throttle reached the threads build's pool worker, for the table's text.
function workerNote(all) {
  const runs = all.filter((f) => f.build === 'threads' && f.throttle > 1);
  if (runs.every((f) => f.workerThrottled)) return 'with the throttle on its pool worker too';
  const refusal = runs.map((f) => f.workerRefusal).find((r) => r) || 'no worker attached';
  return `with its pool worker unthrottled (Chromium refused: "${refusal}"), so at 4x ` +
         `its second thread ran at full speed, which favours it: its figure is the most the ` +
         `threads build gains here`;
}

// The ratio's verdict and what the page does (web/index.html decides, not this run).
function shipVerdict(ratio) {
  const met = ratio >= SHIP_RATIO ? 'met' : '**missed**';
  return `${met}: ${THREADS_SHIPPED ? 'shipped' : 'not shipped'} (web/index.html)`;
}

function table(all, load, loadAfter) {
  const results = all.filter((f) => f.build === SHIPPED);
  const lines = [
    `Headless Chromium (WebGL2 on SwiftShader), phone profile 390 x 844 at 3x with touch, ` +
      `level ${LEVEL} played by the bot (\`?autoplay=best\`) from its first droplet to its ` +
      `end panel (the win, or the loss its row names), one run a CPU throttle, every frame ` +
      `of it (the step figures: those that ran a fixed step); the page's own figures ` +
      `(web/FrameRecords.h: main-thread time inside the frame callback). The one-step ` +
      `frame is a frame's work with its fixed steps counted as one (the frame's other work ` +
      `plus one step's ms), what a 60 Hz frame costs; its own CPU time takes out the time ` +
      `the frame callback was off the CPU (Chromium's trace: its wall time less its ` +
      `thread time; unthrottled only, as the throttle works by pausing the thread); ` +
      `served by web/serve.py from this ` +
      `machine (${os.cpus().length} cores, shared: its 1-minute load average ` +
      `${load.toFixed(1)} as the runs began, ${loadAfter.toFixed(1)} as they ended). The ` +
      `rows above the threads rows are the ${SHIPPED} build's, the one the page loads; ` +
      `each throttle ran the one-thread build, then the threads build (WebAssembly ` +
      `threads, the 2D physics on two workers) ${workerNote(all)}:`,
    '',
    '| the page\'s frame, level 6 | CPU | target | measured | |',
    '|---|---|---|---|---|',
  ];
  for (const f of results) {
    const t = TARGETS[f.throttle];
    lines.push(`| One-step frame, median | ${f.throttle}x | <= ${ms(t.median)} | ` +
               `${ms(f.oneStepMedian)} | ${verdict(f.oneStepMedian, t.median)} |`);
    lines.push(`| One-step frame, 99th percentile | ${f.throttle}x | <= ${ms(t.p99)} | ` +
               `${ms(f.oneStepP99)} | ${verdict(f.oneStepP99, t.p99)} |`);
  }
  // (Unthrottled only: under a throttle its pauses are time off the CPU too.)
  for (const f of results) {
    if (!f.causes) continue;
    lines.push(`| One-step frame's own CPU time (the trace's thread time), median / 99th ` +
               `percentile | ${f.throttle}x | | ${ms(f.ownOneStepMedian)} / ` +
               `${ms(f.ownOneStepP99)} | |`);
    lines.push(`| The worst ${pct(SPIKE_SHARE)} % of one-step frames (${f.causes.frames}): ` +
               `their time off the CPU in the GL submission / off the CPU elsewhere / the ` +
               `page's own work | ${f.throttle}x | | ${pct(f.causes.glWait)} % / ` +
               `${pct(f.causes.descheduled)} % / ${pct(f.causes.own)} % | |`);
  }
  for (const f of results) {
    lines.push(`| One fixed step, median | ${f.throttle}x | | ${ms(f.stepMedian)} | |`);
    lines.push(`| Whole frame's work (all its steps), median / 99th percentile | ` +
               `${f.throttle}x | | ${ms(f.workMedian)} / ${ms(f.workP99)} | |`);
    lines.push(`| Fixed steps per frame, median; frames recorded | ${f.throttle}x | | ` +
               `${f.stepsMedian}; ${f.frames} | |`);
    lines.push(`| Most droplets alive at once; most bodies stepped at once | ${f.throttle}x | | ` +
               `${f.peakAlive}; ${f.peakBodies} | |`);
    lines.push(`| Level won by the bot | ${f.throttle}x | yes | ${f.won ? 'yes' : f.ended} | ` +
               `${f.won ? 'met' : '**missed**'} |`);
  }
  for (const throttle of THROTTLES) {
    const c = comparison(all, throttle);
    lines.push(`| Threads build: one-step frame median / 99th percentile; one fixed step, ` +
               `median | ${throttle}x | | ${ms(c.two.oneStepMedian)} / ${ms(c.two.oneStepP99)}; ` +
               `${ms(c.two.stepMedian)} | ${c.two.won ? '' : 'level ' + c.two.ended} |`);
  }
  for (const throttle of [...THROTTLES].reverse()) {
    const c = comparison(all, throttle);
    const judged = throttle === 4;
    lines.push(`| Threads build (WebAssembly threads, two physics workers) against the ` +
               `one-thread build: one-step frame median, one-thread over threads | ` +
               `${throttle}x | ${judged ? `>= ${SHIP_RATIO} to ship it` : ''} | ` +
               `${fixed(c.ratio)} (${ms(c.one.oneStepMedian)} / ${ms(c.two.oneStepMedian)}) | ` +
               `${judged ? shipVerdict(c.ratio) : ''} |`);
  }
  return lines.join('\n');
}

function writeReadme(file, text) {
  const readme = fs.readFileSync(file, 'utf8');
  const start = readme.indexOf(BEGIN), end = readme.indexOf(END);
  if (start < 0 || end < start) throw new Error(`${file} has no web-frame markers`);
  fs.writeFileSync(file + '.tmp', readme.slice(0, start + BEGIN.length) + '\n' + text + '\n' +
                   readme.slice(end));
  fs.renameSync(file + '.tmp', file);
}

// ---- Where the time goes: the CPU profile's self time by part ---------------------------

// The part of the frame a function belongs to, by its (demangled) name.
const PARTS = [
  ['idle', /^\((idle|program)\)$/],
  ['garbage collection', /^\(garbage collector\)$/],
  ['calls between WebAssembly and JS', /^(wasm-to-js|js-to-wasm)/],
  ['trigger pass (platform/physics2d Triggers, PairCounter)', /physics2d.*(Trigger|PairCounter|Sensor)/],
  ['Box2D', /^(b2|_b2)|enki/],
  ['other 2D physics (platform/physics2d)', /physics2d/],
  ['3D physics (Bullet)', /^bt|physics3d/],
  ['the bot (app/bot: its course trace and steering)', /droplets::(CourseTrace|AutoPlayer|DragCounter)/],
  ['WebGL calls (the JS side and the browser\'s GL)', /^(_?gl[A-Z]|_emscripten_gl|emscriptenWebGL|webgl|GL\.)/i],
  ['render (platform/render)', /engine::render|render::|Render/],
  ['sound (OpenAL on Web Audio, JS)', /Audio|^_?al[A-Z]|AL\./],
  ['memory (malloc, free, memcpy)', /^(dlmalloc|dlfree|malloc|free|memcpy|memset|memmove|operator new|operator delete|sbrk)/],
  ['engine core (objects, components, routines)', /engine::(ObjectLifecycle|Engine|SystemList|Routine|GameObject|Transform|Component|Frame)/],
  ['C++ runtime (dynamic_cast, exceptions)', /__cxxabiv1|__dynamic_cast|__cxa_/],
  ['page JS (emscripten glue, the frame loop, the clock)', /^(\(anonymous\)|requestAnimationFrame|_emscripten_get_now|[a-z_$][\w$]*)$/i],
  ['game and engine, other (app/, platform/)', /./],
];

function breakdown(cpu, symbols) {
  const idIndex = new Map(cpu.nodes.map((n, i) => [n.id, i]));
  const self = new Array(cpu.nodes.length).fill(0);
  for (let i = 0; i < cpu.samples.length; ++i) {
    const dt = cpu.timeDeltas[i + 1] !== undefined ? cpu.timeDeltas[i + 1] : 0;
    self[idIndex.get(cpu.samples[i])] += dt;
  }
  const names = nodeNames(cpu, symbols);
  const byFunction = new Map(), byPart = new Map();
  let total = 0, busy = 0;
  names.forEach((name, i) => {
    if (self[i] === 0) return;
    total += self[i];
    const part = PARTS.find(([, re]) => re.test(name))[0];
    byPart.set(part, (byPart.get(part) || 0) + self[i]);
    if (part !== 'idle') {
      busy += self[i];
      byFunction.set(name, (byFunction.get(name) || 0) + self[i]);
    }
  });
  const share = (v) => `${(100 * v / busy).toFixed(1)} %`;
  const lines = [`profile: ${(total / 1e3).toFixed(0)} ms sampled, ${(busy / 1e3).toFixed(0)} ms ` +
                 'busy; self time by part (shares of the busy time):'];
  for (const [part, t] of [...byPart].sort((a, b) => b[1] - a[1]))
    if (part !== 'idle') lines.push(`  ${share(t).padStart(7)}  ${part}`);
  lines.push('the busiest functions (self time):');
  for (const [name, t] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 20))
    lines.push(`  ${share(t).padStart(7)}  ${name.slice(0, 110)}`);
  return lines.join('\n');
}

// The profiled run's worst frames by their work besides the fixed steps (the part a
// one-step frame keeps whole), each with the functions that work spent its time in.
const FRAME_CALLBACK = /^\(anonymous namespace\)::Frame\(\)$/;
// The fixed steps' functions (the loop that runs them is inlined): the systems' FixedStep
// and the components' Step, not the app's own Step (the whole frame).
const FIXED_STEPS = /::FixedStep\(engine::Engine&, float\)$|^(?!droplets::App::)[\w:]+::Step\(\)$/;
function worstProfiledFrames(cpu, symbols, count = 6, top = 8) {
  const frames = tasks(cpu, symbols, FRAME_CALLBACK, FIXED_STEPS);
  if (frames.length === 0) return 'no frame callback in the profile';
  const other = (t) => t.ms - t.asideMs;
  const lines = [`the worst ${count} of ${frames.length} frames by their work besides the ` +
                 'fixed steps (ms of samples), and where that work went (inclusive):'];
  for (const t of [...frames].sort((a, b) => other(b) - other(a)).slice(0, count)) {
    lines.push(`  ${fixed(other(t), 1)} ms besides ${fixed(t.asideMs, 1)} ms of fixed steps:`);
    // The frame callback's own callers and itself hold all of it: only what lies below.
    const below = [...t.inclusive].filter(([, ms]) => ms < 0.97 * other(t))
      .sort((a, b) => b[1] - a[1]).slice(0, top);
    for (const [name, ms] of below) lines.push(`    ${fixed(ms, 1).padStart(6)}  ${name.slice(0, 120)}`);
  }
  return lines.join('\n');
}

async function main() {
  const opts = args();
  if (opts['from-profile']) {  // a kept profile again, after a change of PARTS
    const cpu = JSON.parse(fs.readFileSync(opts['from-profile'], 'utf8'));
    const symbols = readSymbols(opts.symbols);
    console.log(breakdown(cpu, symbols) + '\n' + worstProfiledFrames(cpu, symbols));
    return;
  }
  if (!URL || !CHROMIUM) throw new Error('run through tests/web/bench');
  if (opts.look) {  // --look THROTTLE: one run of the shipped build, its line and worst frames
    const throttle = Number(opts.look);
    const browser = await launch();
    try {
      const run = await playLevel(browser, throttle, SHIPPED, Boolean(opts.profile), true);
      const f = figures(throttle, SHIPPED, run);
      fs.writeFileSync(path.join(__dirname, '../../build/web-test/look-frames.json'),
                       JSON.stringify(run.frames));
      console.log(webFrameLine(f));
      console.log(webSpikesLine(f));
      for (const line of f.worst) console.log(`  worst ${line}`);
      if (run.cpu) {
        fs.writeFileSync(opts.profile, JSON.stringify(run.cpu));
        console.log(worstProfiledFrames(run.cpu, readSymbols(opts.symbols)));
      }
    } finally {
      await browser.close();
    }
    return;
  }
  const load = os.loadavg()[0];
  const browser = await launch();
  const results = [];
  let cpu = null, loadAfter = load;
  try {
    for (const throttle of THROTTLES) {
      for (const build of Object.keys(BUILDS)) {
        const f = figures(throttle, build,
                          await playLevel(browser, throttle, build, false, true));
        console.log(webFrameLine(f));
        console.log(webSpikesLine(f));
        for (const line of f.worst) console.log(`  worst ${line}`);
        results.push(f);
      }
      console.log(webThreadsLine(comparison(results, throttle)));
    }
    loadAfter = os.loadavg()[0];
    if (opts.profile) cpu = (await playLevel(browser, 4, SHIPPED, true)).cpu;
  } finally {
    await browser.close();
  }
  const text = table(results, load, loadAfter);
  console.log(text);
  if (opts.readme) writeReadme(opts.readme, text);
  if (cpu) {
    fs.writeFileSync(opts.profile, JSON.stringify(cpu));
    console.log(`\nwhere the 4x frame's time goes (a second 4x run under the profiler, ` +
                `${opts.profile}):\n` + breakdown(cpu, readSymbols(opts.symbols)) + '\n' +
                worstProfiledFrames(cpu, readSymbols(opts.symbols)));
  }
  if (results.some((f) => !f.won)) process.exitCode = 1;
}

main().catch((e) => {
  console.error('bench: ' + (e.stack || e));
  process.exit(1);
});

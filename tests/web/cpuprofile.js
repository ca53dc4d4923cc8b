// Reading Chromium's CPU profiles of the page (tests/web/bench, tests/web/startup): wasm
// functions named from the build's symbol map (droplets.js.symbols), C++ names demangled,
// and the longest task of a profile taken apart by the functions it spent its time in.
'use strict';
const fs = require('node:fs');
const { execFileSync } = require('node:child_process');

// Wasm function index -> name, from the build's symbol map ("index:name" lines).
function readSymbols(file) {
  const names = new Map();
  if (!file || !fs.existsSync(file)) return names;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    // The map writes a name's other characters than letters, digits and '_' as \XX (hex).
    if (colon > 0)
      names.set(Number(line.slice(0, colon)), line.slice(colon + 1).replace(
          /\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
  }
  return names;
}

function demangle(names) {
  try {
    return execFileSync('c++filt', { input: names.join('\n'), encoding: 'utf8',
                                     maxBuffer: 64 << 20 }).split('\n');
  } catch {
    return names;
  }
}

// Each profile node's readable name (the symbol map's for wasm functions, demangled).
function nodeNames(cpu, symbols) {
  const raw = cpu.nodes.map((n) => {
    const name = n.callFrame.functionName || '(anonymous)';
    const m = /^(?:wasm-function\[|\$func)(\d+)\]?$/.exec(name);
    return m && symbols.has(Number(m[1])) ? symbols.get(Number(m[1])) : name;
  });
  return demangle(raw);
}

const IDLE = /^\((idle|program|garbage collector)\)$/;

// The profile's tasks: stretches of samples in a row whose stack holds a function that
// `entry` matches (the page's frame callback, a start step), each taken apart by
// function: inclusive time (the function anywhere on the stack, counted once a sample)
// and self time, in ms of the profile's own clock. With `aside`, the samples whose stack
// holds a function it matches count only in the task's `asideMs` (a frame's fixed steps,
// so that the rest of its work is what its functions show).
function tasks(cpu, symbols, entry, aside = null) {
  const names = nodeNames(cpu, symbols);
  const index = new Map(cpu.nodes.map((n, i) => [n.id, i]));
  const parent = new Array(cpu.nodes.length).fill(-1);
  cpu.nodes.forEach((n, i) => (n.children || []).forEach((c) => (parent[index.get(c)] = i)));
  const dt = (i) => (cpu.timeDeltas[i + 1] !== undefined ? cpu.timeDeltas[i + 1] : 0);
  const stack = (i) => {
    const out = [];
    for (let n = index.get(cpu.samples[i]); n >= 0; n = parent[n]) out.push(names[n]);
    return out;
  };
  const found = [];
  let current = null;
  for (let i = 0; i < cpu.samples.length; ++i) {
    const s = stack(i);
    if (IDLE.test(s[0]) || !s.some((name) => entry.test(name))) {
      current = null;
      continue;
    }
    if (!current)
      found.push((current = { ms: 0, asideMs: 0, inclusive: new Map(), self: new Map() }));
    const ms = dt(i) / 1e3;
    current.ms += ms;
    if (aside && s.some((name) => aside.test(name))) {
      current.asideMs += ms;
      continue;
    }
    current.self.set(s[0], (current.self.get(s[0]) || 0) + ms);
    for (const name of new Set(s)) current.inclusive.set(name, (current.inclusive.get(name) || 0) + ms);
  }
  return found;
}

// The longest of the tasks `entry` matches, its `top` largest functions by inclusive and
// by self time.
function longestTask(cpu, symbols, entry, top = 40) {
  const found = tasks(cpu, symbols, entry);
  if (found.length === 0) return `no task of ${entry} in the profile`;
  const longest = found.reduce((a, b) => (b.ms > a.ms ? b : a));
  const rows = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([name, ms]) => `  ${ms.toFixed(1).padStart(7)} ms  ${name.slice(0, 150)}`);
  return [`the longest of ${found.length} tasks of ${entry}: ${longest.ms.toFixed(1)} ms of ` +
          `samples (all: ${found.map((t) => t.ms.toFixed(0)).join(', ')}); by function, ` +
          'inclusive (on the stack):', ...rows(longest.inclusive), 'self time:',
          ...rows(longest.self)].join('\n');
}

module.exports = { readSymbols, demangle, nodeNames, tasks, longestTask };

// The save file (see app/data/SaveFileFormat.*): tagged records around the JSON. Read and
// written by the browser test and the frame benchmark to start the game on a chosen level.
'use strict';

const SAVE_FILE = '/data/PlayerProgress_{0}.dat';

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

module.exports = { SAVE_FILE, readRecord, writeRecord };

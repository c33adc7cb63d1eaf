// Shows a page in headless Chromium at window sizes given as WIDTHxHEIGHT,
// through the browser's own debugging protocol on a pipe (a window of the
// command line is never narrower than 500 pixels; a phone is emulated).
// For each size it writes a screenshot SIZE.png into OUT_DIR and prints
// one line of JSON: the size, the milliseconds to the load event, and the
// document's width against the window's ([scrollWidth, clientWidth]) as
// loaded and with every <details> opened.
//   node report_window.js CHROMIUM PAGE OUT_DIR SIZE...
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');

const [chromium, page, outDir, ...sizes] = process.argv.slice(2);
const args = ['--headless', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--user-data-dir=' + outDir + '/profil', 'about:blank'];
if (process.getuid() === 0) args.unshift('--no-sandbox');
// The protocol runs on the descriptors 3 (to the browser) and 4 (from it).
const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let log = '';
browser.stderr.on('data', (d) => { log += d; });

let nextId = 1;
let buffer = '';
const answers = new Map();
const events = [];
browser.stdio[4].on('data', (d) => {
  buffer += d.toString('utf8');
  for (let end; (end = buffer.indexOf('\0')) >= 0;) {
    const m = JSON.parse(buffer.slice(0, end));
    buffer = buffer.slice(end + 1);
    if (m.id && answers.has(m.id)) {
      answers.get(m.id)(m);
      answers.delete(m.id);
    } else {
      events.push(m);
    }
  }
});

function send(method, params, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params: params || {}, sessionId }) + '\0');
  return new Promise((resolve, reject) => answers.set(id, (m) => {
    if (m.error) reject(new Error(method + ': ' + m.error.message));
    else resolve(m.result);
  }));
}

function nextEvent(method, sessionId) {
  return new Promise((resolve) => {
    const look = () => {
      const i = events.findIndex((e) => e.method === method && e.sessionId === sessionId);
      if (i >= 0) resolve(events.splice(i, 1)[0]);
      else setTimeout(look, 20);
    };
    look();
  });
}

async function widths(sessionId) {
  const r = await send('Runtime.evaluate', {
    expression: 'JSON.stringify([document.documentElement.scrollWidth, ' +
                'document.documentElement.clientWidth])',
    returnByValue: true }, sessionId);
  return JSON.parse(r.result.value);
}

(async () => {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  for (const size of sizes) {
    const [width, height] = size.split('x').map(Number);
    await send('Emulation.setDeviceMetricsOverride',
               { width, height, deviceScaleFactor: 1, mobile: width < 600 }, sessionId);
    const start = Date.now();
    await send('Page.navigate', { url: 'file://' + page }, sessionId);
    await nextEvent('Page.loadEventFired', sessionId);
    const ms = Date.now() - start;
    const closed = await widths(sessionId);
    const shot = await send('Page.captureScreenshot', { format: 'png' }, sessionId);
    fs.writeFileSync(outDir + '/' + size + '.png', Buffer.from(shot.data, 'base64'));
    await send('Runtime.evaluate',
               { expression: 'document.querySelectorAll("details").forEach((d) => { d.open = true; })' },
               sessionId);
    const open = await widths(sessionId);
    console.log(JSON.stringify({ size, ms, closed, open }));
  }
  await send('Browser.close');
})().catch((e) => {
  console.error(e.message + '\n' + log);
  browser.kill();
  process.exit(1);
});

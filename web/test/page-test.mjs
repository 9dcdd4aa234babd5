// The browser build played in Debian's headless Chromium, through the DevTools protocol (over the pipe
// Chromium offers with --remote-debugging-pipe, so nothing but node itself is needed).
//
//   node web/test/page-test.mjs --server build/purrfall-services --site build/web/site [--desktop build/purrfall]
//        [--renderer cpu|gpu] [--size 540x960] [--measure SECONDS] [--screenshots DIR] [--reference PNG]
//        [--quick] [--remote] [--query 'env=NAME=VALUE&...' (more of the page's address)]
//
// It starts purrfall-services serving the page, loads it as a new player, answers the advert question,
// compares the start panel with the desktop build's (its headless driver draws it, within the screenshot
// test's tolerance), plays a game by taps until the score changes and
// on to its end, reloads the page and finds the coins and the best score kept, and prints one JSON line of
// figures: time to interactive, bytes over the wire, frame time (mean, p50, p99) while playing.
// Exit status 0 when every check holds, 1 otherwise (the failed check on standard error).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : true]);
  return pairs;
}, []));
const serverBinary = args.server || 'build/purrfall-services';
const site = args.site || 'build/web/site';
const [width, height] = (args.size || '540x960').split('x').map(Number);
const renderer = args.renderer || 'cpu';
const measureSeconds = Number(args.measure || 10);
const desktop = args.desktop || 'build/purrfall';
// The start panel is compared once its opening animations have settled: they start with the app, and the
// advert question before it comes after an advert network's start-up that takes real time, so a second
// after it the two builds are at different moments of them. Three seconds after, both are at rest.
const SETTLED_SECONDS = 3.0;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'purrfall-page-'));
const started = [];
const failures = [];
const figures = {};

function fail(message) {
  if (Object.keys(figures).length) console.log(JSON.stringify(figures));
  console.error('page-test: ' + message);
  for (const child of started) child.kill('SIGKILL');
  process.exit(1);
}
const debug = (...m) => { if (process.env.PAGE_TEST_DEBUG) console.error('page-test:', ...m); };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// ---- PNG: Chromium's screenshots and the committed ones (8-bit, RGB or RGBA, not interlaced)
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      type = body[9];
    } else if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error('PNG colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

// The screenshot test's measure: the mean difference over the colour channels, and the share of pixels
// whose largest channel difference passes the threshold.
function compare(a, b, threshold) {
  if (a.width !== b.width || a.height !== b.height) return { mean: 1e9, shareOver: 1e9 };
  let sum = 0, over = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let most = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.rgba[i + c] - b.rgba[i + c]);
      sum += d; most = Math.max(most, d);
    }
    if (most > threshold) ++over;
  }
  const pixels = a.rgba.length / 4;
  return { mean: sum / (pixels * 3), shareOver: over / pixels };
}

// The desktop build's start panel at the same moment, drawn by its headless driver as the screenshot
// script draws docs/screenshots (540x960, seed 1, a first run that asks the advert question), drawing every
// frame as the page does.
function desktopStartPanel() {
  const dir = path.join(work, 'desktop');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'config.json'), '{"adverts": {"askConsent": true}}');
  const shot = path.join(work, 'desktop-start-panel.png');
  fs.writeFileSync(path.join(work, 'desktop.txt'), [
    'waituntil objects.adConsentPanel.active == true timeout 3', 'wait 1.6',
    'click adConsentPersonalisedButton', 'waituntil objects.startButtonPanel.active == true timeout 8',
    `wait ${SETTLED_SECONDS}`, `screenshot ${shot}`].join('\n') + '\n');
  const run = spawnSync(desktop, ['--headless', '--script', path.join(work, 'desktop.txt'), '--size', `${width}x${height}`,
    '--seed', '1', '--data-dir', dir, '--render-every-frame'], { encoding: 'utf8', env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' } });
  if (run.status !== 0 || !fs.existsSync(shot)) fail('the desktop build draws no start panel: ' + (run.stderr || run.error));
  if (args.screenshots) fs.copyFileSync(shot, path.join(args.screenshots, 'desktop-start-panel.png'));
  return shot;
}

// ---- the server
async function startServer() {
  const child = spawn(serverBinary, ['--web', site, '--port', '0', '--db', 'sqlite:' + path.join(work, 'services.db')],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  started.push(child);
  let text = '';
  return new Promise((done, failed) => {
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/listening on (http:\/\/[^ ]+)/);
      if (m) done(m[1].replace('127.0.0.1', 'localhost'));
    });
    child.on('exit', (code) => failed(new Error('purrfall-services ended (' + code + ')')));
  });
}

// ---- Chromium and the DevTools protocol
class Browser {
  constructor() {
    const flags = ['--headless=new', '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
      '--user-data-dir=' + path.join(work, 'profile'), `--window-size=${width},${height}`, '--hide-scrollbars',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows', '--autoplay-policy=document-user-activation-required', '--mute-audio',
      // WebGL without a GPU: ANGLE on SwiftShader, Chromium's CPU implementation.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', 'about:blank'];
    if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
    this.child = spawn(process.env.CHROMIUM || 'chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    started.push(this.child);
    this.child.stderr.on('data', () => {});
    // The pipes break when the browser is killed at the end: nothing left to read.
    for (const pipe of [this.child.stdio[3], this.child.stdio[4]]) pipe.on('error', (error) => debug('pipe', error.message));
    this.next = 1; this.waiting = new Map(); this.listeners = []; this.buffer = Buffer.alloc(0);
    this.child.stdio[4].on('data', (chunk) => {
      this.buffer = Buffer.concat([this.buffer, chunk]);
      let end;
      while ((end = this.buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(this.buffer.toString('utf8', 0, end));
        this.buffer = this.buffer.subarray(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { done, failed } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) failed(new Error(JSON.stringify(message.error))); else done(message.result);
        } else if (message.method) {
          for (const l of this.listeners) l(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    debug('->', method);
    const id = this.next++;
    this.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((done, failed) => this.waiting.set(id, { done, failed }));
  }
  close() { this.child.kill('SIGKILL'); }
}

class Page {
  constructor(browser, sessionId) { this.browser = browser; this.sessionId = sessionId; this.log = []; }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async evaluate(expression, seconds = 30) {
    const r = await Promise.race([
      this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }),
      sleep(seconds * 1000).then(() => null)]);
    if (!r) {
      // The page's thread answers nothing: say where it is stuck.
      await Promise.race([this.send('Debugger.enable'), sleep(5000)]);
      const paused = new Promise((done) => this.browser.listeners.push((m) => {
        if (m.sessionId === this.sessionId && m.method === 'Debugger.paused') done(m.params);
      }));
      await Promise.race([this.send('Debugger.pause'), sleep(5000)]);
      const at = await Promise.race([paused, sleep(5000).then(() => null)]);
      const stack = at ? at.callFrames.map((f) => '  ' + f.functionName).join('\n') : '  (no answer to a pause either)';
      fail(`the page's thread is stuck (${expression}):\n${stack}\n` + this.log.slice(-20).join('\n'));
    }
    if (r.exceptionDetails) throw new Error(expression + ': ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
  async call(name, ...params) {
    const list = params.map((p) => JSON.stringify(p)).join(',');
    const types = params.map((p) => (typeof p === 'number' ? "'number'" : "'string'")).join(',');
    return JSON.parse(await this.evaluate(`Module.ccall('${name}', 'string', [${types}], [${list}])`));
  }
  async until(what, check, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      let value;
      try { value = await check(); } catch (e) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) fail(`${what}: not within ${seconds} s\n` + this.log.slice(-30).join('\n'));
      await sleep(50);
    }
  }
  state(section) { return this.call('purrfall_state', section); }
  // A touch at screen pixels of the game's output (one CSS pixel each at a device scale of 1).
  async tap(x, y) {
    const points = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await sleep(40);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async click(x, y) {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: type === 'mouseMoved' ? 0 : 1 });
  }
  async clickNamed(name, how = 'click') {
    const point = await this.until(`${name} can be tapped`, async () => {
      const p = await this.call('purrfall_click_point', name);
      return p.x !== undefined ? p : null;
    }, 20);
    if (how === 'tap') await this.tap(point.x, point.y); else await this.click(point.x, point.y);
  }
  async screenshot(file) {
    const shot = await this.send('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(shot.data, 'base64');
    if (file) fs.writeFileSync(file, bytes);
    return decodePng(bytes);
  }
}

async function openPage(browser, url) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(browser, sessionId);
  page.targetId = targetId;
  browser.listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled' && process.env.PAGE_TEST_CONSOLE) console.error('page:', m.params.args.map((a) => a.value ?? a.description).join(' '));
    if (m.method === 'Runtime.consoleAPICalled') debug('console', m.params.args.map((a) => a.value ?? a.description).join(' ')), page.log.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
    if (m.method === 'Inspector.targetCrashed') page.crashed = true;
    if (m.method === 'Runtime.exceptionThrown') page.log.push('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description));
  });
  await page.send('Runtime.enable');
  await page.send('Inspector.enable');
  if (process.env.PAGE_TEST_DEBUG) await page.send('Debugger.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  return page;
}

// Loads the page, waits for its first game frame; the time from navigation to it, and the bytes that came.
async function load(page, url) {
  await page.send('Network.clearBrowserCache');
  await page.send('Page.navigate', { url });
  const end = Date.now() + 60000;
  let interactiveMs;
  while (!(interactiveMs = await page.evaluate('window.purrfallInteractiveMs'))) {
    if (Date.now() > end) {
      const seen = await page.evaluate(`JSON.stringify({ calledRun: Module.calledRun, status: document.getElementById('status')?.textContent,
          state: Module.calledRun ? UTF8ToString(Module._purrfall_state(0)).slice(0, 200) : null })`);
      fail('the game shows no first frame within 60 s: ' + seen + '\n' + page.log.slice(-30).join('\n'));
    }
    await sleep(50);
  }
  const bytes = await page.evaluate(`performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0)`);
  return { interactiveMs, bytes };
}

// The files written ahead into localStorage that no flush to IndexedDB has taken yet.
const aheadEntries = (page) =>
  page.evaluate("Object.keys(localStorage).filter((key) => key.startsWith('purrfall-ahead:')).length");

// The tab killed as a crash kills it (no page events, no last flush), and the page opened again in a new one.
async function killAndReopen(browser, page, url) {
  page.send('Page.crash').catch(() => {});
  const end = Date.now() + 10000;
  while (!page.crashed && Date.now() < end) await sleep(20);
  if (!page.crashed) fail('the tab did not crash');
  await browser.send('Target.closeTarget', { targetId: page.targetId }).catch(() => {});
  const fresh = await openPage(browser, url);
  const again = await load(fresh, url);
  return { fresh, again };
}

async function main() {
  const base = await startServer();
  // --remote: the services of the server that serves the page, over fetch, instead of the embedded ones.
  const url = `${base}/?renderer=${renderer}` + (args.remote ? `&arg=--services&arg=${encodeURIComponent(base)}` : '') +
    (args.query ? '&' + args.query : '');
  const browser = new Browser();
  let page = await openPage(browser, url);
  Object.assign(figures, { renderer, size: `${width}x${height}` });

  // A new player: the advert question first.
  // The first run as the desktop's screenshots were taken: seed 1, frames of 1/60 s each.
  const first = await load(page, url + '&clock=fixed&arg=--seed&arg=1');
  figures.interactiveMs = Math.round(first.interactiveMs);
  figures.firstLoadBytes = first.bytes;
  figures.isolated = await page.evaluate('window.crossOriginIsolated');
  figures.canvas = await page.evaluate('[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio].join(" ")');
  if (!figures.isolated) fail('the page is not cross-origin isolated');
  // The advert question 1.6 s after it shows, and the start panel one second after it does, as the
  // desktop's screenshot script takes them: the frames hold still there for the picture, and the tap that
  // answers waits in the queue for the first frame after the hold.
  const hold = (name, seconds) =>
    page.evaluate(`Module.ccall('purrfall_hold_after_active', null, ['string', 'number'], ['${name}', ${seconds}])`);
  const held = () => page.evaluate("Module.ccall('purrfall_held', 'number', [], [])");
  await hold('adConsentPanel', 1.6);
  await page.until('the advert question', held, 20);
  await sleep(100);
  await page.screenshot(args.screenshots ? path.join(args.screenshots, 'web-ad-consent.png') : null);
  const soundBefore = await page.evaluate("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'");
  const answer = await page.call('purrfall_click_point', 'adConsentPersonalisedButton');
  if (answer.x === undefined) fail('the advert question cannot be answered: ' + answer.why);
  await page.tap(answer.x, answer.y);
  await hold('startButtonPanel', Number(process.env.PAGE_TEST_HOLD || SETTLED_SECONDS));
  // The browser lets the sound start only after a tap: the answer was one.
  figures.soundBeforeTap = soundBefore;
  figures.sound = await page.until('the sound starts after the first tap',
    () => page.evaluate("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : ''")
      .then((state) => (state === 'running' ? state : null)), 10);
  await page.until('the start panel', held, 20);
  await sleep(100);
  const startPanel = await page.screenshot(args.screenshots ? path.join(args.screenshots, 'web-start-panel.png') : path.join(work, 'start.png'));
  const reference = args.reference || desktopStartPanel();
  {
    const d = compare(decodePng(fs.readFileSync(reference)), startPanel, 24);
    figures.startPanelDifference = { mean: +d.mean.toFixed(3), shareOver: +d.shareOver.toFixed(4) };
    // A difference is reported at the end, after the other checks have had their say.
    if (!(d.mean < 2.0 && d.shareOver < 0.015))
      failures.push(`the start panel differs from the desktop's (${reference}): mean ${d.mean.toFixed(3)} levels ` +
        `(below 2 wanted), ${(d.shareOver * 100).toFixed(2)} % of pixels over 24 levels (below 1.5 % wanted)`);
  }
  await hold('', 0);
  if (process.env.PAGE_TEST_LATER) {
    await sleep(300);
    await page.screenshot('/tmp/shots/web-start-later.png');
  }
  await page.evaluate("Module.ccall('purrfall_fixed_clock', null, ['number'], [0])");

  if (args.quick) {
    // The reduced run: no game, only the saves of the first run (the advert answer) across a reload.
    if (!(await page.evaluate('Module.purrfallSaved()'))) fail('the saves did not reach IndexedDB');
    if (await aheadEntries(page)) fail('files written ahead are left after their flush');
    const again = await load(page, url);
    figures.reloadInteractiveMs = Math.round(again.interactiveMs);
    await page.until('the start panel after the reload', async () =>
      (await page.state('objects.startButtonPanel')).objects.startButtonPanel?.active, 20);
    const services = await page.until('the services signed in', async () => {
      const s = (await page.state('services')).services;
      return s.signedIn ? s : null;
    }, 20);
    figures.services = services.backend;
    if ((await page.state('objects.adConsentPanel')).objects.adConsentPanel?.active)
      fail('the advert question came again after the reload');
    console.log(JSON.stringify(figures));
    finish(0);
  }

  // What the first run wrote is in IndexedDB; from here on no flush reaches it, as if IndexedDB were too
  // slow for every write of the game: the tab is killed at its end, and what the game wrote must come back
  // from the files written ahead.
  if (!(await page.evaluate('Module.purrfallSaved()'))) fail('the saves did not reach IndexedDB');
  if (await aheadEntries(page)) fail('files written ahead are left after their flush');
  await page.evaluate('Module.purrfallHoldFlushes(true)');

  // A game, by taps, dropping at the middle of the box: the score moves, and the pile reaches the top.
  await page.clickNamed('normalPlayButton', 'tap');
  // A new player's first game opens with the tutorial, which the taps below page through.
  await page.until('the game starts', async () => {
    const hint = await page.call('purrfall_play_hint', 0);
    return hint.game && (hint.ballWaiting || hint.cover);
  }, 20);
  await page.evaluate('purrfallFrameStatsReset()');
  const playStart = Date.now();
  let scoreChanged = false, drops = 0;
  while (Date.now() - playStart < 240000) {
    const hint = await page.call('purrfall_play_hint', 0);
    if (hint.ended) break;
    if (hint.cover) await page.tap(hint.cover.x, hint.cover.y);
    else if (hint.ballWaiting) {
      // All in the middle: the pile grows fastest there, and the game ends within a minute or two.
      await page.tap(hint.aim.x, hint.aim.y);
      ++drops;
    }
    if (!scoreChanged && (await page.state('controller')).controller.scoreNumber > 0) {
      scoreChanged = true;
      figures.dropsToScore = drops;
      if (args.screenshots) await page.screenshot(path.join(args.screenshots, 'web-play.png'));
    }
    if (Date.now() - playStart > measureSeconds * 1000 && !figures.frames) {
      figures.frames = await page.evaluate('purrfallFrameStats()');
    }
    await sleep(120);
  }
  if (!scoreChanged) fail('the score never changed');
  if (!figures.frames) figures.frames = await page.evaluate('purrfallFrameStats()');
  figures.drops = drops;
  figures.playSeconds = Math.round((Date.now() - playStart) / 1000);

  // The end of the game: past the play-again offer and any new-record panel to the result panel.
  await page.until('the play-again offer', async () => (await page.state('controller')).controller.playAgainCheck ||
      (await page.state('objects.gameoverPanel')).objects.gameoverPanel?.active, 30);
  if ((await page.state('controller')).controller.playAgainCheck) await page.clickNamed('playAgainCloseButton', 'tap');
  await page.until('the result', async () => {
    const s = await page.state('');
    if (s.objects.newRecordSkipButton?.active) {
      const p = await page.call('purrfall_click_point', 'newRecordSkipButton');
      if (p.x !== undefined) await page.tap(p.x, p.y);
    }
    debug('end', JSON.stringify({ result: s.objects.skipButton?.active, skip: s.objects.newRecordSkipButton?.active,
      best: s.controller.bestScoreNumber_n, again: s.controller.playAgainCheck, over: s.controller.gameoverStartCheck }));
    if (process.env.PAGE_TEST_DEBUG) await page.screenshot('/tmp/shots/web-end.png');
    return s.objects.skipButton?.active && s.controller.bestScoreNumber_n > 0;
  }, 60);
  if (args.screenshots) await sleep(1500), await page.screenshot(path.join(args.screenshots, 'web-result.png'));
  const before = (await page.state('controller')).controller;
  figures.coins = before.coinNumber;
  figures.best = before.bestScoreNumber_n;
  if (!(before.coinNumber > 0)) fail('no coins after a game');

  // None of the game's writes reached IndexedDB; the tab is killed, and a new one finds them.
  figures.aheadAtKill = await aheadEntries(page);
  if (!figures.aheadAtKill) fail('the game wrote nothing ahead');
  const { fresh, again } = await killAndReopen(browser, page, url);
  page = fresh;
  figures.reloadInteractiveMs = Math.round(again.interactiveMs);
  const after = await page.until('the saves read back', async () => (await page.state('controller')).controller, 20);
  if (after.coinNumber !== before.coinNumber) fail(`coins ${before.coinNumber} before the reload, ${after.coinNumber} after`);
  if (after.bestScoreNumber_n !== before.bestScoreNumber_n)
    fail(`best score ${before.bestScoreNumber_n} before the reload, ${after.bestScoreNumber_n} after`);
  const consent = (await page.state('objects.adConsentPanel')).objects.adConsentPanel?.active;
  if (consent) fail('the advert question came again after the reload');
  // Folded into the folder at the load, and from there into IndexedDB.
  if (!(await page.evaluate('Module.purrfallSaved()'))) fail('the saves written ahead did not reach IndexedDB');
  if (await aheadEntries(page)) fail('files written ahead are left after their flush');

  console.log(JSON.stringify(figures));
  finish(0);
}

function finish(code) {
  for (const failure of failures) console.error('page-test: ' + failure);
  if (failures.length) code = 1;
  for (const child of started) child.kill('SIGKILL');
  // The browser's profile goes once the browser has gone.
  setTimeout(() => {
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 5 });
    process.exit(code);
  }, 500);
}

main().catch((error) => fail(error.stack || String(error)));

// node tests/web/browser.js PAGE_DIR NATIVE_BINARY SHOTS_DIR
// Plays the page in headless Chromium (SwiftShader WebGL): it loads and draws the menu, a tap
// starts level 1, the level-1 win timeline fed through the page wins, and the save it leaves in
// IndexedDB survives a reload with the native build's bytes. Then the benchmark: the level-1 win
// timeline played RUNS times (WEB_BENCH_RUNS, 3 unless set; 0 skips it) at the game's reference
// screen on a fresh browser profile each, the median of the runs' frame times (median, 95th
// percentile, slowest) and of their time from the start of loading to the menu's first frame,
// printed and written to SHOTS_DIR/figures.json.
// Writes menu.png, play.png, win.png, reloaded.png and landscape.png.
'use strict';
const { chromium } = require('playwright-core');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const [pageDir, nativeBinary, shots] = process.argv.slice(2);
const repo = path.resolve(__dirname, '../..');
const fixtures = path.join(repo, 'tests/fixtures/input');
const kWidth = 540, kHeight = 960;  // the game's reference screen, so timeline taps land alike
// The stages that play a long timeline for what it leaves behind (a save, the vibrations asked
// for) rather than for its picture run in a small phone-shaped window: software GL on two cores
// draws a 540x960 frame of the level in a quarter of a second, and a 180x320 one in a third of
// that. The game's logic does not depend on the screen's size (the save check shows it), and a
// tap at a point off the small screen still lands in the game.
const kSmall = { width: 180, height: 320 };

// The page's files (from served.dir, which a stage may point at another build; nothing at all
// while served.offline), the fixture timelines under /fixtures/ and the stages' own timelines
// under /timelines/.
const served = { dir: pageDir, offline: false, timelines: {} };
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.json': 'application/json', '.png': 'image/png',
                  '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((req, res) => {
    if (served.offline) { req.socket.destroy(); return; }
    const url = decodeURIComponent(new URL(req.url, 'http://page').pathname);
    if (url.startsWith('/timelines/') && served.timelines[path.basename(url)]) {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(served.timelines[path.basename(url)]);
      return;
    }
    const file = url.startsWith('/fixtures/')
                     ? path.join(fixtures, path.basename(url))
                     : path.join(served.dir, url === '/' ? 'index.html' : url);
    fs.readFile(file, (error, data) => {
      if (error) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// RGBA pixels of a PNG as Chromium writes them (8-bit, not interlaced).
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const channels = { 2: 3, 6: 4 }[png[25]];
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(out, (y * width + x) * 4, x * channels, x * channels + 3);
      out[(y * width + x) * 4 + 3] = 255;
    }
    previous = line;
  }
  return { width, height, at: (x, y) => out.subarray((y * width + x) * 4, (y * width + x) * 4 + 3) };
}

// The share of pixels in a band of rows that a test on [r, g, b] accepts.
function share(image, fromRow, toRow, test) {
  let hits = 0, all = 0;
  for (let y = Math.floor(fromRow * image.height); y < toRow * image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2, ++all) if (test(image.at(x, y))) ++hits;
  }
  return hits / all;
}
const sky = ([r, g, b]) => b > 200 && b > r + 40;
const grass = ([r, g, b]) => g > 150 && g > r + 40 && g > b + 40;
const white = ([r, g, b]) => r > 225 && g > 225 && b > 225;

async function shoot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}

async function open(context, query) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${base}/${query}`);
  await page.waitForFunction(() => window.skipperhop.playingAt !== null, null, { timeout: 30000 });
  return page;
}

// A finger on the screen for a tenth of a second, as a player's tap.
async function touch(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Times each frame the browser runs from now on, into window.skipperhop.frameMs.
const timeFrames = (page) => page.evaluate(() => {
  const frames = window.skipperhop.frameMs = [];
  const runner = Browser.mainLoop.runner;
  Browser.mainLoop.runner = () => {
    const start = performance.now();
    runner();
    frames.push(performance.now() - start);
  };
});

// The figures of one run: milliseconds from the start of loading to the menu's first frame, and
// the median, 95th percentile and slowest of the frames timed.
async function figuresOf(page) {
  const frameMs = (await page.evaluate(() => window.skipperhop.frameMs)).sort((a, b) => a - b);
  const at = (q) => frameMs[Math.min(frameMs.length - 1, Math.floor(q * frameMs.length))];
  return { firstFrameMs: await page.evaluate(() => window.skipperhop.playingAt),
           frames: frameMs.length, medianMs: at(0.5), p95Ms: at(0.95), slowestMs: at(1) };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A phone's parts the page uses, stubbed so a stage sees what the page asked of them: vibration,
// full screen (granted), the portrait lock (refused, as most browsers do outside full screen)
// and the screen wake lock.
function stubPhone() {
  const asked = window.phoneAsked =
      { vibrate: [], fullscreen: 0, orientation: [], wakeLock: [], released: 0 };
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value: (pattern) => { asked.vibrate.push(Array.from(pattern)); return true; },
  });
  Element.prototype.requestFullscreen = () => { ++asked.fullscreen; return Promise.resolve(); };
  ScreenOrientation.prototype.lock = (orientation) => {
    asked.orientation.push(orientation);
    return Promise.reject(new DOMException('not in this browser', 'NotSupportedError'));
  };
  const lock = { release: () => { ++asked.released; return Promise.resolve(); },
                 addEventListener: () => {} };
  Object.defineProperty(Navigator.prototype, 'wakeLock', {
    configurable: true,
    value: { request: (type) => { asked.wakeLock.push(type); return Promise.resolve(lock); } },
  });
}

// The page out of sight (another tab, the phone in a pocket) or back, as the browser tells it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState',
                        { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// The share of pixels that differ between two pictures of the level, above the character's
// stack (whose items sway on their own while paused).
function changed(a, b) {
  let differ = 0, all = 0;
  for (let y = 0; y < 0.6 * a.height; y += 2) {
    for (let x = 0; x < a.width; x += 2, ++all) {
      const p = a.at(x, y), q = b.at(x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 24) ++differ;
    }
  }
  return differ / all;
}

const inTrace = (page, text) => page.waitForFunction(
    (t) => FS.readFile('/trace.jsonl', { encoding: 'utf8' }).includes(t), text, { timeout: 10000 });

// Reads a page through reloads: a value once the page, whichever document it is by then, has it.
async function eventually(page, probe, timeoutMs, argument) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await page.evaluate(probe, argument);
      if (value) return value;
    } catch (error) {
      // the page was reloading
    }
    if (Date.now() > until) throw new Error(`timed out waiting for ${probe}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

const readText = (page, file) => page.evaluate((f) => FS.readFile(f, { encoding: 'utf8' }), file);
const readBytes = (page, file) =>
  page.evaluate((f) => Array.from(FS.readFile(f)), file).then((a) => Buffer.from(a));

// A copy of the page as another build would leave it: its index marked with the build's name,
// and the worker written for its files (a new stamp). Removed with the folder it returns.
function anotherBuild(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `skipperhop-${name}-`));
  fs.cpSync(pageDir, dir, { recursive: true });
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                              .replace('<head>', `<head>\n<meta name="build" content="${name}">`));
  execFileSync(path.join(repo, 'scripts/web'), ['worker', dir]);
  return dir;
}

// Until the page's worker is the active one, and then a visit the worker controls.
async function controlledVisit(context, query) {
  const first = await open(context, query);
  await first.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.active.state !== 'activated')
      await new Promise((resolve) => setTimeout(resolve, 50));
  });
  await first.close();
  const page = await open(context, query);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  return page;
}

// Until the page shows the build of that name (anotherBuild's) with its game on screen.
const onBuild = (page, name) => eventually(page, (n) => window.skipperhop.playingAt !== null &&
    (document.querySelector('meta[name=build]') || {}).content === n, 60000, name);

// Asks the page's worker for a newer build, and waits until one is installed beside it.
const newBuildWaits = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  while (!registration.waiting) await new Promise((resolve) => setTimeout(resolve, 50));
});

let base;
(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const options = { viewport: { width: kWidth, height: kHeight }, deviceScaleFactor: 1,
                    hasTouch: true };
  try {
    // The menu, then a tap into level 1.
    const first = await browser.newContext(options);
    const menuPage = await open(first, '?trace');
    const loadMs = await menuPage.evaluate(() => window.skipperhop.playingAt);
    // The loading screen leaves once the scenery is in, some frames on; a busy machine runs
    // fewer frames a second, so the wait counts frames rather than only time.
    await menuPage.waitForFunction(() => Browser.mainLoop.currentFrameNumber > 60, null,
                                   { timeout: 60000 });
    await menuPage.waitForTimeout(1000);
    const menu = await shoot(menuPage, 'menu.png');
    assert.ok(share(menu, 0, 0.15, sky) > 0.5, 'the menu shows the sky at the top');
    assert.ok(share(menu, 0.75, 1, grass) > 0.5, 'the menu shows the track at the bottom');
    assert.ok(share(menu, 0.70, 0.76, white) > 0.04, 'the menu shows TAP TO PLAY');
    assert.doesNotMatch(await readText(menuPage, '/trace.jsonl'), /"page":"Play"/);
    await touch(menuPage, kWidth / 2, kHeight * 0.73);
    await menuPage.waitForFunction(
        () => FS.readFile('/trace.jsonl', { encoding: 'utf8' }).includes('"page":"Play"'), null,
        { timeout: 10000 });
    await menuPage.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null,
                                   { timeout: 5000 });
    await menuPage.waitForTimeout(1500);
    await shoot(menuPage, 'play.png');
    console.log('ok   the menu is drawn and a tap starts level 1 and its sound');
    await first.close();

    // A win by the level-1 timeline, on a browser with nothing saved yet.
    const second = await browser.newContext({ ...options, viewport: kSmall });
    await second.addInitScript(stubPhone);
    const winPage = await open(second, '?input=/fixtures/Level1Win.json');
    await winPage.waitForFunction(() => window.skipperhop.ended !== null, null, { timeout: 900000 });
    await winPage.waitForFunction(() => window.skipperhop.saves > 0 && !window.skipperhop.syncing);
    await winPage.waitForTimeout(500);
    await shoot(winPage, 'win.png');
    const felt = await winPage.evaluate(() => window.phoneAsked.vibrate);
    const saved = await readBytes(winPage, '/data/SkipperHop.save');

    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'skipperhop-web-'));
    execFileSync(nativeBinary, ['--headless', '--input', path.join(fixtures, 'Level1Win.json'),
                                '--data-dir', data]);
    const native = fs.readFileSync(path.join(data, 'SkipperHop.save'));
    const nativeSettings = fs.readFileSync(path.join(data, 'settings.json'));
    fs.rmSync(data, { recursive: true });
    assert.ok(saved.equals(native), 'the browser saves the bytes the native build saves');
    assert.ok((await readBytes(winPage, '/data/settings.json')).equals(nativeSettings),
              'the browser keeps the settings the native build keeps');
    console.log('ok   the level-1 timeline wins in the page and saves the native bytes');
    // A stack growing is a soft impact; the phone feels each as a short buzz.
    assert.ok(felt.some((pattern) => pattern.join() === '12'), JSON.stringify(felt));
    assert.ok(felt.every((p) => p.length % 2 === 1 && p.every((ms) => ms > 0)));
    console.log(`ok   the phone vibrates on stack changes (${felt.length} patterns)`);

    // The save comes back from IndexedDB after a reload.
    await winPage.close();
    const reloaded = await open(second, '');
    await reloaded.setViewportSize({ width: kWidth, height: kHeight });
    await reloaded.waitForTimeout(1000);
    await shoot(reloaded, 'reloaded.png');
    assert.ok((await readBytes(reloaded, '/data/SkipperHop.save')).equals(native),
              'the save survives a reload');
    assert.ok((await readBytes(reloaded, '/data/settings.json')).equals(nativeSettings),
              'the settings survive a reload');
    console.log('ok   the save survives a reload of the page');

    // A landscape window: the game stays portrait, as tall as the page, drawn at that size.
    await reloaded.setViewportSize({ width: 1280, height: 720 });
    await reloaded.waitForTimeout(500);
    const fit = await reloaded.evaluate(() => {
      const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, shownWidth: box.width,
               shownHeight: box.height };
    });
    assert.deepEqual(fit, { width: 405, height: 720, shownWidth: 405, shownHeight: 720 });
    const landscape = await shoot(reloaded, 'landscape.png');
    assert.ok(share(landscape, 0.8, 1, grass) > 0.15, 'the landscape page shows the game');
    console.log('ok   a landscape page keeps the portrait game, as large as fits');
    await second.close();  // its menu would go on drawing beside the stages after this one

    // With vibration switched off in the settings, the same stack changes vibrate nothing.
    const quiet = await browser.newContext({ ...options, viewport: kSmall });
    await quiet.addInitScript(stubPhone);
    served.timelines['VibrationOff.json'] = JSON.stringify(
        { end: 40, events: [{ frame: 5, click: 'SettingsButton' },
                            { frame: 12, click: 'VibrationToggle' }] });
    const switching = await open(quiet, '?input=/timelines/VibrationOff.json');
    await switching.waitForFunction(() => window.skipperhop.ended !== null &&
                                        window.skipperhop.saves > 0 && !window.skipperhop.syncing);
    await switching.close();
    const level1 = JSON.parse(fs.readFileSync(path.join(fixtures, 'Level1Win.json'), 'utf8'));
    served.timelines['Level1Start.json'] = JSON.stringify(
        { end: 700, events: level1.events.filter((e) => e.frame < 700) });
    const quietRun = await open(quiet, '?input=/timelines/Level1Start.json&trace');
    await quietRun.waitForFunction(() => window.skipperhop.ended !== null, null,
                                   { timeout: 900000 });
    const quietTrace = await readText(quietRun, '/trace.jsonl');
    assert.match(quietTrace, /"kind":"haptics","enabled":false/);
    assert.ok(quietTrace.split('"kind":"stack"').length > 3, 'the stack changed on the way');
    assert.deepEqual(await quietRun.evaluate(() => window.phoneAsked.vibrate), []);
    console.log('ok   with vibration off the stack changes vibrate nothing');
    await quiet.close();

    // A quick mouse click, a touch and a pen tap each start the game. The first touch or pen
    // tap asks for full screen and the portrait lock (refused here, and quietly so); a mouse
    // asks for neither. The level holds the screen lit. Nothing on the page scrolls or zooms.
    const phone = await browser.newContext(options);
    await phone.addInitScript(stubPhone);
    const prompt = { x: kWidth / 2, y: kHeight * 0.73 };
    const taps = {
      mouse: (page) => page.mouse.click(prompt.x, prompt.y),
      touch: (page) => page.touchscreen.tap(prompt.x, prompt.y),
      pen: async (page) => {
        const cdp = await page.context().newCDPSession(page);
        for (const type of ['mousePressed', 'mouseReleased']) {
          await cdp.send('Input.dispatchMouseEvent', { type, x: prompt.x, y: prompt.y,
                                                       button: 'left', clickCount: 1,
                                                       pointerType: 'pen' });
        }
      },
    };
    let playing;
    for (const [kind, tap] of Object.entries(taps)) {
      const page = await open(phone, '?trace');
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.waitForTimeout(300);
      await tap(page);
      await inTrace(page, '"page":"Play"');
      const asked = await page.evaluate(() => window.phoneAsked);
      const phoneLike = kind !== 'mouse';
      assert.equal(asked.fullscreen, phoneLike ? 1 : 0, `${kind}: full screen`);
      assert.deepEqual(asked.orientation, phoneLike ? ['portrait'] : [], `${kind}: portrait`);
      assert.deepEqual(asked.wakeLock, ['screen'], `${kind}: the screen is held lit`);
      assert.deepEqual(errors, [], `${kind}: a refused lock is no error`);
      if (playing) await page.close(); else playing = page;
    }
    const still = await playing.evaluate(() => ({
      viewport: document.querySelector('meta[name=viewport]').content,
      page: getComputedStyle(document.body).touchAction,
      canvas: getComputedStyle(document.getElementById('canvas')).touchAction,
    }));
    assert.match(still.viewport, /user-scalable=no/);
    assert.deepEqual([still.page, still.canvas], ['none', 'none']);
    console.log('ok   a quick mouse click, a touch and a pen tap each start the game; ' +
                'a phone\'s first tap asks for full screen and portrait; a level keeps the screen lit');

    // Out of sight the game pauses (its pause page) and its sound stops; back in sight the sound
    // goes on, and the game once the player resumes it.
    await playing.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    const moving = [await shoot(playing, 'hidden-before.png')];
    await playing.waitForTimeout(400);
    moving.push(await shoot(playing, 'hidden-before.png'));
    assert.ok(changed(...moving) > 0.01, 'the level moves while in sight');
    await setHidden(playing, true);
    await inTrace(playing, '"kind":"pause","paused":true');
    await playing.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
    await playing.waitForTimeout(200);
    const frozen = [await shoot(playing, 'hidden.png')];
    await playing.waitForTimeout(1000);
    frozen.push(await shoot(playing, 'hidden.png'));
    assert.ok(changed(...frozen) < 0.002, 'game time stops while hidden');
    await setHidden(playing, false);
    await playing.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    await playing.keyboard.press('Escape');
    await inTrace(playing, '"kind":"pause","paused":false');
    const resumed = [await shoot(playing, 'resumed.png')];
    await playing.waitForTimeout(400);
    resumed.push(await shoot(playing, 'resumed.png'));
    assert.ok(changed(...resumed) > 0.01, 'the level goes on once resumed');
    console.log('ok   a hidden page pauses game time and sound, and the level goes on after');
    await phone.close();

    // Installed: the manifest and its icons, then the game with the network cut off after one
    // visit, then a new build served taking the old one's place on the next visit.
    const app = await browser.newContext(options);
    const visit = await open(app, '');
    const manifestUrl = await visit.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = await (await fetch(manifestUrl)).json();
    assert.equal(manifest.name, 'SkipperHop');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12);
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
    assert.equal(manifest.orientation, 'portrait');
    for (const colour of [manifest.theme_color, manifest.background_color])
      assert.match(colour, /^#[0-9a-f]{6}$/i);
    const sizes = [];
    for (const icon of manifest.icons) {
      const png = Buffer.from(await (await fetch(new URL(icon.src, manifestUrl))).arrayBuffer());
      const side = png.readUInt32BE(16);
      assert.equal(`${side}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      sizes.push(side);
    }
    assert.ok(sizes.includes(192) && sizes.includes(512), 'the icons an installer asks for');
    await visit.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (registration.active.state !== 'activated')
        await new Promise((resolve) => setTimeout(resolve, 50));
    });
    await visit.close();
    await app.setOffline(true);
    served.offline = true;
    const offline = await open(app, '?trace');
    await offline.touchscreen.tap(prompt.x, prompt.y);
    await inTrace(offline, '"page":"Play"');
    await offline.close();
    await app.setOffline(false);
    served.offline = false;
    console.log('ok   the manifest installs it and the game plays with the network cut off');

    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'skipperhop-next-'));
    fs.cpSync(pageDir, next, { recursive: true });
    const index = path.join(next, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                                .replace('<head>', '<head>\n<meta name="build" content="next">'));
    execFileSync(path.join(repo, 'scripts/web'), ['worker', next]);
    const stamp = fs.readFileSync(path.join(next, 'sw.js'), 'utf8').match(/kBuild = "(\w+)"/)[1];
    served.dir = next;
    const updated = await app.newPage();
    await updated.goto(`${base}/`);
    await eventually(updated, () => document.querySelector('meta[name=build]') !== null &&
                                    window.skipperhop.playingAt !== null, 60000);
    const kept = await updated.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, files: (await cache.keys()).length,
               index: await (await cache.match('index.html')).text() };
    });
    assert.deepEqual(kept.names, [`skipperhop-${stamp}`], 'only the new build is kept');
    assert.match(kept.index, /name="build" content="next"/);
    const listed = fs.readFileSync(path.join(next, 'sw.js'), 'utf8').match(/kFiles = (\[[^\]]*\])/);
    assert.equal(kept.files, JSON.parse(listed[1]).length, 'every file of the new build');
    console.log('ok   a new build served replaces the old one on the next visit');

    // The installed app's screen: without the browser's frame the page is the whole screen, a
    // phone's of 9:16 and a taller one's, once the scenery is in (as for the menu above).
    await eventually(updated, () => Browser.mainLoop.currentFrameNumber > 60, 60000);
    for (const height of [960, 1170]) {
      await updated.setViewportSize({ width: kWidth, height });
      await updated.waitForTimeout(600);
      const shot = await shoot(updated, `app-${kWidth}x${height}.png`);
      const top = (height - kHeight) / 2 / height;
      assert.ok(share(shot, top, top + 0.1, sky) > 0.5, `${height}: the sky`);
      assert.ok(share(shot, 1 - top - 0.2, 1 - top, grass) > 0.5, `${height}: the track`);
    }
    console.log(`ok   the installed app's screen: ${shots}/app-540x960.png, app-540x1170.png`);
    await app.close();
    served.dir = pageDir;  // the stages after this one play the build under test
    fs.rmSync(next, { recursive: true });

    // A new build already waiting when a page opens: a tab in the middle of a level keeps the
    // old build (the new one's worker waits), and a page opened then hands over to the waiting
    // build before it starts any game, so it never runs the old build's script. The playing tab
    // learns that its files are another build's now, and plays its level on.
    const newer = anotherBuild('newer');
    const waiting = await browser.newContext({ ...options, viewport: kSmall });
    const playingOld = await controlledVisit(waiting, '?trace');
    await touch(playingOld, kSmall.width / 2, kSmall.height * 0.73);
    await inTrace(playingOld, '"page":"Play"');
    served.dir = newer;
    await newBuildWaits(playingOld);
    const opened = await waiting.newPage();
    const seen = [];
    opened.on('framenavigated', (frame) => { if (frame === opened.mainFrame()) seen.push('page'); });
    opened.on('request', (request) => {
      if (request.url().endsWith('/skipperhop.js')) seen.push('script');
    });
    await opened.goto(`${base}/`);
    await onBuild(opened, 'newer');
    assert.deepEqual(seen.filter((s) => s === 'script'), ['script'], JSON.stringify(seen));
    assert.ok(seen.lastIndexOf('page') < seen.indexOf('script'),
              'the old page hands over and reloads before it loads any script');
    const stillPlaying = await playingOld.evaluate(() => ({
      stale: window.skipperhop.stale, build: document.querySelector('meta[name=build]'),
      trace: FS.readFile('/trace.jsonl', { encoding: 'utf8' }),
    }));
    assert.equal(stillPlaying.stale, true, 'the playing tab knows its build was replaced');
    assert.equal(stillPlaying.build, null, 'and is not reloaded in the middle of its level');
    assert.doesNotMatch(stillPlaying.trace.split('"page":"Play"').pop(), /"page":/);
    console.log('ok   a new build waiting when the page opens is taken before the game starts');
    await waiting.close();

    // Two tabs of an old build open when a new one is served, one of them in a level (won at
    // once by its timeline): the tab at the menu finds the new build and hands over, and the
    // other, whose worker changed under it, plays its level to the end, keeps its save and then
    // reloads. Both end on the new build, its files alone.
    served.dir = pageDir;
    const twoTabs = await browser.newContext({ ...options, viewport: kSmall });
    const tabs = [await controlledVisit(twoTabs, ''),
                  await open(twoTabs, '?input=/fixtures/WinAtOnce.json&trace')];
    await inTrace(tabs[1], '"page":"Play"');
    served.dir = newer;
    await tabs[0].evaluate(async () => {
      await (await navigator.serviceWorker.getRegistration()).update();
    });
    for (const tab of tabs) await onBuild(tab, 'newer');
    for (const tab of tabs) {
      await eventually(tab, () => window.skipperhop.laterAt !== null, 60000);
      const kept = await tab.evaluate(async () => ({
        caches: await caches.keys(),
        controlled: navigator.serviceWorker.controller !== null,
        stale: window.skipperhop.stale,
      }));
      assert.deepEqual(kept, { caches: [kept.caches[0]], controlled: true, stale: false });
    }
    assert.ok(await tabs[1].evaluate(() => FS.analyzePath('/data/SkipperHop.save').exists),
              'the level won before the reload is saved');
    console.log('ok   two tabs of an old build both end on the new one it is served, ' +
                'the one in a level once it is over');
    await twoTabs.close();
    served.dir = pageDir;
    fs.rmSync(newer, { recursive: true });

    // The benchmark: each run a fresh profile, so the page loads from the network and compiles
    // its wasm anew, as on a first visit.
    const wanted = Number(process.env.WEB_BENCH_RUNS || 3);
    const runs = [];
    const figuresFile = path.join(shots, 'figures.json');
    fs.rmSync(figuresFile, { force: true });
    while (runs.length < wanted) {
      const fresh = await browser.newContext(options);
      const page = await open(fresh, '?input=/fixtures/Level1Win.json');
      await timeFrames(page);
      await page.waitForFunction(() => window.skipperhop.ended !== null, null, { timeout: 900000 });
      runs.push(await figuresOf(page));
      await fresh.close();
    }
    if (runs.length === 0) {
      console.log(`the benchmark: not run (WEB_BENCH_RUNS=0); the menu test page's first frame ` +
                  `came after ${loadMs.toFixed(0)} ms`);
      return;
    }
    const figures = { runs: runs.length, frames: runs[0].frames };
    for (const key of ['firstFrameMs', 'medianMs', 'p95Ms', 'slowestMs']) {
      figures[key] = Number(median(runs.map((r) => r[key])).toFixed(2));
    }
    fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 1) + '\n');
    console.log(`menu's first frame after ${figures.firstFrameMs.toFixed(0)} ms (the menu test ` +
                `page: ${loadMs.toFixed(0)} ms)`);
    console.log(`level 1 frame (${figures.frames} frames, median of ${runs.length} runs): ` +
                `median ${figures.medianMs.toFixed(2)} ms, p95 ${figures.p95Ms.toFixed(2)} ms, ` +
                `slowest ${figures.slowestMs.toFixed(2)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(`FAIL ${error.message}`);
  process.exit(1);
});

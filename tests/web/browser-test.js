// The browser build in a real browser: headless Chromium (Debian's, software WebGL) driven by puppeteer-core.
//   node browser-test.js BUILD_DIR          the test: ends with "browser test: passed" or "browser test: FAILED"
//   node browser-test.js --bench BUILD_DIR  the measurements: figure/ratio lines
// The test loads the served build, waits for the first drawn frame, taps to drive (touch) and clicks (mouse),
// checks the canvas changed and shows the planet, reloads and checks the save kept its progress, and fails on
// any page error, console error or failed request.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');

const args = process.argv.slice(2);
const bench = args[0] === '--bench';
const buildDir = path.resolve(bench ? args[1] : args[0] || 'build/web');
const CHROMIUM = process.env.QUILLO_CHROMIUM || '/usr/bin/chromium';
const FRAME_BUDGET_MS = 1000 / 60;

const problems = [];
function fail(what) {
  problems.push(what);
  console.log(`  problem: ${what}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Colour statistics of a screenshot, worked out by the page itself (no image library here).
async function pictureStats(page, pngBase64, previousBase64) {
  return page.evaluate(async (a, b) => {
    async function pixels(data) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    }
    const p = await pixels(a);
    const q = b ? await pixels(b) : null;
    const colours = new Map();
    let changed = 0, green = 0, bright = 0;
    const n = p.length / 4;
    for (let i = 0; i < p.length; i += 4) {
      const r = p[i], g = p[i + 1], bl = p[i + 2];
      const key = (r >> 4) << 8 | (g >> 4) << 4 | (bl >> 4);
      colours.set(key, (colours.get(key) || 0) + 1);
      if (g > r + 20 && g > bl + 10) green++;
      if (r + g + bl > 120) bright++;
      if (q && Math.abs(r - q[i]) + Math.abs(g - q[i + 1]) + Math.abs(bl - q[i + 2]) > 30) changed++;
    }
    let common = 0;
    for (const count of colours.values()) common = Math.max(common, count);
    return {colours: colours.size, dominant: common / n, green: green / n, bright: bright / n, changed: q ? changed / n : 0};
  }, pngBase64, previousBase64 || null);
}

async function waitReady(page, what) {
  try {
    await page.waitForFunction('window.quilloReady === true || !!window.quilloFailed', {timeout: 90000, polling: 100});
  } catch (e) {
    fail(`${what}: no first frame within 90 s`);
    return false;
  }
  const failed = await page.evaluate('window.quilloFailed || ""');
  if (failed) {
    fail(`${what}: the page says "${failed}"`);
    return false;
  }
  return true;
}

// The ways a page can go wrong for a player: each must end in a message on the page or a quiet fallback.
async function badInput(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    // No WebGL: the page says what is missing.
    let page = await context.newPage();
    page.on('pageerror', (e) => fail(`no WebGL: page error ${e.message}`));
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction('!!window.quilloFailed', {timeout: 20000}).catch(() => {});
    const noGl = await page.evaluate('window.quilloFailed || ""');
    if (!/WebGL/.test(noGl)) fail(`no WebGL: the page did not say so (${noGl})`);
    else console.log(`  without WebGL the page says: ${noGl}`);
    await page.close();

    // The data file does not arrive: a message, not a blank page.
    page = await context.newPage();
    await page.setRequestInterception(true);
    page.on('request', (r) => (r.url().endsWith('.data') ? r.abort('connectionfailed') : r.continue()));
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction('!!window.quilloFailed', {timeout: 30000}).catch(() => {});
    const noData = await page.evaluate('window.quilloFailed || ""');
    if (!/download/.test(noData)) fail(`failed download: the page did not say so (${noData})`);
    else console.log(`  without its data file the page says: ${noData}`);
    await page.close();

    // Storage refused (a private window): the game plays on with its save in memory and says so.
    page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
    });
    page.on('pageerror', (e) => fail(`no storage: page error ${e.message}`));
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction('window.quilloReady === true || !!window.quilloFailed', {timeout: 90000}).catch(() => {});
    const ready = await page.evaluate('window.quilloReady === true');
    const notice = await page.evaluate('document.getElementById("notice").textContent');
    if (!ready) fail('no storage: the game did not start');
    else if (!/progress/.test(notice)) fail('no storage: the page did not say the save is kept only in memory');
    else console.log(`  without storage the page says: ${notice}`);
    await page.close();
  } finally {
    await context.close();
  }
}

async function main() {
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data'])
    if (!fs.existsSync(path.join(buildDir, f))) throw new Error(`no ${f} in ${buildDir}: build with scripts/web --build-only`);
  if (!fs.existsSync(CHROMIUM)) throw new Error(`no Chromium at ${CHROMIUM} (apt-get install chromium)`);
  const server = await serve(buildDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required', '--window-size=450,800'],
  });
  try {
    const page = await browser.newPage();
    // A phone-sized page on a high-density screen, with touch.
    await page.setViewport({width: 405, height: 720, deviceScaleFactor: Number(process.env.QUILLO_WEB_DPR || 2), hasTouch: true, isMobile: true});
    page.on('pageerror', (e) => fail(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') fail(`console error: ${m.text()}`);
      else if (process.env.QUILLO_WEB_VERBOSE) console.log(`  console: ${m.text()}`);
    });
    page.on('requestfailed', (r) => fail(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`));

    const t0 = Date.now();
    await page.goto(url, {waitUntil: 'load', timeout: 120000});
    if (!(await waitReady(page, 'first load'))) return;
    const firstFrameMs = await page.evaluate('window.quilloFirstFrameMs');
    console.log(`  first frame after ${Math.round(firstFrameMs)} ms (wall ${Date.now() - t0} ms)`);

    const canvas = await page.$('#canvas');
    const box = await canvas.boundingBox();
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    console.log(`  canvas ${size[0]}x${size[1]} pixels for ${box.width}x${box.height} css`);
    if (size[0] < box.width * 0.75 * Number(process.env.QUILLO_WEB_DPR || 2)) fail(`the canvas is not high-density (${size[0]} pixels for ${box.width} css)`);

    // A first start asks for consent: the player taps Accept (centred, 70% down the screen).
    await sleep(1500);
    await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.70);
    await sleep(2000);
    // A first start is a new day: the daily gift's popup greets the player, who closes it with the back key.
    for (let i = 0; i < 20; i++) {
      const p = await page.evaluate('window.quilloProgress()');
      if (p && p.popup === 'DailyGiftPopup') {
        console.log('  the daily gift greets a first start');
        await sleep(1000); // its card slides in
        await page.keyboard.press('Escape');
        await sleep(1500);
        break;
      }
      if (i === 19) fail(`no daily gift on a first start (${JSON.stringify(p)})`);
      await sleep(250);
    }
    const before = await page.screenshot({encoding: 'base64'});
    const progress0 = await page.evaluate('window.quilloProgress()');
    console.log(`  progress at start: ${JSON.stringify(progress0)}`);

    // A finger on the upper play area stops the aim arrow: the drive.
    await page.touchscreen.tap(box.x + box.width * 0.4, box.y + box.height * 0.3);
    await sleep(2500);
    const during = await page.screenshot({encoding: 'base64'});
    fs.writeFileSync(path.join(buildDir, 'browser-test-drive.png'), Buffer.from(during, 'base64'));
    const stats = await pictureStats(page, during, before);
    console.log(`  picture: ${stats.colours} colours, dominant ${(stats.dominant * 100).toFixed(1)}%, green ${(stats.green * 100).toFixed(1)}%, changed ${(stats.changed * 100).toFixed(1)}%`);
    if (stats.colours < 40 || stats.dominant > 0.9) fail('the canvas is blank or one colour');
    // At the tee the planet's grass fills the lower screen; in flight the camera follows the ball up.
    const atTee = await pictureStats(page, before);
    console.log(`  at the tee: ${atTee.colours} colours, green ${(atTee.green * 100).toFixed(1)}%`);
    if (atTee.green < 0.05 || atTee.colours < 40) fail('no planet (grass) on the canvas at the tee');
    if (stats.green < 0.005) fail('no planet (grass) on the canvas in flight');
    if (stats.changed < 0.002) fail('the canvas did not change after the tap');

    // The ball comes to rest, the game saves; the mouse plays the next shot.
    let progress1 = progress0;
    for (let i = 0; i < 60; i++) {
      await sleep(1000);
      progress1 = await page.evaluate('window.quilloProgress()');
      if (progress1 && progress1.saved && progress1.lifetimeShots > ((progress0 && progress0.lifetimeShots) || 0)) break;
      if (i % 6 === 5) await page.mouse.click(box.x + box.width * 0.4, box.y + box.height * 0.3);
    }
    console.log(`  progress after the drive: ${JSON.stringify(progress1)}`);
    const shots = (progress1 && progress1.lifetimeShots) || 0;
    if (!(shots > ((progress0 && progress0.lifetimeShots) || 0))) fail('the drive was not saved (lifetimeShots did not grow)');

    // Leaving the tab saves; a reload must find the same progress in IndexedDB.
    await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await sleep(500);
    await page.reload({waitUntil: 'load', timeout: 120000});
    if (!(await waitReady(page, 'reload'))) return;
    const progress2 = await page.evaluate('window.quilloProgress()');
    console.log(`  progress after reload: ${JSON.stringify(progress2)}`);
    if (!progress2 || !progress2.saved || progress2.lifetimeShots < shots) fail('the reload lost the saved progress');

    // The mouse plays too, and what it plays is saved on top of the reloaded progress.
    await sleep(1000);
    for (let i = 0; i < 40; i++) {
      if (i % 8 === 0) await page.mouse.click(box.x + box.width * 0.4, box.y + box.height * 0.3);
      await sleep(500);
      const p = await page.evaluate('window.quilloProgress()');
      if (p && p.lifetimeShots > shots) {
        console.log(`  a mouse click played shot ${p.lifetimeShots}`);
        break;
      }
      if (i === 39) fail('a mouse click played no shot after the reload');
    }

    // That drive ends on the end-of-game card: the back key collects its coins and the next drive comes.
    let sawCard = false;
    for (let i = 0; i < 60; i++) {
      const p = await page.evaluate('window.quilloProgress()');
      if (p && p.panel === 'EndGamePanel' && !p.popup) {
        sawCard = true;
        await sleep(1500); // the card slides in and counts
        await page.keyboard.press('Escape');
      }
      if (p && p.panel === 'FakeMainPanel' && sawCard && !p.popup) break;
      if (p && p.popup) await page.keyboard.press('Escape'); // a popup between drives (the rating prompt)
      await sleep(500);
      if (i === 59) fail(`the end-of-game card never led to the next drive (${JSON.stringify(p)})`);
    }

    // And the keyboard: Space stops the arrow as a tap does.
    const afterMouse = (await page.evaluate('window.quilloProgress()')).lifetimeShots;
    await sleep(1000);
    for (let i = 0; i < 40; i++) {
      if (i % 8 === 0) await page.keyboard.press('Space');
      await sleep(500);
      const p = await page.evaluate('window.quilloProgress()');
      if (p && p.lifetimeShots > afterMouse) {
        console.log(`  the Space key played shot ${p.lifetimeShots}`);
        break;
      }
      if (i === 39) fail('the Space key played no shot');
    }

    await badInput(browser, url);

    if (bench) {
      // Frame times of a drive, from the page's animation frames, with nothing else asked of the page.
      await sleep(3000);
      await page.evaluate(() => {
        window.quilloFrameTimes = [];
        let last = performance.now();
        function tick(now) { window.quilloFrameTimes.push(now - last); last = now; if (window.quilloFrameTimes.length < 100000) requestAnimationFrame(tick); }
        requestAnimationFrame(tick);
      });
      await page.touchscreen.tap(box.x + box.width * 0.4, box.y + box.height * 0.3);
      await sleep(6000);
      const frameTimes = await page.evaluate('window.quilloFrameTimes');
      const wasm = fs.statSync(path.join(buildDir, 'index.wasm')).size;
      const data = fs.statSync(path.join(buildDir, 'index.data')).size;
      const sorted = frameTimes.slice(5).sort((a, b) => a - b);
      const p99 = sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))] : NaN;
      console.log(`  ${sorted.length} frames measured, p99 ${p99.toFixed(1)} ms`);
      console.log(`figure web_wasm_bytes ${wasm} bytes`);
      console.log(`figure web_data_bytes ${data} bytes`);
      console.log(`figure web_first_frame_ms ${Math.round(firstFrameMs)} ms`);
      console.log(`ratio web_frame_p99_vs_budget ${(p99 / FRAME_BUDGET_MS).toFixed(3)}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().then(() => {
  if (problems.length) {
    console.log(`browser test: FAILED (${problems.length} problem${problems.length > 1 ? 's' : ''})`);
    process.exit(1);
  }
  console.log('browser test: passed');
}, (e) => {
  console.log(`browser test: FAILED (${e.message})`);
  process.exit(1);
});

'use strict';
// The browser build end to end: headless Chromium opens the page served from build/web, waits
// for the game scene and checks a screenshot of it, lets the bot play level 1 (?bot=1), then
// reloads the page with the same browser profile and finds the level and diamonds the run saved.
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { start } = require('./serve');
const { decodePng } = require('./png');

const ROOT = path.join(__dirname, '..', '..');
const PAGE_DIR = path.join(ROOT, 'build', 'web');
const SHOTS = path.join(ROOT, 'build', 'web-test');
const WIDTH = 540;
const HEIGHT = 960;
// Bounds for a page that never gets there (a hang, not a slow machine): generous on purpose.
const LOAD_LIMIT_MS = 5 * 60 * 1000;
const PLAY_LIMIT_MS = 15 * 60 * 1000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not on PATH under this name
    }
  }
  throw new Error('no Chromium found: install the chromium package or set CHROMIUM');
}

function chromiumArgs() {
  const args = [
    `--window-size=${WIDTH},${HEIGHT}`,
    // WebGL 2 on the CPU: headless machines have no GPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    // Nothing but the page under test talks to the network.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    // Frames keep coming while the page is not in front.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox cannot start as root; as any other user it stays on.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

async function gameState(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun) return null;
    return JSON.parse(Module.ccall('brevo_state', 'string', [], []));
  });
}

async function waitForState(page, what, test, limitMs) {
  const until = Date.now() + limitMs;
  for (;;) {
    const state = await gameState(page);
    if (state && test(state)) return state;
    if (Date.now() > until) throw new Error(`the page never reached: ${what} (last state ${JSON.stringify(state)})`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

// The picture of the game scene before the run starts: not one flat colour, and the road (a grey
// band narrowing towards the horizon, with the blue ground on both sides) where the camera puts
// it. Points on the road stay clear of the interface; each is the mean of a small patch.
const ROAD = [[150, 780], [390, 780], [120, 840], [420, 840], [200, 480], [345, 480]];
const GROUND = [[30, 400], [510, 400], [30, 700], [510, 700]];

function checkScreenshot(png) {
  const { width, height, rgba } = decodePng(png);
  assert.strictEqual(width, WIDTH, 'screenshot width');
  assert.strictEqual(height, HEIGHT, 'screenshot height');
  const colours = new Set();
  for (let y = 0; y < height; y += 8) {
    for (let x = 0; x < width; x += 8) {
      const i = (y * width + x) * 4;
      colours.add(`${rgba[i]},${rgba[i + 1]},${rgba[i + 2]}`);
    }
  }
  assert.ok(colours.size > 200, `the screenshot is nearly blank: ${colours.size} colours`);
  const patch = ([cx, cy]) => {
    const sum = [0, 0, 0];
    let n = 0;
    for (let y = cy - 3; y <= cy + 3; ++y) {
      for (let x = cx - 3; x <= cx + 3; ++x) {
        const i = (y * width + x) * 4;
        for (let c = 0; c < 3; ++c) sum[c] += rgba[i + c];
        ++n;
      }
    }
    return sum.map((v) => v / n);
  };
  for (const p of ROAD) {
    const [r, g, b] = patch(p);
    const grey = (r + g + b) / 3 > 70 && (r + g + b) / 3 < 170 && b - r < 40 && Math.abs(r - g) < 25;
    assert.ok(grey, `no road at (${p}): the colour there is ${[r, g, b].map(Math.round)}`);
  }
  for (const p of GROUND) {
    const [r, g, b] = patch(p);
    assert.ok(b - r > 45, `no ground beside the road at (${p}): the colour there is ${[r, g, b].map(Math.round)}`);
  }
  return { colours: colours.size };
}

module.exports = { checkScreenshot };

async function main() {
  assert.ok(fs.existsSync(path.join(PAGE_DIR, 'index.html')), 'build/web/index.html is missing: run make web');
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await start(PAGE_DIR);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brevo-web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(),
    defaultViewport: { width: WIDTH, height: HEIGHT },
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error' || /error|\[warn/i.test(text)) console.log(`  page: ${text}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));

    console.log(`web test: opening ${server.url}`);
    await page.goto(server.url, { waitUntil: 'load' });
    const inGame = await waitForState(page, 'the game scene', (s) => /GameScene$/.test(s.scene || ''), LOAD_LIMIT_MS);
    assert.strictEqual(inGame.level, 1, 'a fresh profile starts at level 1');
    const diamondsAtStart = inGame.diamonds;
    await waitForState(page, 'a few frames of the game scene', (s) => s.frames >= inGame.frames + 30, LOAD_LIMIT_MS);
    const shot = await page.screenshot({ type: 'png' });
    fs.writeFileSync(path.join(SHOTS, 'game-scene.png'), shot);
    const picture = checkScreenshot(shot);
    console.log(`web test: game scene reached, screenshot has ${picture.colours} colours (build/web-test/game-scene.png)`);

    // The bot plays level 1 with the same touches a player makes.
    await page.goto(`${server.url}?bot=1&levels=1-1&seed=1`, { waitUntil: 'load' });
    await waitForState(page, 'the game scene with the bot', (s) => /GameScene$/.test(s.scene || ''), LOAD_LIMIT_MS);
    const playStart = await gameState(page);
    const t0 = Date.now();
    const played = await waitForState(page, 'the end of the bot\'s level 1', (s) => s.frames > 0 && !s.running && !s.persisting, PLAY_LIMIT_MS);
    const seconds = (Date.now() - t0) / 1000;
    const fps = (played.frames - playStart.frames) / seconds;
    console.log(`web test: level 1 played in ${seconds.toFixed(1)} s, ${fps.toFixed(1)} frames per second; ` +
                `saved level ${played.finalLevel}, diamonds ${played.finalDiamonds}, exit code ${played.exitCode}`);
    assert.strictEqual(played.exitCode, 0, 'the bot lost level 1');
    assert.ok(played.finalLevel >= 2, `level 1 won but the level is ${played.finalLevel}`);
    assert.ok(played.finalDiamonds > diamondsAtStart, `no diamonds won in level 1 (${played.finalDiamonds})`);

    await page.goto(server.url, { waitUntil: 'load' });
    const again = await waitForState(page, 'the game scene after the reload', (s) => /GameScene$/.test(s.scene || ''),
                                     LOAD_LIMIT_MS);
    console.log(`web test: after the reload, level ${again.level}, diamonds ${again.diamonds}`);
    assert.strictEqual(again.level, played.finalLevel, 'the level was not kept across the reload');
    assert.strictEqual(again.diamonds, played.finalDiamonds, 'the diamonds were not kept across the reload');

    // A player's drag, sent as real mouse events through the DevTools protocol, starts the run.
    assert.strictEqual(again.runStarted, false, 'the run started before anyone touched the page');
    await page.mouse.move(270, 700);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(270 + 6 * i, 700);
      await new Promise((r) => setTimeout(r, 30));
    }
    await page.mouse.up();
    await waitForState(page, 'the run started by the drag', (s) => s.runStarted === true, LOAD_LIMIT_MS);
    console.log('web test: a mouse drag started the run');
    assert.deepStrictEqual(problems, []);
    console.log('web test: passed');
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

if (require.main === module) {
  main().catch((e) => {
    console.error(`web test: FAILED: ${e.stack || e.message}`);
    process.exit(1);
  });
}

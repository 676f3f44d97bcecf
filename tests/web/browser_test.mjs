// Plays the browser build (build/web) in Debian's chromium, as a phone: a 390x844 touch screen
// at three device pixels per CSS pixel. It serves the folder on 127.0.0.1, then
//   1. waits for the first drawn frame, answers the consent dialog (a fresh profile is a first
//      start) by touch, checks the pictures are not one flat colour and taps the brief's
//      take-the-job button;
//   2. plays two missions with the in-page autoplay player (?autoplay=2) and reads their lines;
//   3. reloads the page and checks the game read the progress back from its saved file;
//   4. hides the page (no frames run) and shows it again; loses the GL context, checks the
//      page says so, and that the picture comes back;
// and fails on any console error, uncaught exception or failed request. The pictures it takes
// and the figures it measured are kept in a fresh folder it names at the end.
//   node tests/web/browser_test.mjs [--out DIR]
// Environment: JOYRIDE_CHROMIUM (default /usr/bin/chromium), JOYRIDE_WEB_DIR (default build/web).
import { mkdtempSync, writeFileSync, existsSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync, gzipSync, brotliCompress, constants as zlibConstants } from "node:zlib";
import { promisify } from "node:util";
import { chromium } from "playwright-core";
import { serveFolder } from "../../tools/web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const webDir = resolve(process.env.JOYRIDE_WEB_DIR || join(root, "build/web"));
const browserPath = process.env.JOYRIDE_CHROMIUM || "/usr/bin/chromium";
const outArg = process.argv.indexOf("--out");
const out = outArg > 0 ? resolve(process.argv[outArg + 1]) : mkdtempSync(join(tmpdir(), "joyride-web-"));
const TOTAL_LIMIT_MS = 110_000;

const results = [];
const problems = [];  // console errors, uncaught exceptions, failed requests
const figures = {};
const brotliSizes = [];  // each file's brotli size, on the way
const started = Date.now();

function fail(message) {
  throw new Error(message);
}

async function step(name, body) {
  const t0 = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
    throw e;
  }
}

// The picture's pixels from a PNG (8-bit RGB or RGBA, not interlaced: what chromium writes).
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) fail("screenshot PNG is not 8-bit and progressive");
      channels = { 2: 3, 6: 4 }[body[9]] || fail(`screenshot PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = src[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How many clearly different colours a picture has, on a coarse grid.
function colourCount(png) {
  const seen = new Set();
  const { width, height, channels, pixels } = png;
  for (let y = 0; y < height; y += 7) {
    for (let x = 0; x < width; x += 7) {
      const i = (y * width + x) * channels;
      seen.add(`${pixels[i] >> 4},${pixels[i + 1] >> 4},${pixels[i + 2] >> 4}`);
    }
  }
  return seen.size;
}

async function picture(page, name) {
  const path = join(out, name);
  const buffer = await page.screenshot({ path });
  return decodePng(buffer);
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * (sorted.length - 1) + 0.5))];
}

async function until(what, timeoutMs, probe, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) fail(`${what}: not within ${timeoutMs / 1000} s`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

// The game's own answers, through the functions the page exports for tests.
const inPage = {
  // [state, x, y]: 0 not open, 1 open and its accept button takes a tap at (x, y), 2 open, no tap.
  consentPoint: (page) =>
    page.evaluate(() => {
      if (!window.Module || !Module.joyrideGame || !Module._joyride_web_consent_point) return null;
      const p = Module._malloc(16);
      const state = Module._joyride_web_consent_point(Module.joyrideGame, p);
      const point = [state, Module.HEAPF64[p >> 3], Module.HEAPF64[(p >> 3) + 1]];
      Module._free(p);
      return point;
    }),
  takeJobPoint: (page) =>
    page.evaluate(() => {
      if (!window.Module || !Module.joyrideGame || !Module._joyride_web_take_job_point) return null;
      const p = Module._malloc(16);
      const ok = Module._joyride_web_take_job_point(Module.joyrideGame, p);
      const point = ok ? [Module.HEAPF64[p >> 3], Module.HEAPF64[(p >> 3) + 1]] : null;
      Module._free(p);
      return point;
    }),
  prefInt: (page, key) =>
    page.evaluate((k) => {
      const bytes = new TextEncoder().encode(k + "\0");
      const p = Module._malloc(bytes.length);
      Module.HEAPU8.set(bytes, p);
      const v = Module._joyride_web_pref_int(Module.joyrideGame, p, -1);
      Module._free(p);
      return v;
    }, key),
  mark: (page, name) =>
    page.evaluate((n) => {
      const m = performance.getEntriesByName(n, "mark")[0];
      return m ? m.startTime : null;
    }, name),
  // The game's own clock (seconds) when the mark was made: the waits it counted itself.
  markGameSeconds: (page, name) =>
    page.evaluate((n) => {
      const m = performance.getEntriesByName(n, "mark")[0];
      return m && m.detail ? m.detail.gameSeconds : null;
    }, name),
  frameTimes: (page) =>
    page.evaluate(() => {
      const n = Module._joyride_web_frame_count(Module.joyrideGame);
      const p = Module._malloc(8 * 2 * n);
      const got = Module._joyride_web_frame_times(Module.joyrideGame, p, n);
      const all = Array.from(Module.HEAPF64.subarray(p >> 3, (p >> 3) + 2 * got));
      Module._free(p);
      return { work: all.filter((_, i) => i % 2 === 0), interval: all.filter((_, i) => i % 2 === 1) };
    }),
};

async function main() {
  if (!existsSync(join(webDir, "index.html"))) fail(`${webDir}/index.html missing: run ./run web`);
  if (!existsSync(browserPath)) fail(`${browserPath} missing: Debian's chromium package (./run installs it)`);

  await step("everything a phone downloads is at most 2 MB compressed", async () => {
    // gzip -9 decides; brotli at its best (quality 11) takes seconds, so it is a figure worked
    // out in the background while the browser plays.
    let raw = 0, gzip = 0;
    for (const name of readdirSync(webDir)) {
      const body = readFileSync(join(webDir, name));
      raw += body.length;
      gzip += gzipSync(body, { level: 9 }).length;
      brotliSizes.push(promisify(brotliCompress)(body, {
        params: {
          [zlibConstants.BROTLI_PARAM_QUALITY]: 11,
          [zlibConstants.BROTLI_PARAM_SIZE_HINT]: body.length,
        },
      }).then((b) => b.length));
    }
    figures.transferRawBytes = raw;
    figures.transferGzip9Bytes = gzip;
    if (gzip > 2 * 1024 * 1024) fail(`${gzip} bytes with gzip -9`);
  });
  const server = await serveFolder(webDir, 0, "127.0.0.1");
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    args: [
      "--disable-background-networking",
      "--disable-component-update",
      "--no-first-run",
      "--enable-unsafe-swiftshader",
    ],
  });
  const watchdog = setTimeout(() => {
    console.log(`FAIL the browser test took longer than ${TOTAL_LIMIT_MS / 1000} s`);
    process.exit(1);
  }, TOTAL_LIMIT_MS);
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    const lines = [];
    page.on("console", (m) => {
      const text = m.text();
      lines.push(text);
      if (m.type() === "error") {
        problems.push(`console error: ${text}`);
        console.log(`  console error: ${text}`);
      }
    });
    page.on("pageerror", (e) => {
      problems.push(`uncaught: ${e.message}`);
      console.log(`  uncaught: ${e.message}`);
    });
    page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
    page.on("response", (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });

    await step("the first frames are drawn at the phone's size", async () => {
      await page.goto(base);
      const first = await until("the first frame", 20_000, () => inPage.mark(page, "joyride-first-frame"), 50);
      figures.firstFrameMs = Math.round(first);
      const splash = await until("the start-up screen", 20_000, () => inPage.mark(page, "joyride-splash"), 50);
      figures.splashMs = Math.round(splash);
      const png = await picture(page, "01-start-up.png");
      if (png.width !== 1170 || png.height !== 2532) fail(`picture is ${png.width}x${png.height}, not 1170x2532`);
      const colours = colourCount(png);
      if (colours < 8) fail(`the start-up screen is nearly flat (${colours} colours)`);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      if (size[0] !== 1170 || size[1] !== 2532) fail(`the canvas is ${size[0]}x${size[1]}, not 1170x2532`);
    });

    // A fresh profile is a first start, where the consent dialog applies.
    await step("the consent dialog takes a tap", async () => {
      let last = null;
      let steady = 0;
      const point = await until("the consent dialog's accept button", 30_000, async () => {
        const p = await inPage.consentPoint(page);
        const ready = p && p[0] === 1;
        steady = ready && last && p[1] === last[1] && p[2] === last[2] ? steady + 1 : 0;
        last = ready ? p : null;
        return steady >= 3 ? p : null;
      });
      figures.consentShownMs = Math.round(await inPage.mark(page, "joyride-consent"));
      figures.consentGameSeconds = +(await inPage.markGameSeconds(page, "joyride-consent")).toFixed(2);
      // The first interactive screen against the waits the game counted on its own clock.
      figures.consentOverWaitsMs = Math.round(figures.consentShownMs - 1000 * figures.consentGameSeconds);
      // A full-size picture stalls the page's frames for as long as it takes.
      const pictureFrom = Date.now();
      const png = await picture(page, "02-consent.png");
      figures.consentPictureMs = Date.now() - pictureFrom;
      const colours = colourCount(png);
      if (colours < 8) fail(`the consent dialog's picture is nearly flat (${colours} colours)`);
      await page.touchscreen.tap(point[1], point[2]);
      await until("the consent dialog to close after the tap", 5_000, async () => {
        const p = await inPage.consentPoint(page);
        return p && p[0] === 0;
      });
      if ((await inPage.prefInt(page, "AnalyticsConsent")) !== 1)
        fail("the analytics consent was not saved as given");
    });

    await step("the brief's take-the-job button takes a tap", async () => {
      let last = null;
      let steady = 0;
      const point = await until("the take-the-job button", 30_000, async () => {
        const p = await inPage.takeJobPoint(page);
        steady = p && last && p[0] === last[0] && p[1] === last[1] ? steady + 1 : 0;
        last = p;
        return steady >= 3 ? p : null;
      });
      figures.takeJobShownMs = Math.round(await inPage.mark(page, "joyride-take-job"));
      figures.takeJobGameSeconds = +(await inPage.markGameSeconds(page, "joyride-take-job")).toFixed(2);
      figures.takeJobOverWaitsMs = Math.round(figures.takeJobShownMs - 1000 * figures.takeJobGameSeconds);
      const brief = await picture(page, "03-brief.png");
      const colours = colourCount(brief);
      if (colours < 8) fail(`the brief's picture is nearly flat (${colours} colours)`);
      await page.touchscreen.tap(point[0], point[1]);
      await until("the brief to close after the tap", 5_000, async () => !(await inPage.takeJobPoint(page)));
      await page.waitForTimeout(2500);
      const png = await picture(page, "04-street.png");
      if (colourCount(png) < 8) fail("the street after the tap is nearly flat");
    });

    await step("frame times of the street at 390x844, DPR 3", async () => {
      await page.waitForTimeout(3000);
      const t = await inPage.frameTimes(page);
      if (t.work.length < 20) fail(`only ${t.work.length} frames in 3 s`);
      figures.frames = t.work.length;
      figures.workMedianMs = +percentile(t.work, 0.5).toFixed(2);
      figures.workP99Ms = +percentile(t.work, 0.99).toFixed(2);
      figures.intervalMedianMs = +percentile(t.interval, 0.5).toFixed(2);
      figures.intervalP99Ms = +percentile(t.interval, 0.99).toFixed(2);
    });

    await step("the in-page autoplay wins two missions", async () => {
      const from = lines.length;
      await page.goto(`${base}?autoplay=2&seed=7`);
      await until("the autoplay run to finish", 80_000, async () =>
        lines.slice(from).some((l) => l.startsWith("autoplay: ")), 250);
      const missions = lines.slice(from).filter((l) => /^mission \d+: /.test(l));
      for (const l of missions) console.log(`  ${l}`);
      const won = missions.filter((l) => l.includes("result=won")).length;
      if (!lines.slice(from).includes("autoplay: finished")) fail("the autoplay run did not finish");
      if (won !== 2) fail(`${won} of 2 missions won`);
      await picture(page, "05-after-autoplay.png");
    });

    await step("a reload reads the progress back", async () => {
      const from = lines.length;
      await page.goto(base);
      const line = await until("the save to be read", 20_000, async () =>
        lines.slice(from).find((l) => l.startsWith("save read: ")));
      const wins = Number(/(\d+) missions won/.exec(line)?.[1]);
      if (!(wins >= 2)) fail(`after the reload: "${line}"`);
      if ((await inPage.prefInt(page, "LevelsComplete")) < 2) fail("LevelsComplete under 2 after the reload");
      await page.waitForTimeout(3000);
      await picture(page, "06-after-reload.png");
    });
    await step("a hidden page runs no frames and goes on when shown again", async () => {
      const framesRun = () => page.evaluate(() => Module._joyride_web_frames_run(Module.joyrideGame));
      const setHidden = (hidden) =>
        page.evaluate((h) => {
          Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
          Object.defineProperty(document, "visibilityState", {
            configurable: true, get: () => (h ? "hidden" : "visible"),
          });
          document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
      await setHidden(true);
      await page.waitForTimeout(300);
      const hiddenAt = await framesRun();
      await page.waitForTimeout(1500);
      const later = await framesRun();
      if (later !== hiddenAt) fail(`${later - hiddenAt} frames ran while the page was hidden`);
      await setHidden(false);
      await until("frames after the page is shown again", 5_000, async () => (await framesRun()) > later + 2);
    });

    await step("a lost GL context says so and the picture comes back", async () => {
      const shown = await page.evaluate(() => {
        const ext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        if (!ext) return null;
        window.joyrideLoseContext = ext;
        ext.loseContext();
        return true;
      });
      if (!shown) fail("this chromium has no WEBGL_lose_context to test with");
      await until("the message for the lost context", 5_000, () =>
        page.evaluate(() => !document.getElementById("status").hidden));
      await page.evaluate(() => window.joyrideLoseContext.restoreContext());
      await until("the message to go once restored", 5_000, () =>
        page.evaluate(() => document.getElementById("status").hidden));
      // Only the renderer made after the restore can have drawn this.
      await page.waitForTimeout(2000);
      const png = await picture(page, "07-after-context-restored.png");
      if (colourCount(png) < 8) fail("the picture after the context came back is nearly flat");
    });
    await context.close();

    // A desktop browser's landscape window: the portrait game in the middle at full height.
    await step("a landscape window shows the game centred and ignores clicks beside it", async () => {
      const wide = await browser.newContext({ viewport: { width: 900, height: 600 } });
      const desk = await wide.newPage();
      desk.on("pageerror", (e) => problems.push(`uncaught (landscape): ${e.message}`));
      await desk.goto(base);
      let last = null;
      let steady = 0;
      const point = await until("the consent dialog's accept button", 30_000, async () => {
        const p = await inPage.consentPoint(desk);
        const ready = p && p[0] === 1;
        steady = ready && last && p[1] === last[1] && p[2] === last[2] ? steady + 1 : 0;
        last = ready ? p : null;
        return steady >= 3 ? p : null;
      });
      if (Math.abs(point[1] - 450) > 2) fail(`the accept button is at x ${point[1]}, not mid-window`);
      const png = await picture(desk, "08-landscape.png");
      const at = (x, y) => {
        const i = (y * png.width + x) * png.channels;
        return [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
      };
      // 3:4 at 600 high is 450 wide, from x 225: the bands beside it are one flat colour.
      const side = at(20, 300);
      for (const [x, y] of [[20, 20], [200, 580], [700, 20], [880, 580]]) {
        if (at(x, y).some((c, k) => Math.abs(c - side[k]) > 2)) fail(`the backdrop is not flat at ${x},${y}`);
      }
      await desk.mouse.click(100, point[2]);
      await desk.mouse.click(800, point[2]);
      await desk.waitForTimeout(500);
      const still = await inPage.consentPoint(desk);
      if (!still || still[0] !== 1) fail("a click beside the game reached the consent dialog");
      await desk.mouse.click(point[1], point[2]);
      await until("the consent dialog to close after the click", 5_000, async () => {
        const p = await inPage.consentPoint(desk);
        return p && p[0] === 0;
      });
      await wide.close();
    });
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.close();
  }
}

let failedEarly = null;
try {
  await main();
} catch (e) {
  failedEarly = e;
}
if (problems.length > 0) {
  results.push({ name: "no console errors, uncaught exceptions or failed requests", ok: false });
  console.log(`FAIL ${problems.length} problem(s) on the page:`);
  for (const p of problems.slice(0, 20)) console.log(`  ${p}`);
} else if (!failedEarly) {
  results.push({ name: "no console errors, uncaught exceptions or failed requests", ok: true });
}
if (brotliSizes.length > 0)
  figures.transferBrotli11Bytes = (await Promise.all(brotliSizes)).reduce((a, b) => a + b, 0);
figures.seconds = +((Date.now() - started) / 1000).toFixed(1);
writeFileSync(join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`pictures and figures in ${out}`);
const passed = results.filter((r) => r.ok).length;
const failed = results.length - passed;
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && !failedEarly ? 0 : 1);

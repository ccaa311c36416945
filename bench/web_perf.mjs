// The browser build's frame rate and memory in headless Chromium with software WebGL
// (SwiftShader), at a phone's size (412x915 CSS pixels, ratio 2.625): frames a second in the lobby
// and in a stage (counted by the page's own animation frames over a few seconds, after the scene
// has settled), the wasm heap's size, the JavaScript heap, and the resident memory of Chromium's
// processes, at their highest over the run.
//
// usage: node bench/web_perf.mjs [--site build/web/site] [--seconds 8]
// (scripts/web.sh builds the site; tests/web holds puppeteer-core: npm ci there first)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch, serve, GamePage } = await import(path.join(here, "../tests/web/browser.mjs"));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build/web/site"));
const seconds = Number(option("--seconds", "8"));
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
if (!fs.existsSync(path.join(site, "shardlands.wasm"))) {
  console.error(`web_perf: ${site} has no build (bash scripts/web.sh)`);
  process.exit(1);
}

// Resident memory of the browser's process tree, in bytes (Linux /proc).
function treeRss(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch (e) { /* gone */ }
  }
  let total = 0, renderer = 0;
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      const rss = Number((/VmRSS:\s+(\d+)/.exec(status) || [0, 0])[1]) * 1024;
      total += rss;
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (cmd.includes("--type=renderer")) renderer = Math.max(renderer, rss);
    } catch (e) { /* gone */ }
    for (const c of children.get(pid) || []) stack.push(c);
  }
  return { total, renderer };
}

const peak = { wasm: 0, jsHeap: 0, rss: 0, renderer: 0 };
async function sample(game, browserPid) {
  const m = await game.page.evaluate(() => ({
    wasm: (window.HEAPU8 && HEAPU8.buffer.byteLength) || 0,
    jsHeap: (performance.memory && performance.memory.usedJSHeapSize) || 0,
  }));
  const r = treeRss(browserPid);
  peak.wasm = Math.max(peak.wasm, m.wasm);
  peak.jsHeap = Math.max(peak.jsHeap, m.jsHeap);
  peak.rss = Math.max(peak.rss, r.total);
  peak.renderer = Math.max(peak.renderer, r.renderer);
}

async function frameRate(game, browserPid) {
  const frames = await game.page.evaluate((s) => new Promise((resolve) => {
    let n = 0;
    const end = performance.now() + s * 1000;
    const tick = () => {
      n++;
      if (performance.now() < end) requestAnimationFrame(tick);
      else resolve(n);
    };
    requestAnimationFrame(tick);
  }), seconds);
  await sample(game, browserPid);
  return frames / seconds;
}

const server = await serve(site);
const browser = await launch();
const browserPid = browser.process().pid;
const game = await GamePage.open(browser, server.origin, "drive&lang=En");
const t0 = Date.now();
await game.ready();
console.log(`page to running game: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
await game.send("wait 1.5");
await game.until("the start screen", (s) => s.app && s.app.state === "Intro" && s.time > 1);
await sample(game, browserPid);
await game.tap(0.5, 0.5);
await wait(1500);
await game.tap(0.5, 0.5);
await game.until("the first stage", (s) => s.game && s.game.state === "Play" && s.game.stageId === 1, 120000);
await wait(3000);
const stageFps = await frameRate(game, browserPid);
console.log(`stage (tutorial 1): ${stageFps.toFixed(1)} frames a second`);
for (const stage of [1, 2, 3]) {
  await game.until(`stage ${stage}`, (s) => s.game && s.game.state === "Play" && s.game.stageId === stage, 120000);
  await wait(500);
  await game.send("solve");
  await game.until(`stage ${stage}'s next button`, (s) => s.game && (s.game.tutorial || []).includes("nextButton"), 120000);
  await sample(game, browserPid);
  await game.send("tap /UIRoot/UIGame/TutorialGame/NextButton");
}
await game.until("the stage after the tutorial", (s) => s.game && s.game.state === "Play" && s.game.stageId > 3, 120000);
await game.page.goBack();
await game.until("the lobby", (s) => s.app && s.app.state === "Lobby", 120000);
await wait(3000);
const lobbyFps = await frameRate(game, browserPid);
console.log(`lobby: ${lobbyFps.toFixed(1)} frames a second`);
const mb = (b) => (b / 1048576).toFixed(1) + " MiB";
console.log(`peak wasm heap ${mb(peak.wasm)}, JavaScript heap ${mb(peak.jsHeap)}, ` +
  `Chromium's processes ${mb(peak.rss)} resident (the page's renderer ${mb(peak.renderer)})`);
await browser.close();
fs.rmSync(browser.profile, { recursive: true, force: true });
server.close();

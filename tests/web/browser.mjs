// What the web tests share: a static server for the built site on 127.0.0.1, Debian's Chromium
// started headless with software WebGL (SwiftShader), and a page of the game driven through the
// game's own script driver (?drive) while touches go through the browser as a phone's would.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};

// Serves `root` read-only; `extra` maps a path to text served from memory (flow scripts).
export function serve(root, extra = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const name = decodeURIComponent(url.pathname);
    if (name in extra) {
      res.writeHead(200, { "Content-Type": TYPES[".txt"] });
      res.end(extra[name]);
      return;
    }
    const file = path.join(root, path.normalize(name === "/" ? "/index.html" : name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    const failing = server.failNext && server.failNext(name);
    if (failing) {
      res.writeHead(503);
      res.end("unavailable");
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    server.origin = `http://127.0.0.1:${server.address().port}`;
    resolve(server);
  }));
}

export function findChromium() {
  if (process.env.SHARDLANDS_CHROMIUM) return process.env.SHARDLANDS_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  return null;
}

// A fresh profile each time, so that storage starts empty unless `profile` is given again.
export async function launch(profile) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no Chromium on PATH (scripts/install-deps.sh installs Debian's chromium)");
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "shardlands-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-gpu-sandbox", "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath, userDataDir, args, headless: true,
    defaultViewport: null, protocolTimeout: 240000 });
  browser.profile = userDataDir;
  return browser;
}

// A phone: 412x915 CSS pixels at a device pixel ratio of 2.625, with touch.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

export class GamePage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.console = [];
    page.on("console", (m) => this.console.push(m.text()));
    page.on("pageerror", (e) => this.console.push("page error: " + e.message));
  }

  static async open(browser, origin, query, viewport = PHONE, fragment = "") {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const game = new GamePage(page, origin);
    await page.goto(`${origin}/?${query}${fragment ? "#" + fragment : ""}`, { waitUntil: "load" });
    return game;
  }

  // Waits until the game runs its frames (its runtime is up and the script driver takes lines).
  async ready(timeoutMs = 120000) {
    await this.page.waitForFunction(() => window.Module && Module.calledRun === true && typeof _shardlands_script_line === "function",
      { timeout: timeoutMs, polling: 250 });
  }

  // One line for the game's script driver.
  async send(line) {
    const taken = await this.page.evaluate((l) => Module.shardlandsScript(l), line);
    if (!taken) throw new Error(`the game did not take the line "${line}"`);
  }

  // The game's state, written by its own `state` command into the page's file system.
  async state(timeoutMs = 180000) {
    const file = `/tmp/state-${Date.now()}-${Math.random().toString(36).slice(2)}.json`;
    await this.send(`state ${file}`);
    const handle = await this.page.waitForFunction((f) => {
      try { return FS.readFile(f, { encoding: "utf8" }); } catch (e) { return false; }
    }, { timeout: timeoutMs, polling: 100 }, file);
    return JSON.parse(await handle.jsonValue());
  }

  // Polls the state until `test(state)` holds; the last state otherwise, in the error.
  async until(what, test, timeoutMs = 90000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
      last = await this.state();
      if (test(last)) return last;
      await new Promise((r) => setTimeout(r, 300));
    }
    throw new Error(`${what}: not reached in ${timeoutMs / 1000} s; last state: ${JSON.stringify(last).slice(0, 1500)}`);
  }

  // The canvas's box in CSS pixels.
  async canvasBox() {
    return this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
  }

  // A finger at (fx, fy), fractions of the canvas from its top-left, through the browser's touch events.
  async tap(fx, fy) {
    const b = await this.canvasBox();
    const cdp = await this.cdp();
    const point = [{ x: b.x + fx * b.width, y: b.y + fy * b.height, id: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await new Promise((r) => setTimeout(r, 120));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // A finger dragged from one point to another (fractions of the canvas) in `steps` moves.
  async drag(from, to, steps = 12, stepMs = 40) {
    const b = await this.canvasBox();
    const cdp = await this.cdp();
    const at = (f) => ({ x: b.x + f[0] * b.width, y: b.y + f[1] * b.height, id: 1 });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(from)] });
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await new Promise((r) => setTimeout(r, stepMs));
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove",
        touchPoints: [at([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t])] });
    }
    await new Promise((r) => setTimeout(r, stepMs));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async cdp() {
    if (!this.session) this.session = await this.page.createCDPSession();
    return this.session;
  }

  async screenshot(file) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    await this.page.screenshot({ path: file });
  }
}

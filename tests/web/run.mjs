// The browser build in headless Chromium (ctest -L web): the page loads and shows the start
// screen, a new player's fingers solve the tutorial's stages by dragging on the canvas, the
// browser's Back (the phone's back key) leaves the next stage for the lobby, a reload keeps the
// coins and the solved stages, and a hidden tab pauses the game. Screenshots of the phone-sized page land in --out.
//
// usage: node run.mjs --site build/web/site --out DIR [--only NAME]
// Exit code 0 when every check passed, 1 when one failed, 77 when the site has not been built
// (unless SHARDLANDS_WEB_REQUIRED=1, as scripts/test.sh sets it: then a missing site fails).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
// browser.mjs (and puppeteer-core with it) is loaded in main(), so that a missing install is told
// plainly; GamePage comes with it.
let GamePage;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build/web/site"));
const out = path.resolve(option("--out", "build/web/test-out"));
const here = path.dirname(fileURLToPath(import.meta.url));
const only = option("--only", null);

const wait = (ms) => new Promise((r) => setTimeout(r, ms));
function check(condition, what, detail) {
  if (!condition) throw new Error(what + (detail === undefined ? "" : ": " + JSON.stringify(detail).slice(0, 1200)));
}

// Turns the stage's picture with real drags until it is solved: horizontal drags turn it about
// the vertical axis (y), vertical drags about the horizontal one (x). Each drag is sized from what
// the last one did, so the loop closes on the solution whatever the drag's gain is.
async function solveByDragging(game, label) {
  const gain = { x: null, y: null };
  for (let attempt = 0; attempt < 40; attempt++) {
    const s = await game.state();
    if (!s.game || s.game.state !== "Play") return s;
    const p = s.puzzle;
    check(p, `${label}: a puzzle is on the screen`, s.game);
    if (p.solved) {
      await wait(500);
      continue;
    }
    const arc = s.game.arcBall || {};
    const wrap = (a) => ((a % 360) + 540) % 360 - 180;
    const errY = wrap(p.y), errX = wrap(p.x);
    // the axis that is further off, among those the stage lets turn
    const useY = arc.horizontal && (!arc.vertical || Math.abs(errY) >= Math.abs(errX));
    const axis = useY ? "y" : "x";
    const err = useY ? errY : errX;
    let move = gain[axis] ? -err / gain[axis] : 0.15 * -Math.sign(err || 1);
    move = Math.max(-0.35, Math.min(0.35, move));
    const from = [0.5 - move / 2, 0.55];
    const to = [0.5 + move / 2, 0.55];
    if (!useY) {
      from.reverse();
      to.reverse();
      from[0] = to[0] = 0.5;
      from[1] = 0.55 - move / 2;
      to[1] = 0.55 + move / 2;
    }
    await game.drag(from, to, 10, 35);
    await wait(400);
    const after = await game.state();
    if (!after.puzzle || !after.game || after.game.state !== "Play") return after;
    const turned = wrap((useY ? after.puzzle.y : after.puzzle.x) - (useY ? p.y : p.x));
    if (Math.abs(turned) > 0.5 && Math.abs(move) > 0.01) gain[axis] = turned / move;
  }
  throw new Error(`${label}: the picture was not solved by 40 drags`);
}

// Taps through the start screen with a finger, as a new player does.
async function passStartScreen(game) {
  await game.ready();
  await game.send("wait 1.5");
  await game.until("the start screen", (s) => s.app && s.app.state === "Intro" && s.time > 1);
  await game.tap(0.5, 0.5);
  await wait(1500);
  await game.tap(0.5, 0.5);
}

const TESTS = {
  // The page starts, the start screen is drawn in each language's font, nothing is logged as an
  // error; one screenshot a language.
  async start_screen(browser, server) {
    for (const lang of ["En", "Jp", "Th"]) {
      const game = await GamePage.open(browser, server.origin, `drive&lang=${lang}`);
      await game.ready();
      await game.send("wait 6");
      const s = await game.until("the start screen", (st) => st.app && st.app.state === "Intro" && st.time > 5.5);
      check(s.errors.length === 0, `${lang}: no errors`, s.errors);
      check(s.paused === false, `${lang}: not paused`);
      await game.screenshot(path.join(out, `start-${lang}-412x915.png`));
      await game.page.close();
    }
  },

  // A new player taps through the start screen and solves the three tutorial stages with their
  // finger; the result follows each, then the lobby. A reload keeps what was won.
  async tutorial_by_touch(browser, server) {
    let game = await GamePage.open(browser, server.origin, "drive&lang=En");
    await passStartScreen(game);
    let s = await game.until("the first tutorial stage", (st) => st.game && st.game.state === "Play" && st.game.stageId === 1, 120000);
    await game.screenshot(path.join(out, "tutorial-1-412x915.png"));
    for (const stage of [1, 2, 3]) {
      s = await solveByDragging(game, `stage ${stage}`);
      s = await game.until(`stage ${stage}'s result`, (st) => st.game && st.game.state === "Complete", 60000);
      check(s.user.stages[String(stage)] && s.user.stages[String(stage)].star >= 1, `stage ${stage} solved with stars`, s.user.stages);
      s = await game.until(`stage ${stage}'s next button`, (st) => st.game && (st.game.tutorial || []).includes("nextButton"), 120000);
      if (stage === 1) await game.screenshot(path.join(out, "tutorial-result-412x915.png"));
      await game.send("tap /UIRoot/UIGame/TutorialGame/NextButton");
      if (stage < 3)
        s = await game.until(`stage ${stage + 1}`, (st) => st.game && st.game.state === "Play" && st.game.stageId === stage + 1, 60000);
    }
    // after the tutorial the first stage of the land starts: the phone's back key (the browser's
    // Back) leaves it for the lobby
    s = await game.until("the stage after the tutorial", (st) => st.game && st.game.state === "Play" && st.game.stageId > 3, 120000);
    await game.page.goBack();
    s = await game.until("the lobby", (st) => st.app && st.app.state === "Lobby", 120000);
    check(s.user.tutorial === "End", "the tutorial has ended", s.user);
    const coins = s.user.coin;
    await game.screenshot(path.join(out, "lobby-412x915.png"));

    // the saves reach the browser's storage, then the page is loaded again
    await game.page.waitForFunction(() => (Module.shardlandsSynced || 0) > 0, { timeout: 30000 });
    await wait(1000);
    await game.page.reload({ waitUntil: "load" });
    game = new GamePage(game.page, server.origin);
    await game.ready();
    await game.send("wait 2");
    s = await game.state();
    check(s.user.coin === coins, "the coins are kept across a reload", { before: coins, after: s.user.coin });
    for (const stage of ["1", "2", "3"])
      check(s.user.stages[stage] && s.user.stages[stage].star >= 1, `stage ${stage} is still solved after the reload`, s.user.stages);
    check(s.user.tutorial === "End", "the tutorial stays over after the reload", s.user);
  },

  // A puzzle's link (a picture made into a link as My pictures makes it, stored in tests/fuzz/seeds)
  // opened in the page: after the start screen a new player plays that puzzle with the tutorial's
  // first hint and the time to beat, solves it by touch, and is offered to keep it.
  async link_by_touch(browser, server) {
    const link = fs.readFileSync(path.join(here, "../fuzz/seeds/sunset.txt"), "utf8").trim();
    const fragment = link.slice(link.indexOf("#") + 1);
    const game = await GamePage.open(browser, server.origin, "drive&lang=En", undefined, fragment);
    await passStartScreen(game);
    let s = await game.until("the link's puzzle", (st) => st.game && st.game.state === "Play" && st.game.link, 120000);
    check(s.game.link.name === "sunset" && s.game.stageId === 0, "the link's puzzle, not a stage", s.game.link);
    check(s.game.tutorial.includes("message"), "the tutorial's first hint for a new player", s.game.tutorial);
    await wait(1500);
    await game.screenshot(path.join(out, "link-412x915.png"));
    s = await solveByDragging(game, "the link's puzzle");
    s = await game.until("the offer to keep it", (st) => st.game && st.game.state === "Complete" && st.game.link && st.game.link.offered, 60000);
    await game.screenshot(path.join(out, "link-offer-412x915.png"));
  },

  // A hidden tab pauses the game (and its sound); shown again, it goes on.
  async hidden_tab_pauses(browser, server) {
    const game = await GamePage.open(browser, server.origin, "drive&lang=En");
    await game.ready();
    await game.send("wait 2");
    let s = await game.until("the start screen", (st) => st.time > 1.5);
    check(s.paused === false, "not paused while shown");
    // the state is asked for as the page hides: the game's frame run at that moment writes it
    await game.page.evaluate(() => window.addEventListener("visibilitychange", () => {
      if (document.hidden) Module.shardlandsScript("state /tmp/hidden.json");
    }, { capture: true }));
    const other = await browser.newPage();
    await other.bringToFront();
    await game.page.waitForFunction(() => document.hidden === true, { timeout: 10000 });
    const hidden = JSON.parse(await game.page.evaluate(() => FS.readFile("/tmp/hidden.json", { encoding: "utf8" })));
    check(hidden.paused === true, "paused as the tab was hidden", { paused: hidden.paused });
    const audio = await game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    check(audio !== "running", "no sound while hidden", audio);
    await wait(3000);
    const frozen = await game.page.evaluate(() => FS.readFile("/tmp/hidden.json", { encoding: "utf8" }));
    check(JSON.parse(frozen).frame === hidden.frame, "no frames while hidden");
    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.hidden === false, { timeout: 10000 });
    s = await game.state();
    check(s.paused === false, "going on when shown again", { paused: s.paused });
    await other.close();
  },
};

async function main() {
  if (!fs.existsSync(path.join(site, "shardlands.wasm"))) {
    const required = process.env.SHARDLANDS_WEB_REQUIRED === "1";
    console.log(`web tests: ${site} has no build (bash scripts/web.sh makes it)${required ? "" : "; skipped"}`);
    process.exit(required ? 1 : 77);
  }
  let loaded;
  try {
    loaded = await import("./browser.mjs");
  } catch (error) {
    const required = process.env.SHARDLANDS_WEB_REQUIRED === "1";
    console.log(`web tests: puppeteer-core is not installed (npm ci in tests/web)${required ? "" : "; skipped"}: ${error.message}`);
    process.exit(required ? 1 : 77);
  }
  const { launch, serve } = loaded;
  GamePage = loaded.GamePage;
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(site);
  let failed = 0;
  for (const [name, test] of Object.entries(TESTS)) {
    if (only && name !== only) continue;
    const browser = await launch();
    const t0 = Date.now();
    try {
      await test(browser, server);
      console.log(`PASS ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.message}`);
      for (const page of await browser.pages()) {
        try { await page.screenshot({ path: path.join(out, `failed-${name}.png`) }); } catch (e) { /* closed */ }
      }
    } finally {
      await browser.close();
      fs.rmSync(browser.profile, { recursive: true, force: true });
    }
  }
  server.close();
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

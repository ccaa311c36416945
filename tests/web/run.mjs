// The browser build in headless Chromium (ctest -L web): the page loads and shows the start
// screen, a new player's fingers solve the tutorial's stages by dragging on the canvas, the
// browser's Back (the phone's back key) leaves the next stage for the lobby, a reload keeps the
// coins and the solved stages, My pictures takes pictures from the page's file picker and from a
// drop (the back key closing its popup), and a hidden tab pauses the game. Screenshots of the phone-sized page land in --out.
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

// A new player past the tutorial, quickly: the stages are solved by the script (tutorial_by_touch
// does it with fingers) and the phone's back key leaves the stage after it for the lobby.
async function pastTheTutorial(game) {
  await passStartScreen(game);
  for (const stage of [1, 2, 3]) {
    await game.until(`tutorial stage ${stage}`, (st) => st.game && st.game.state === "Play" && st.game.stageId === stage, 120000);
    await wait(800);
    await game.send("solve");
    await game.until(`stage ${stage}'s next button`, (st) => st.game && (st.game.tutorial || []).includes("nextButton"), 120000);
    await game.send("tap /UIRoot/UIGame/TutorialGame/NextButton");
  }
  await game.until("the stage after the tutorial", (st) => st.game && st.game.state === "Play" && st.game.stageId > 3, 120000);
  await game.page.goBack();
  return game.until("the lobby", (st) => st.app && st.app.state === "Lobby" && st.user.tutorial === "End", 120000);
}

// A picture of the page's own making, as a phone's gallery would hand one over: a PNG drawn on a
// canvas (a sunset: sky, sun, sea).
async function pagePicture(page) {
  return page.evaluate(async () => {
    const c = document.createElement("canvas");
    c.width = 480;
    c.height = 360;
    const g = c.getContext("2d");
    const sky = g.createLinearGradient(0, 0, 0, 240);
    sky.addColorStop(0, "#1b2a6b");
    sky.addColorStop(1, "#f08a4b");
    g.fillStyle = sky;
    g.fillRect(0, 0, 480, 240);
    g.fillStyle = "#ffd25a";
    g.beginPath();
    g.arc(240, 230, 70, 0, Math.PI * 2);
    g.fill();
    g.fillStyle = "#123c5a";
    g.fillRect(0, 240, 480, 120);
    const blob = await new Promise((r) => c.toBlob(r, "image/png"));
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  });
}

const MOON_SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300"><rect width="300" height="300" fill="#14204a"/>' +
  '<circle cx="150" cy="150" r="90" fill="#f1ecc8"/><circle cx="120" cy="125" r="18" fill="#d8d1a8"/>' +
  '<circle cx="185" cy="180" r="26" fill="#d8d1a8"/></svg>';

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

  // The day's gift over the lobby is closed by the phone's back key. My pictures in the page: the
  // header's camera button, tapped with a finger, opens the browser's
  // file picker, and the PNG chosen there becomes a puzzle; an SVG dropped onto the page is drawn
  // by the browser and becomes one too. Both are made between frames (the page has no threads)
  // and listed; the phone's back key closes the popup that asks before a picture is removed, and
  // the pictures are in the browser's storage after a reload.
  async my_pictures_from_the_page(browser, server) {
    let game = await GamePage.open(browser, server.origin, "drive&lang=En");
    await pastTheTutorial(game);
    // the day's gift comes up over the lobby; the phone's back key closes it
    let s = await game.until("the day's gift", (st) => st.views && st.views.front === "UIAttendanceReceivePopup", 60000);
    await game.screenshot(path.join(out, "gift-412x915.png"));
    await game.page.goBack();
    s = await game.until("the gift closed by the back key", (st) => st.views && st.views.front === "UILobby" &&
      st.views.popups.length === 0, 30000);
    check(s.app.state === "Lobby", "still in the lobby", s.app);
    await game.send("tap UIRoot/UILobby/Main/TopBar/SideMenuButton");
    await game.send("wait 1");
    await game.state();
    await game.send("tap UIRoot/UISideMenu/Panel/MyPicturesButton");
    s = await game.until("My pictures, empty", (st) => st.myPictures && st.myPictures.active && st.myPictures.empty, 30000);
    await wait(1000);
    await game.screenshot(path.join(out, "my-pictures-empty-412x915.png"));

    // The camera button sits opposite the back button: 120 px at 36 px from the top right of the
    // 1080x1920 layout, which the game shows as large as the canvas allows, centred.
    const box = await game.canvasBox();
    const scale = Math.min(box.width / 1080, box.height / 1920);
    const left = (box.width - 1080 * scale) / 2, top = (box.height - 1920 * scale) / 2;
    const chooser = game.page.waitForFileChooser({ timeout: 20000 });
    await game.tap((left + (1080 - 96) * scale) / box.width, (top + 96 * scale) / box.height);
    const picker = await chooser;
    check(picker.isMultiple(), "the picker takes several pictures");
    const png = path.join(out, "sunset.png");
    fs.writeFileSync(png, Buffer.from(await pagePicture(game.page)));
    await picker.accept([png]);
    s = await game.until("the chosen picture made into a puzzle", (st) => st.myPictures && st.myPictures.shown.includes("sunset.png") &&
      !st.myPictures.busy, 180000);

    // an SVG dropped onto the page, as a file dragged from the desktop arrives
    await game.page.evaluate((svg) => {
      const data = new DataTransfer();
      data.items.add(new File([svg], "moon.svg", { type: "image/svg+xml" }));
      document.getElementById("canvas").dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, MOON_SVG);
    s = await game.until("the dropped SVG made into a puzzle", (st) => st.myPictures && st.myPictures.shown.includes("moon.svg") &&
      !st.myPictures.busy, 180000);
    check(JSON.stringify(s.myPictures.shown) === JSON.stringify(["moon.svg", "sunset.png"]), "both listed, in name order", s.myPictures);
    check(s.myPictures.files.includes(".models/moon.svg.gltf") && s.myPictures.files.includes(".models/sunset.png.gltf"),
      "each has its puzzle", s.myPictures.files);
    check(s.errors.length === 0, "no errors", s.errors);
    await wait(1200);
    await game.screenshot(path.join(out, "my-pictures-412x915.png"));

    // the phone's back key closes the popup and keeps the picture
    await game.send("tap UIRoot/UIMyPictures/List/Viewport/Content/Picture1/RemoveButton");
    s = await game.until("the popup asking first", (st) => (st.popups || []).length === 1, 15000);
    await game.screenshot(path.join(out, "my-pictures-remove-412x915.png"));
    await game.page.goBack();
    s = await game.until("the popup closed by the back key", (st) => (st.popups || []).length === 0, 15000);
    check(s.myPictures.active && s.myPictures.shown.length === 2, "My pictures stays, with both pictures", s.myPictures);

    // kept in the browser's storage
    await game.page.waitForFunction(() => {
      try { return FS.readdir("/data/MyPictures").includes("moon.svg"); } catch (e) { return false; }
    }, { timeout: 10000 });
    const synced = await game.page.evaluate(() => Module.shardlandsSynced || 0);
    await game.page.waitForFunction((n) => (Module.shardlandsSynced || 0) > n, { timeout: 30000 }, synced);
    await game.page.reload({ waitUntil: "load" });
    game = new GamePage(game.page, server.origin);
    await game.ready();
    const files = await game.page.evaluate(() => FS.readdir("/data/MyPictures").filter((f) => !f.startsWith(".")).sort());
    check(JSON.stringify(files) === JSON.stringify(["moon.svg", "sunset.png"]), "the pictures are kept across a reload", files);
  },

  // The browser's storage full: the progress made meanwhile cannot be stored, the page says so in
  // the player's language, and what was stored before is what a reload finds; once there is room
  // again the next save goes through and the note goes away. Headless Chromium does not take a
  // quota override (Storage.overrideQuotaForOrigin leaves its 10 GiB), so the storage's refusal is
  // what IndexedDB answers when it is full: the write of the page's file system fails with a
  // QuotaExceededError and stores nothing.
  async storage_full_keeps_the_last_save(browser, server) {
    let game = await GamePage.open(browser, server.origin, "drive&lang=De");
    await game.ready();
    await game.page.waitForFunction(() => (Module.shardlandsSynced || 0) > 0, { timeout: 60000 });
    let s = await game.state();
    check(!s.user.stages["1"], "a new player has solved nothing", s.user.stages);
    await game.page.evaluate(() => {
      window.realReconcile = IDBFS.reconcile;
      IDBFS.reconcile = (src, dst, callback) => callback(new DOMException("The quota has been exceeded.", "QuotaExceededError"));
    });
    await passStartScreen(game);
    await game.until("the first tutorial stage", (st) => st.game && st.game.state === "Play" && st.game.stageId === 1, 120000);
    await wait(800);
    await game.send("solve");
    s = await game.until("stage 1 solved", (st) => st.user.stages["1"] && st.user.stages["1"].star >= 1, 60000);
    await game.page.waitForFunction(() => (Module.shardlandsSyncFailed || 0) > 0, { timeout: 30000 });
    const note = await game.page.evaluate(() => {
      const n = document.getElementById("notice");
      return { shown: getComputedStyle(n).display !== "none", text: n.textContent };
    });
    check(note.shown && note.text.includes("Speicher des Browsers ist voll"), "the page says the storage is full, in German", note);
    await game.screenshot(path.join(out, "storage-full-De-412x915.png"));

    // what a reload finds is the save from before
    await game.page.reload({ waitUntil: "load" });
    game = new GamePage(game.page, server.origin);
    await game.ready();
    await game.send("wait 1");
    s = await game.state();
    check(!s.user.stages["1"], "the last good save: stage 1 unsolved, as stored before the storage was full", s.user.stages);

    // full again after the reload: the note comes back; room again: the next save goes through and
    // the note goes
    await game.page.evaluate(() => {
      window.realReconcile = IDBFS.reconcile;
      IDBFS.reconcile = (src, dst, callback) => callback(new DOMException("The quota has been exceeded.", "QuotaExceededError"));
      FS.writeFile("/data/.probe", "x");
      Module.shardlandsSync();
    });
    await game.page.waitForFunction(() => document.getElementById("notice").classList.contains("shown"), { timeout: 30000 });
    const synced = await game.page.evaluate(() => Module.shardlandsSynced || 0);
    await game.page.evaluate(() => {
      IDBFS.reconcile = window.realReconcile;
      FS.writeFile("/data/.probe", "y");
      Module.shardlandsSync();
    });
    await game.page.waitForFunction((n) => !document.getElementById("notice").classList.contains("shown") &&
      (Module.shardlandsSynced || 0) > n, { timeout: 30000 }, synced);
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

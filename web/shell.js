// Shardlands' page: checks the browser, downloads the game's data with a progress bar (and a
// retry when the download fails), keeps the player's files in the browser's storage (IndexedDB),
// holds one lock so that a second tab cannot overwrite the first one's save, starts sound on the
// first tap, and hands the address's settings to the game.
//
// The address may carry the game's own settings: ?lang=Jp (a language of the game), ?size=WxH
// (the canvas's size in CSS pixels, for tests), ?script=URL (a flow script of the game's script
// driver, fetched from this site and run in the page), ?drive (the script driver takes its lines
// from Module.shardlandsScript(line), as the desktop's does from a pipe) and ?verbose. Nothing
// else of the address reaches the game's command line; the fragment (#...) is left to the game.
"use strict";

(function () {
  var cover = document.getElementById("cover");
  var bar = document.querySelector("#bar > div");
  var statusLine = document.getElementById("status");
  var retry = document.getElementById("retry");
  var canvas = document.getElementById("canvas");
  var notice = document.getElementById("notice");
  var fullscreenButton = document.getElementById("fullscreen");
  var params = new URLSearchParams(location.search);

  // ---- the page's own words, in the game's languages ------------------------------------------
  var TEXTS = {
    En: { fullscreen: "Full screen", storageFull: "The browser\u2019s storage is full: your latest progress could not be saved there. What was saved before is kept. Free some space in the browser to keep your progress.",
          saveFailed: "Your latest progress could not be saved in the browser. What was saved before is kept.",
          loading: "Loading…", starting: "Starting…", retry: "Try again",
          noWebGL: "This browser cannot draw the game: it needs WebGL 2. Please open it in a current Chrome, Edge, Firefox or Safari.",
          noWasm: "This browser cannot run the game: it needs WebAssembly with exceptions and tail calls. Please update the browser.",
          failed: "The game's data could not be downloaded. Check the connection and try again.",
          otherTab: "Shardlands is already open in another tab. Close it there to play here.",
          crashed: "Something went wrong and the game stopped. Reload the page to go on; your progress is kept." },
    Kr: { fullscreen: "전체 화면", storageFull: "브라우저 저장 공간이 가득 차서 최근 진행 상황을 저장하지 못했습니다. 이전에 저장된 내용은 그대로 남아 있습니다. 진행 상황을 지키려면 브라우저의 공간을 비워 주세요.",
          saveFailed: "최근 진행 상황을 브라우저에 저장하지 못했습니다. 이전에 저장된 내용은 그대로 남아 있습니다.",
          loading: "불러오는 중…", starting: "시작하는 중…", retry: "다시 시도",
          noWebGL: "이 브라우저에서는 게임을 그릴 수 없습니다. WebGL 2가 필요합니다. 최신 Chrome, Edge, Firefox 또는 Safari에서 열어 주세요.",
          noWasm: "이 브라우저에서는 게임을 실행할 수 없습니다. 브라우저를 업데이트해 주세요.",
          failed: "게임 데이터를 내려받지 못했습니다. 연결을 확인하고 다시 시도해 주세요.",
          otherTab: "Shardlands가 다른 탭에서 이미 열려 있습니다. 그 탭을 닫고 여기에서 플레이하세요.",
          crashed: "문제가 생겨 게임이 멈췄습니다. 페이지를 새로 고치면 이어서 할 수 있습니다. 진행 상황은 저장되어 있습니다." },
    Jp: { fullscreen: "全画面", storageFull: "ブラウザーの保存領域がいっぱいのため、最新の進行状況を保存できませんでした。以前に保存した内容はそのまま残っています。進行状況を守るため、ブラウザーの空き容量を増やしてください。",
          saveFailed: "最新の進行状況をブラウザーに保存できませんでした。以前に保存した内容はそのまま残っています。",
          loading: "読み込み中…", starting: "起動中…", retry: "もう一度",
          noWebGL: "このブラウザではゲームを表示できません。WebGL 2 が必要です。最新の Chrome、Edge、Firefox、Safari で開いてください。",
          noWasm: "このブラウザではゲームを実行できません。ブラウザを更新してください。",
          failed: "ゲームのデータをダウンロードできませんでした。接続を確認して、もう一度お試しください。",
          otherTab: "Shardlands は別のタブで開いています。そちらを閉じてから、ここで遊んでください。",
          crashed: "問題が起きてゲームが止まりました。ページを再読み込みすると続きから遊べます。進行状況は保存されています。" },
    Cn: { fullscreen: "全屏", storageFull: "浏览器的存储空间已满，最新进度未能保存。之前保存的内容仍然保留。请清理浏览器空间以保存进度。",
          saveFailed: "最新进度未能保存到浏览器。之前保存的内容仍然保留。",
          loading: "正在加载…", starting: "正在启动…", retry: "重试",
          noWebGL: "此浏览器无法显示游戏：需要 WebGL 2。请使用最新版 Chrome、Edge、Firefox 或 Safari 打开。",
          noWasm: "此浏览器无法运行游戏。请更新浏览器。",
          failed: "无法下载游戏数据。请检查网络连接后重试。",
          otherTab: "Shardlands 已在另一个标签页中打开。请先关闭那个标签页再在这里游玩。",
          crashed: "出现问题，游戏已停止。重新加载页面即可继续，进度已保存。" },
    Tw: { fullscreen: "全螢幕", storageFull: "瀏覽器的儲存空間已滿，最新進度未能儲存。先前儲存的內容仍然保留。請清出瀏覽器空間以保存進度。",
          saveFailed: "最新進度未能儲存到瀏覽器。先前儲存的內容仍然保留。",
          loading: "載入中…", starting: "啟動中…", retry: "重試",
          noWebGL: "此瀏覽器無法顯示遊戲：需要 WebGL 2。請使用最新版 Chrome、Edge、Firefox 或 Safari 開啟。",
          noWasm: "此瀏覽器無法執行遊戲。請更新瀏覽器。",
          failed: "無法下載遊戲資料。請檢查網路連線後重試。",
          otherTab: "Shardlands 已在另一個分頁中開啟。請先關閉該分頁再在這裡遊玩。",
          crashed: "發生問題，遊戲已停止。重新載入頁面即可繼續，進度已儲存。" },
    Th: { fullscreen: "เต็มจอ", storageFull: "พื้นที่จัดเก็บของเบราว์เซอร์เต็ม จึงบันทึกความคืบหน้าล่าสุดไม่ได้ ข้อมูลที่บันทึกไว้ก่อนหน้านี้ยังอยู่ครบ โปรดเพิ่มพื้นที่ว่างในเบราว์เซอร์เพื่อเก็บความคืบหน้าของคุณ",
          saveFailed: "บันทึกความคืบหน้าล่าสุดลงในเบราว์เซอร์ไม่ได้ ข้อมูลที่บันทึกไว้ก่อนหน้านี้ยังอยู่ครบ",
          loading: "กำลังโหลด…", starting: "กำลังเริ่ม…", retry: "ลองอีกครั้ง",
          noWebGL: "เบราว์เซอร์นี้แสดงเกมไม่ได้ ต้องใช้ WebGL 2 โปรดเปิดใน Chrome, Edge, Firefox หรือ Safari รุ่นล่าสุด",
          noWasm: "เบราว์เซอร์นี้เล่นเกมไม่ได้ โปรดอัปเดตเบราว์เซอร์",
          failed: "ดาวน์โหลดข้อมูลเกมไม่ได้ โปรดตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง",
          otherTab: "Shardlands เปิดอยู่ในแท็บอื่นแล้ว ปิดแท็บนั้นก่อนแล้วเล่นที่นี่",
          crashed: "เกิดปัญหาและเกมหยุดทำงาน โหลดหน้านี้ใหม่เพื่อเล่นต่อ ความคืบหน้าของคุณยังอยู่" },
    Ru: { fullscreen: "Во весь экран", storageFull: "Хранилище браузера заполнено: последний прогресс не удалось сохранить. Сохранённое раньше осталось. Освободите место в браузере, чтобы прогресс сохранялся.",
          saveFailed: "Последний прогресс не удалось сохранить в браузере. Сохранённое раньше осталось.",
          loading: "Загрузка…", starting: "Запуск…", retry: "Повторить",
          noWebGL: "Этот браузер не может показать игру: нужен WebGL 2. Откройте её в свежем Chrome, Edge, Firefox или Safari.",
          noWasm: "Этот браузер не может запустить игру. Обновите браузер.",
          failed: "Не удалось загрузить данные игры. Проверьте подключение и повторите.",
          otherTab: "Shardlands уже открыта в другой вкладке. Закройте её там, чтобы играть здесь.",
          crashed: "Что-то пошло не так, и игра остановилась. Перезагрузите страницу, чтобы продолжить; прогресс сохранён." },
    De: { fullscreen: "Vollbild", storageFull: "Der Speicher des Browsers ist voll: Dein neuester Fortschritt konnte dort nicht gespeichert werden. Was vorher gespeichert war, bleibt erhalten. Schaffe im Browser Platz, damit dein Fortschritt gespeichert wird.",
          saveFailed: "Dein neuester Fortschritt konnte nicht im Browser gespeichert werden. Was vorher gespeichert war, bleibt erhalten.",
          loading: "Wird geladen…", starting: "Wird gestartet…", retry: "Erneut versuchen",
          noWebGL: "Dieser Browser kann das Spiel nicht darstellen: Es braucht WebGL 2. Bitte öffne es in einem aktuellen Chrome, Edge, Firefox oder Safari.",
          noWasm: "Dieser Browser kann das Spiel nicht ausführen. Bitte aktualisiere den Browser.",
          failed: "Die Spieldaten konnten nicht geladen werden. Prüfe die Verbindung und versuche es erneut.",
          otherTab: "Shardlands ist schon in einem anderen Tab geöffnet. Schließe es dort, um hier zu spielen.",
          crashed: "Etwas ist schiefgegangen, das Spiel wurde angehalten. Lade die Seite neu, um weiterzuspielen; dein Fortschritt bleibt erhalten." }
  };
  var BROWSER_TO_GAME = { ko: "Kr", en: "En", ja: "Jp", th: "Th", ru: "Ru", de: "De", vi: "Vn", id: "Id",
    it: "It", pt: "Pt", tr: "Tr", hi: "Hi", my: "My", es: "Es", fr: "Fr" };
  var GAME_LANGUAGES = ["Kr", "En", "Jp", "Cn", "Tw", "Vn", "Th", "Ru", "Id", "It", "Pt", "Tr", "Hi", "De", "My", "Es", "Fr"];

  function pageLanguage() {
    var asked = params.get("lang");
    if (asked && GAME_LANGUAGES.indexOf(asked) >= 0) return asked;
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
    for (var i = 0; i < list.length; i++) {
      var tag = String(list[i]).toLowerCase();
      if (tag.indexOf("zh") === 0) return /hant|tw|hk|mo/.test(tag) ? "Tw" : "Cn";
      var game = BROWSER_TO_GAME[tag.split("-")[0]];
      if (game) return game;
    }
    return "En";
  }
  var language = pageLanguage();
  function say(key) { return (TEXTS[language] || TEXTS.En)[key] || TEXTS.En[key]; }
  document.documentElement.lang = { Kr: "ko", Jp: "ja", Cn: "zh-Hans", Tw: "zh-Hant", Th: "th", Ru: "ru", De: "de" }[language] || "en";

  function show(text, failed) {
    statusLine.textContent = text;
    cover.classList.toggle("failed", !!failed);
    cover.classList.remove("done");
  }
  function fatal(key) { show(say(key), true); }

  // ---- what the browser must have -------------------------------------------------------------
  function hasWebGL2() {
    try { return !!document.createElement("canvas").getContext("webgl2"); } catch (e) { return false; }
  }
  function hasWasmFeatures() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.validate !== "function") return false;
    // a function that tail-calls itself (return_call), and a module declaring an exception tag
    var tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
      10, 6, 1, 4, 0, 18, 0, 11]);
    var exceptions = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 13, 3, 1, 0, 0]);
    try { return WebAssembly.validate(tailCall) && WebAssembly.validate(exceptions); } catch (e) { return false; }
  }

  // ---- the canvas's size: the stage's CSS size, or ?size=WxH for tests ------------------------
  var size = /^(\d{2,4})x(\d{2,4})$/.exec(params.get("size") || "");
  if (size) {
    var stage = document.getElementById("stage");
    stage.style.width = size[1] + "px";
    stage.style.height = size[2] + "px";
    stage.style.aspectRatio = "auto";
    stage.style.maxWidth = "none";
  }

  // ---- the game's command line from the address -----------------------------------------------
  function gameArguments(scriptPath) {
    var args = [];
    var lang = params.get("lang");
    if (lang && GAME_LANGUAGES.indexOf(lang) >= 0) args.push("--lang", lang);
    if (params.has("verbose")) args.push("--verbose");
    if (scriptPath) args.push("--script", scriptPath);
    else if (params.has("drive")) args.push("--script", "-");
    return args;
  }

  // ---- downloads with progress and a retry ----------------------------------------------------
  function download(url, progress) {
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open("GET", url);
      xhr.responseType = "arraybuffer";
      xhr.onprogress = function (e) { if (e.lengthComputable) progress(e.loaded, e.total); };
      xhr.onload = function () {
        if (xhr.status >= 200 && xhr.status < 300) resolve(xhr.response);
        else reject(new Error(url + ": HTTP status " + xhr.status));
      };
      xhr.onerror = function () { reject(new Error(url + ": no connection")); };
      xhr.send();
    });
  }
  function loadScript(url) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement("script");
      s.src = url;
      s.onload = resolve;
      s.onerror = function () { reject(new Error(url + " could not be loaded")); };
      document.body.appendChild(s);
    });
  }

  // ---- the player's files: IndexedDB under /data, written back after saves and on hiding ------
  var syncing = false, syncAgain = false;
  function syncFiles() {
    if (!window.FS || !FS.syncfs) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    // IndexedDB writes the whole batch or none of it: when the storage is full, what it held from
    // the last sync stays, and the player is told until a sync goes through again.
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        console.error("shardlands: the saves could not be written to the browser's storage", error);
        Module.shardlandsSyncFailed = (Module.shardlandsSyncFailed || 0) + 1;
        var full = error && (error.name === "QuotaExceededError" || /quota/i.test(String(error.message || error)));
        notice.textContent = say(full ? "storageFull" : "saveFailed");
        notice.classList.add("shown");
      } else {
        Module.shardlandsSynced = (Module.shardlandsSynced || 0) + 1;
        notice.classList.remove("shown");
      }
      if (syncAgain) { syncAgain = false; syncFiles(); }
    });
  }

  // ---- full screen when the player asks (the button in the corner) -----------------------------
  // Shown where the browser can do it and the page is not full screen or an installed app already.
  function canFullscreen() {
    var root = document.documentElement;
    return !!(root.requestFullscreen || root.webkitRequestFullscreen) && document.fullscreenEnabled !== false &&
      !(window.matchMedia && window.matchMedia("(display-mode: fullscreen)").matches);
  }
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function updateFullscreenButton() {
    fullscreenButton.classList.toggle("shown", canFullscreen() && !isFullscreen() && cover.classList.contains("done"));
  }
  fullscreenButton.title = say("fullscreen");
  fullscreenButton.setAttribute("aria-label", say("fullscreen"));
  fullscreenButton.addEventListener("click", function () {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var done = request.call(root, { navigationUI: "hide" });
    if (done && done.catch) done.catch(function (error) { console.warn("shardlands: no full screen", error); });
    // a phone held upright stays upright
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", updateFullscreenButton);
  document.addEventListener("webkitfullscreenchange", updateFullscreenButton);

  // ---- sound starts with the first tap; the hidden page is silent -----------------------------
  function audioContexts() {
    var list = [];
    if (window.Module && Module.SDL2 && Module.SDL2.audioContext) list.push(Module.SDL2.audioContext);
    return list;
  }
  function resumeAudio() {
    if (document.hidden) return;
    audioContexts().forEach(function (c) { if (c.state === "suspended") c.resume(); });
  }
  ["touchend", "click", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true });
  });
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) {
      audioContexts().forEach(function (c) { if (c.state === "running") c.suspend(); });
      syncFiles();
    } else {
      resumeAudio();
    }
  });
  window.addEventListener("pagehide", syncFiles);

  // ---- sharing a picture: Web Share with the file where the browser has it, else a download ---
  function shareFile(name, bytes) {
    var file = new File([bytes], name, { type: "image/png" });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: "Shardlands" }).catch(function () {});
      return;
    }
    var link = document.createElement("a");
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
  }

  // ---- pictures for My pictures: chosen with the file picker or dropped onto the page ---------
  // Each file is written into the page's file system and handed to the game as a dropped file,
  // which copies it among the player's pictures. The last batch's copies are cleared first.
  var PICKED = "/tmp/picked";
  var pickedCount = 0;
  function clearPicked() {
    if (!window.FS) return;
    try {
      FS.readdir(PICKED).forEach(function (entry) {
        if (entry === "." || entry === "..") return;
        var folder = PICKED + "/" + entry;
        FS.readdir(folder).forEach(function (name) { if (name !== "." && name !== "..") FS.unlink(folder + "/" + name); });
        FS.rmdir(folder);
      });
    } catch (e) { /* nothing picked yet */ }
  }
  function handFiles(list) {
    if (!window.FS || !Module._shardlands_web_event || !list || !list.length) return;
    clearPicked();
    Array.prototype.forEach.call(list, function (file) {
      file.arrayBuffer().then(function (bytes) {
        // a folder of its own per file keeps the file's name, which the game shows
        var folder = PICKED + "/" + (++pickedCount);
        var name = String(file.name || "picture").replace(/[\/\u0000]/g, "_");
        FS.mkdirTree(folder);
        FS.writeFile(folder + "/" + name, new Uint8Array(bytes));
        var path = folder + "/" + name;
        var size = lengthBytesUTF8(path) + 1;
        var text = _malloc(size);
        stringToUTF8(path, text, size);
        Module._shardlands_web_event(4, text);
        _free(text);
      }).catch(function (error) { console.error("shardlands: a picture could not be read", error); });
    });
  }
  var picker = document.createElement("input");
  picker.type = "file";
  picker.accept = "image/png,image/jpeg,image/svg+xml,.png,.jpg,.jpeg,.svg";
  picker.multiple = true;
  picker.style.display = "none";
  picker.addEventListener("change", function () {
    handFiles(picker.files);
    picker.value = "";
  });
  document.body.appendChild(picker);
  document.addEventListener("dragover", function (e) {
    if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types || [], "Files") >= 0) {
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
    }
  });
  document.addEventListener("drop", function (e) {
    if (!e.dataTransfer || !e.dataTransfer.files || !e.dataTransfer.files.length) return;
    e.preventDefault();
    handFiles(e.dataTransfer.files);
  });

  // ---- start ----------------------------------------------------------------------------------
  var dataBytes = null;

  function start(scriptText) {
    show(say("starting"));
    var scriptPath = scriptText !== null ? "/tmp/flow-script.txt" : null;
    window.Module = {
      canvas: canvas,
      arguments: gameArguments(scriptPath),
      // the data pack was downloaded already (with its progress bar): the packer's loader takes it
      getPreloadedPackage: function (name) {
        var bytes = dataBytes;
        dataBytes = null;
        return bytes;
      },
      preRun: [function () {
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        addRunDependency("player-files");
        FS.syncfs(true, function (error) {
          if (error) console.error("shardlands: the browser's storage could not be read", error);
          removeRunDependency("player-files");
        });
        if (scriptPath) {
          FS.mkdirTree("/tmp");
          FS.writeFile(scriptPath, scriptText);
        }
      }],
      onRuntimeInitialized: function () {
        cover.classList.add("done");
        updateFullscreenButton();
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function () { fatal("crashed"); },
      // one line for the game's script driver (?drive); false when the driver did not take it
      shardlandsScript: function (line) {
        var size = lengthBytesUTF8(line) + 1;
        var text = _malloc(size);
        stringToUTF8(line, text, size);
        var taken = _shardlands_script_line(text);
        _free(text);
        return taken === 1;
      },
      shardlandsSync: syncFiles,
      shardlandsShare: shareFile,
      // the game's "add a picture" button: the browser lets the picker open shortly after a tap
      shardlandsPickFiles: function () { picker.click(); },
      shardlandsLanguage: language
    };
    return loadScript("shardlands.data.js").then(function () { return loadScript("shardlands.js"); });
  }

  function fetchScript() {
    var url = params.get("script");
    if (!url) return Promise.resolve(null);
    // only a script of this site: the address must not point the game at another server's commands
    var resolved = new URL(url, location.href);
    if (resolved.origin !== location.origin) return Promise.reject(new Error("a script must come from this site"));
    return fetch(resolved.href).then(function (r) {
      if (!r.ok) throw new Error(resolved.href + ": HTTP status " + r.status);
      return r.text();
    });
  }

  function begin() {
    retry.style.display = "none";
    show(say("loading"));
    bar.style.width = "0";
    Promise.all([
      download("shardlands.data", function (loaded, total) { bar.style.width = (100 * loaded / total).toFixed(1) + "%"; }),
      fetchScript()
    ]).then(function (got) {
      dataBytes = got[0];
      bar.style.width = "100%";
      return start(got[1]);
    }).catch(function (error) {
      console.error("shardlands:", error);
      fatal("failed");
      retry.textContent = say("retry");
      retry.style.display = "inline-block";
    });
  }
  retry.addEventListener("click", begin);

  if (!hasWebGL2()) { fatal("noWebGL"); return; }
  if (!hasWasmFeatures()) { fatal("noWasm"); return; }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  // One tab plays at a time: the lock is held as long as this page lives.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("shardlands-player-files", { ifAvailable: true }, function (lock) {
      if (!lock) { fatal("otherTab"); return undefined; }
      begin();
      return new Promise(function () {});
    });
  } else {
    begin();
  }
})();

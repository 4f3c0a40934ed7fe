// The page's side of the bridge. The game plays every sound and is the only clock: a page moves on when a sound ends or
// the child taps, never on a timer, so pausing the game's sounds pauses the page.
"use strict";

const query = new URLSearchParams(location.search);

const webview = {
  send(name, args = {}) {
    const encode = (value) => encodeURIComponent(value).replaceAll("*", "%2A");
    const items = Object.entries(args).map(([key, value]) => `${key}=${encode(value)}`);
    webkit.messageHandlers.game.postMessage(`blorvy://${name}?${items.join("&")}`);
  },
  // Messages arrive in order and none is lost, so nothing waits for this.
  MessageRecieved() {},
};

const sound = {
  waiting: [],

  /** Kept when the sound has ended or been replaced by another of its category. */
  play(path, category = "coach") {
    const fileName = `${path}.mp3`;
    webview.send("playSound", { "0fileName": fileName, "0category": category, "0volume": 1 });
    return new Promise((ended) => this.waiting.push({ fileName, ended }));
  },
  line: (name) => sound.play(`sfx/page_${name}`),
  effect: (name) => sound.play(`sfx/${name}`, "effect"),
  breath: () => sound.play("sfx/coach/pause300"),
  rest: () => sound.play("sfx/coach/pause1sec"),
};

const downloads = new Set();

/** A file beside the page, as text. A missing one is an error, which ends the page. */
function download(path) {
  const text = fetch(path).then((reply) => {
    if (!reply.ok) throw new Error(`there is no ${path}`);
    return reply.text();
  });
  const over = text.catch(() => {}).then(() => downloads.delete(over));
  downloads.add(over);
  return text;
}

async function loadData(folder, name) {
  return JSON.parse(await download(`${folder}/${encodeURIComponent(name)}.json`));
}

function nextTask() {
  return new Promise((resume) => {
    addEventListener("message", resume, { once: true });
    postMessage("", location.origin);
  });
}

/** The web view awaits this after each call, to know that the page has done all it can. */
async function pageIdle() {
  await nextTask();
  while (downloads.size > 0) {
    await Promise.all(downloads);
    await nextTask();
  }
}

function appSoundEnd(fileName) {
  const index = sound.waiting.findIndex((one) => one.fileName === fileName);
  if (index >= 0) sound.waiting.splice(index, 1)[0].ended();
}

function appCoachLip(level) {
  stage.moveMouth(Number(level));
}

// No page of ours has a soundtrack or asks for lengths.
function appMovieProgressUpdate() {}
function appSoundLength() {}

// The game hides a page that it pauses, and that is all a page needs to know.
function AppPause() {}

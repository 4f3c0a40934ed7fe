// A story video: one half of a book, read aloud page by page with the spoken word lit.
"use strict";

// Not "linearSnd", whose end would complete the video after its first page.
const NARRATOR = "narrator";

function bookPicture(story, name, kind) {
  return picture(`viru/${story.book}/${name}.png`, kind);
}

/** By clip name, the seconds at which each word starts. */
async function loadTimes(story) {
  if (story.isAlphabet) return new Map();
  const rows = (await download(`viru/${story.book}/timecodes.txt`)).split("\n").map((row) => row.split(" "));
  return new Map(rows.map(([clip, ...tenths]) => [clip, tenths.map((time) => time / 10)]));
}

/** Moves the light along the words. It counts painted frames, so it stands still while the game hides the page. */
function followReading(words, starts) {
  const LAST_WORD = 0.7, LONGEST_FRAME = 0.3;
  const end = starts.at(-1) + LAST_WORD;
  let time = 0, before = performance.now();
  requestAnimationFrame(function frame() {
    const passed = (performance.now() - before) / 1000;
    before = performance.now();
    if (passed < LONGEST_FRAME) time += passed;
    words.forEach((word, i) => word.classList.toggle("spoken", time >= starts[i] && time < (starts[i + 1] ?? end)));
    if (time < end && words[0].isConnected) requestAnimationFrame(frame);
  });
}

function caption(text, starts = []) {
  const words = text.split(" ").filter(Boolean).map((word) => make("span", word));
  followReading(words, starts);
  const line = make("p.caption", ...words.flatMap((word) => [word, " "]));
  line.style.fontSize = `${text.length < 26 ? 4.8 : text.length < 60 ? 3.8 : 3.1}rem`;
  return line;
}

function showScreen(kind, ...children) {
  document.body.replaceChildren(make(`.stage.${kind}`, ...children));
}

function showCover(story) {
  showScreen("garden", bookPicture(story, "rewardbook_cover", "img.cover.pop"));
}

async function readPage(story, index, times) {
  const page = story.pages[index];
  const screen = document.querySelector(".stage");
  const scene = bookPicture(story, `p${index + 1}`, "img.scene");
  // The last picture stays underneath until the next has faded in.
  screen.replaceChildren(...[...screen.querySelectorAll(".scene")].slice(-1), scene);
  screen.className = story.isAlphabet ? "stage story alphabet" : "stage story";
  await sound.breath();
  if (!story.isAlphabet) screen.append(caption(page.text, times.get(page.clip.split("/").pop())));
  await sound.play(page.clip, NARRATOR);
  if (!story.isAlphabet) return sound.rest();
  await sound.breath();
  await sound.play(page.wordClip, NARRATOR);
  await sound.breath();
}

async function playStory(name, half) {
  const story = await loadData("stories", name);
  const times = await loadTimes(story);
  showCover(story);
  await sound.play(story.titleClip, NARRATOR);
  await sound.rest();
  const count = story.pages.length, middle = Math.floor(count / 2);
  const [first, end] = story.isAlphabet ? [0, count] : half === "1" ? [0, middle] : half === "2" ? [middle, count] : [0, count];
  for (let index = first; index < end; ++index) await readPage(story, index, times);
  webview.send("gameEnd");
}

/** The story comes as its lesson's number, its folder, or "folder/linear_as3". */
function appStartVideo(id, half) {
  // Two teaching levels are named so that the game takes them for stories.
  if (/[_/]teach(ing)?$/.test(id)) playSegment(id);
  else playStory(id.split("/")[0], half);
}

// The pages that are shown without a driver. They hear of no sound's end, so only taps move them on.
"use strict";

/** Shows the screens in turn, each with an arrow to the next. */
async function leafThrough(screens) {
  for (const [i, show] of screens.entries()) {
    show();
    const tapped = new Promise((next) => document.querySelector(".stage").append(button("next", "next", next)));
    if (i === 0) webview.send("loadComplete");
    await tapped;
  }
  webview.send("gameEnd");
}

/** One screen for each topic: its pattern, and words that speak when tapped. */
function topicScreens({ topics }) {
  return topics.map((topic) => () => {
    stage.open();
    if (topic.pattern) stage.header.append(make(".badge", patternOf(topic, 5, 30)));
    const words = topic.cards.map(({ word }) => button("plain", word.text, () => sound.play(word.clip), figure(word, 4.4, 13.5)));
    stage.show(make(".review.many", ...words));
    sound.play(topic.explanation);
  });
}

const lessonsStory = () => loadData("stories", query.get("lesson"));

const previews = {
  async pictureWalk() {
    if (!query.has("lesson")) return; // under a driver it waits for a start call
    const story = await lessonsStory();
    sound.line("picture_walk");
    leafThrough(story.pages.map((_, i) => () => showScreen("story.alphabet", bookPicture(story, `p${i + 1}`, "img.scene"))));
  },

  async outline() {
    const story = await lessonsStory();
    const wanted = story.teaching.filter((id) => /interactive/i.test(id) === (query.get("interactive") === "1"));
    const id = wanted[Number(query.get("ndx"))] ?? wanted[0];
    leafThrough(id ? topicScreens(await loadData("segments", segmentName(id))) : [() => showCover(story)]);
  },

  async showtime() {
    const story = await lessonsStory();
    sound.line("showtime");
    leafThrough([() => showCover(story)]);
  },

  async movie() {
    leafThrough(topicScreens(await loadData("segments", segmentName(query.get("movie")))));
  },
};

previews[document.body.dataset.preview]();

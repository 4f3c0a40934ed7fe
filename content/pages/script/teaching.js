// A teaching segment: the pattern and its sound, its words one by one, and then either all of them again or questions.
"use strict";

/** "11_bd/teaching^sh^noskip" gives "11_bd_teaching_sh". */
function segmentName(id) {
  return id.toLowerCase().replaceAll("^noskip", "").replace(/\/teach$/, "/teaching").replace(/[/^]/g, "_");
}

function patternOf(topic, size, width) {
  return printed({ text: topic.pattern, lit: "1".repeat(topic.pattern.length) }, size, width);
}

function figure(word, size, width, kind = ".figure") {
  return make(kind, word.picture && picture(word.picture), printed(word, size, width));
}

function example({ parts, link, word }) {
  if (!link) return figure(word, 8, 42, ".figure.large.pop");
  return make(".row", figure(parts[0], 7, 18), make(".sign", "–"), figure(word, 7, 18));
}

/** The segment that this page played last, and the explanations that it gave. */
let segmentBefore = "";
let explainedBefore = new Set();

/** A topic that the segment before, its other form, has just explained is shown, and not explained again. */
async function explain(topic, isOnlyTopic, isExplained) {
  stage.header.replaceChildren();
  const large = topic.pattern ? make(".pattern.pop", patternOf(topic, 22, 36)) : example(topic.cards[0]);
  stage.show(large);
  if (!isExplained) {
    await sound.play(topic.explanation);
    await sound.breath();
  }
  explainedBefore.add(topic.explanation);
  if (topic.sound && isOnlyTopic && !isExplained) {
    await sound.line("listen");
    for (let time = 0; time < 2; ++time) {
      await sound.breath();
      await sayWith(large, topic.sound);
      await sound.breath();
    }
  }
  if (topic.pattern) stage.header.append(make(".badge", patternOf(topic, 5, 30)));
  if (topic.blends && isOnlyTopic) await sound.line("blend");
}

async function blend({ word }) {
  const shown = figure(word, word.picture ? 11 : 15, 42, ".figure.large.pop");
  stage.show(shown);
  await sound.breath();
  for (const piece of word.pieces ?? []) {
    point(shown.lastChild, piece.lit);
    await sound.play(piece.clip);
    await sound.breath();
  }
  point(shown.lastChild, "1".repeat(word.text.length));
  await sayWith(shown, word.clip);
  await sound.rest();
}

async function addUp({ parts, word }) {
  const row = make(".row.sum");
  stage.show(row);
  for (const part of parts) {
    if (row.firstChild) {
      row.append(make(".sign", "+"));
      await sound.line("and");
    }
    const shown = figure(part, 7.5, 36 / parts.length, ".figure.pop");
    row.append(shown);
    await sayWith(shown, part.clip);
    await sound.breath();
  }
  await sound.line("makes");
  const sum = make(".recipe", parts.map((part) => part.text).join(" + "));
  const whole = figure(word, 8.5, 42, ".figure.medium.pop");
  stage.show(sum, whole);
  await sayWith(whole, word.clip);
  await sound.rest();
}

async function compare({ parts: [first], link, word }) {
  const [left, right] = [first, word].map((one) => figure(one, 7, 18, ".figure.pop"));
  const row = make(".row.sum", left);
  stage.show(row);
  await sayWith(left, first.clip);
  await sound.play(link);
  row.append(make(".sign", "–"), right);
  await sayWith(right, word.clip);
  await sound.rest();
}

async function review(topics) {
  const words = topics.flatMap((topic) => topic.cards.map((card) => card.word));
  const shown = words.map((word) => figure(word, 5, words.length > 4 ? 13.5 : 20));
  stage.header.replaceChildren();
  stage.show(make(words.length > 4 ? ".review.many" : ".review", ...shown));
  await sound.line("together");
  for (const [i, word] of words.entries()) {
    await sound.breath();
    await sayWith(shown[i], word.clip);
    await sound.breath();
  }
  await sound.line("done");
  await sound.breath();
}

async function quiz(questions) {
  await sound.line("your_turn");
  for (const [i, question] of questions.entries()) {
    stage.progress(i, questions.length);
    await new Question(question).ask();
  }
  stage.progress(questions.length, questions.length);
  await stage.celebrate("all_done");
}

async function playSegment(id) {
  const { topics, questions } = await loadData("segments", segmentName(id));
  stage.open();
  // A segment played again starts from the beginning.
  const explained = segmentBefore === id ? new Set() : explainedBefore;
  segmentBefore = id;
  explainedBefore = new Set();
  for (const topic of topics) {
    await explain(topic, topics.length === 1, explained.has(topic.explanation));
    for (const card of topic.cards) await (card.link ? compare : card.parts ? addUp : blend)(card);
  }
  await (questions.length > 0 ? quiz(questions) : review(topics));
  webview.send("gameEnd");
}

// The game picks each clip's language itself.
function startTeaching(id) {
  playSegment(id);
}

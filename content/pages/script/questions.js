// A question with three choices, as the interactive segments and the workbook ask it.
"use strict";

class Question {
  static praised = 0;

  constructor(data) {
    this.data = data;
    this.turn = 0;
    this.choices = data.choices.map((choice, index) => this.makeChoice(choice, index));
    this.cue = this.makeCue(data.cue);
  }

  /** True when the first answer was the right one. A wrong choice drops out, so every question ends. */
  async ask() {
    const { choices, answer } = this.data;
    const inLines = choices.some((choice) => !choice.picture && choice.text.length > 4);
    stage.show(make(inLines ? ".question.lines" : ".question", this.cue, make(".choices", ...this.choices)));
    this.prompt();
    for (let tries = 1; ; ++tries) {
      const index = await new Promise((chosen) => (this.chosen = chosen));
      if (index === answer) return this.praise().then(() => tries === 1);
      this.correct(index);
    }
  }

  makeCue(cue) {
    const face = cue.picture ? picture(cue.picture) : cue.text && printed({ text: cue.text }, 9, 21);
    const repeat = () => this.prompt(true);
    return button("cue", `hear ${cue.name ?? cue.text}`, repeat, face, picture("art/speaker.png", "img.speaker"));
  }

  makeChoice(choice, index) {
    const longest = Math.max(...this.data.choices.map(({ text }) => text.length));
    const [size, width] = longest > 4 ? [5.6, 26] : [[9, 7.4, 5.8, 5][longest - 1], 13];
    const face = choice.picture ? picture(choice.picture) : printed({ text: choice.text }, size, width);
    return button("choice", choice.text, () => this.chosen(index), face);
  }

  /** Runs the steps in order, unless something else is said meanwhile. */
  async speak(steps) {
    const turn = ++this.turn;
    for (const step of steps) if (step && turn === this.turn) await step();
  }

  /** A word that the child is to read is said only when help is asked for. */
  prompt(withHelp = false) {
    const { ask, cue, link, namesChoices, choices } = this.data;
    const named = namesChoices ? choices : [];
    return this.speak([
      () => sound.line(ask),
      (withHelp || !cue.isRead) && (() => sayWith(this.cue, cue.clip)),
      link && (() => sound.play(link)),
      ...named.flatMap((choice, i) => [sound.breath, () => sayWith(this.choices[i], choice.clip)]),
    ]);
  }

  /** The wrong choice is named as wrong: it never completes the sentence that the prompt began. */
  correct(index) {
    const { choices, cue, link } = this.data;
    this.choices[index].disabled = true;
    this.choices[index].classList.add("wrong");
    sound.effect("wrong_answer_01");
    this.speak([
      () => sound.line("not_that_one"),
      () => sound.play(choices[index].clip),
      link && (() => sound.line("not_partner")),
      link && (() => sayWith(this.cue, cue.clip)),
      sound.breath,
      () => sound.line("try_again"),
      !link && (() => sayWith(this.cue, cue.clip)),
    ]);
  }

  /** The right choice is named, unless the question has just said that very clip. */
  praise() {
    const { choices, answer, cue } = this.data;
    for (const element of [this.cue, ...this.choices]) element.disabled = true;
    this.choices[answer].classList.add("right");
    sound.effect("correct_answer_01");
    return this.speak([
      (cue.isRead || choices[answer].clip !== cue.clip) && (() => sound.play(choices[answer].clip)),
      sound.breath,
      () => sound.line(`praise_${Question.praised++ % 3}`),
      sound.breath,
    ]);
  }
}

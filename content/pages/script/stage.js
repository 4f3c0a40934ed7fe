// What every page is built from: the coach beside a board, and words whose letters light up.
"use strict";

/** `kind` is a tag with classes: "div.card.right". */
function make(kind, ...children) {
  const [tag, ...classes] = kind.split(".");
  const element = document.createElement(tag || "div");
  element.classList.add(...classes);
  element.append(...children.filter(Boolean));
  return element;
}

function picture(path, kind = "img") {
  return Object.assign(make(kind), { src: path, alt: "", draggable: false });
}

/** It acts as soon as it is touched, since small children often slide off before they let go. */
function button(kind, label, action, ...children) {
  const element = make(`button.${kind}`, ...children);
  element.setAttribute("aria-label", label);
  element.addEventListener("mousedown", () => {
    webview.send("afkstart");
    action();
  });
  return element;
}

/** A word at the largest size up to `size` that fits `width`, both in rem. Its marked letters are coloured. */
function printed({ text, lit = "" }, size, width) {
  const ems = [...text].reduce((sum, letter) => sum + (/[mwMW]/.test(letter) ? 0.86 : /[iljtfr' .]/.test(letter) ? 0.38 : 0.6), 0);
  const word = make(".word", ...[...text].map((letter, i) => make(lit[i] === "1" ? "span.lit" : "span", letter)));
  word.style.fontSize = `${Math.min(size, width / ems)}rem`;
  return word;
}

/** Marks the letters that are being said; `lit` has a "1" for each. */
function point(word, lit = "") {
  [...word.children].forEach((letter, i) => letter.classList.toggle("said", lit[i] === "1"));
}

async function sayWith(element, clip) {
  element.classList.add("speaking");
  await sound.play(clip);
  element.classList.remove("speaking");
}

const stage = {
  header: make("header"),
  main: make("main"),
  mouth: make(".mouth"),

  /** The coach and an empty board. */
  open(...extras) {
    const coach = make(".coach", picture("art/coach.png"), this.mouth);
    document.body.replaceChildren(make(".stage.garden", make(".board", this.header, this.main), coach, ...extras));
    this.header.replaceChildren();
    this.show();
  },

  show(...children) {
    this.main.replaceChildren(...children.filter(Boolean));
  },

  moveMouth(level) {
    this.mouth.dataset.open = level < 60 ? 0 : level < 260 ? 1 : 2;
  },

  /** A row of dots, of which `done` are stars. */
  progress(done, count) {
    const steps = Array.from({ length: count }, (_, i) => (i < done ? picture("art/star.png") : make(".dot")));
    this.header.replaceChildren(make(".progress", ...steps));
  },

  async celebrate(line) {
    this.show(picture("art/trophy.png", "img.trophy.pop"));
    sound.effect("correct_answer_01");
    await sound.line(line);
    await sound.breath();
  },
};

// The workbook: short pages of questions. An answer that is right the first time earns a coin.
"use strict";

class Purse {
  constructor(coins) {
    this.coins = coins;
    this.count = make("span", String(coins));
    const say = () => webview.send("SayCoin", { amount: this.coins });
    this.element = button("purse", "coins", say, picture("art/coin.png"), this.count);
  }

  earn() {
    webview.send("coins", { amount: 1 });
    this.count.replaceChildren(make("span.pop", String(++this.coins)));
    return sound.effect("coin_collect_01");
  }
}

/** The first page that is not done, from Base64 of {"progress": n}. */
function savedProgress(saved) {
  try {
    return Number(JSON.parse(atob(saved)).progress) || 0;
  } catch {
    return 0;
  }
}

function isWanted(page, letters, sequence) {
  if (page.step || sequence) return page.step === sequence;
  return !page.letter || letters.toLowerCase().includes(page.letter);
}

async function playWorkbook(lesson, letters, saved, sequence) {
  const book = (await loadData("workbook", lesson)).map((page, number) => ({ ...page, number }));
  const pages = book.filter((page) => isWanted(page, letters, sequence));
  const progress = savedProgress(saved);
  const purse = new Purse(Number(query.get("coins")) || 0);
  stage.open(purse.element);

  const left = pages.filter((page) => page.number >= progress);
  stage.progress(pages.length - left.length, pages.length);
  if (left.length > 0) {
    stage.show(picture("art/workbook.png", "img.trophy.pop"));
    await sound.line("workbook");
  }
  for (const page of left) {
    for (const question of page.questions) if (await new Question(question).ask()) await purse.earn();
    webview.send("updateworkbook", { progress: page.number + 1 });
    stage.progress(pages.indexOf(page) + 1, pages.length);
  }
  await stage.celebrate("workbook_done");
  webview.send("gameEnd");
}

function startWorkBook(lesson, letters, saved, lessonText, sequence) {
  playWorkbook(lesson, letters, saved, sequence);
}

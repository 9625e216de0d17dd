// Writes the web page's own texts in every language of the toolkit's catalogs, as a script
// the page reads before its start:
//   window.SumbuddyPageTexts = {"fr": {"Goodbye": "Au revoir", ...}, ...};
// The page's texts are those of PAGE_POT (what xgettext finds in the page's scripts); the
// toolkit's other texts (its messages on standard error) are left out.
//   node page_texts.mjs OUTPUT PAGE_POT PO_FILE...   (each PO_FILE named <language>.po)
import { readFileSync, writeFileSync } from "node:fs";
import { basename } from "node:path";

// The entries of a .po file: [{ context, id, text }].
function entries(po) {
  const found = [];
  let entry = {};
  let field = null;
  const unquote = (s) => JSON.parse(s.replace(/\\([^"\\ntu])/g, "$1"));
  const finish = () => {
    if (entry.id !== undefined && entry.text !== undefined) found.push(entry);
    entry = {};
  };
  for (const line of po.split("\n")) {
    const start = /^(msgctxt|msgid|msgstr) (".*")$/.exec(line);
    if (start) {
      if (start[1] !== "msgstr" && (entry.text !== undefined || (start[1] === "msgctxt"))) finish();
      field = { msgctxt: "context", msgid: "id", msgstr: "text" }[start[1]];
      entry[field] = unquote(start[2]);
    } else if (/^".*"$/.test(line) && field) {
      entry[field] += unquote(line);
    } else if (line.trim() === "" || line.startsWith("#")) {
      field = null;
    }
  }
  finish();
  return found;
}

const [output, pagePot, ...poFiles] = process.argv.slice(2);
const pageIds = new Set(entries(readFileSync(pagePot, "utf8")).map((e) => e.id));
const all = {};
for (const file of poFiles.sort()) {
  const texts = {};
  for (const e of entries(readFileSync(file, "utf8"))) {
    if (e.id && e.text && !e.context && pageIds.has(e.id)) texts[e.id] = e.text;
  }
  all[basename(file, ".po")] = texts;
}
const json = JSON.stringify(all, null, 1).replace(/</g, "\\u003c");
writeFileSync(output, "// The page's own texts in the toolkit's languages (made from po/sumbuddy-toolkit).\n" +
  `window.SumbuddyPageTexts = ${json};\n`);

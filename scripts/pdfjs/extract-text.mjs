// Prints the text of every page of a PDF file as the browsers' PDF reader extracts it for copying
// and searching: the items of each line joined, lines by newline, pages by form feed.
//   node extract-text.mjs FILE.pdf
import { readFile } from 'node:fs/promises';

// The reader's own notes (a missing canvas, which text needs not) go to standard error.
console.log = console.warn = (...parts) => process.stderr.write(parts.join(' ') + '\n');
const { getDocument } = await import('pdfjs-dist/legacy/build/pdf.mjs');

const data = new Uint8Array(await readFile(process.argv[2]));
const document = await getDocument({ data, disableFontFace: true, useSystemFonts: false, verbosity: 0 }).promise;
const pages = [];
for (let number = 1; number <= document.numPages; ++number) {
  const page = await document.getPage(number);
  const content = await page.getTextContent();
  let text = '';
  for (const item of content.items) {
    text += item.str;
    if (item.hasEOL) text += '\n';
  }
  pages.push(text);
}
process.stdout.write(pages.join('\f'));

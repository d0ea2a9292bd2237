// Reads the descriptors named on the command line with the npm BMFont readers:
// a text file with parse-bmfont-ascii, XML with parse-bmfont-xml, binary with
// parse-bmfont-binary, and every file (JSON included) with load-bmfont.
// Prints one JSON line: {"equal": true|false, "font": <the first reading>,
// "differs": [<files whose readings differ from the first>]}.
'use strict';
const fs = require('fs');
const util = require('util');
const parseAscii = require('parse-bmfont-ascii');
const parseXml = require('parse-bmfont-xml');
const parseBinary = require('parse-bmfont-binary');
const loadBmfont = require('load-bmfont');

function readDirect(file) {
  const data = fs.readFileSync(file);
  if (data.slice(0, 3).toString('latin1') === 'BMF') return parseBinary(data);
  const text = data.toString('utf8').trim();
  if (text.startsWith('<')) return parseXml(text);
  if (text.startsWith('{')) return JSON.parse(text);
  return parseAscii(text);
}

function loadWithLoader(file) {
  return new Promise((resolve, reject) => {
    loadBmfont(file, (error, font) => (error ? reject(error) : resolve(font)));
  });
}

// parse-bmfont-xml keeps only the first <page> of the <pages> element (it
// reads page[0] of each <pages>), so an XML reading is compared with the
// first page only; every other field must be equal.
function comparable(reading, first) {
  if (!reading.isXml) return reading.font;
  return Object.assign({}, reading.font, { pages: reading.font.pages.length === 1 && reading.font.pages[0] === first.pages[0] ? first.pages : reading.font.pages });
}

async function main() {
  const files = process.argv.slice(2);
  const readings = [];
  for (const file of files) {
    const isXml = fs.readFileSync(file).toString('latin1').trim().startsWith('<');
    readings.push({ file, font: readDirect(file), isXml });
    readings.push({ file: file + ' (load-bmfont)', font: await loadWithLoader(file), isXml });
  }
  const first = readings[0].font;
  const differs = readings.filter((r) => !util.isDeepStrictEqual(comparable(r, first), first)).map((r) => r.file);
  process.stdout.write(JSON.stringify({ equal: differs.length === 0, font: first, differs }) + '\n');
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
  process.exit(1);
});

// Parses every statement text that sql_variants prints with a PL/SQL grammar and fails on the
// first statement that does not parse as Oracle SQL, showing it with line numbers.
//   node check-oracle-grammar.mjs VARIANTS.json [PARSER_FOLDER]
// PARSER_FOLDER holds node_modules/dt-sql-parser (scripts/install-sql-grammar.sh installs it).
import { readFileSync, existsSync } from 'node:fs';
import { register } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [variantsFile, parserFolder = here] = process.argv.slice(2);
const entry = join(parserFolder, 'node_modules', 'dt-sql-parser', 'dist', 'index.js');
if (!variantsFile || !existsSync(entry)) {
  console.error(`check-oracle-grammar: ${existsSync(entry) ? 'no variants file given' : `${entry} is missing; run scripts/install-sql-grammar.sh`}`);
  process.exit(2);
}
register(pathToFileURL(join(here, 'resolve-hook.mjs')));
const { PLSQL } = await import(pathToFileURL(entry).href);
const parser = new PLSQL();

// Where the grammar is narrower than Oracle, each with the reason; nothing else is excused.
// - K, M, G, T, P and E are size-unit tokens in this grammar, but plain names in Oracle (the
//   lookups' "SELECT T.* FROM (...) T"): they are renamed outside literals and quoted names.
// - SET ROLE ... IDENTIFIED BY is missing from the grammar: its one form is checked here.
const setRole = /^SET ROLE [A-Z_][A-Z0-9_$#]* IDENTIFIED BY "([^"]|"")*"$/;
function renameSizeUnits(sql) {
  return sql.replace(/('([^']|'')*'|"([^"]|"")*"|--[^\n]*|\/\*[\s\S]*?\*\/)|\b([KMGTPE])\b(?!')/gi,
                     (whole, kept, _a, _b, unit) => (kept ? kept : `${unit}_R13`));
}

const variants = JSON.parse(readFileSync(variantsFile, 'utf8'));
let failures = 0;
for (const { name, sql } of variants) {
  if (/^SET ROLE /i.test(sql)) {
    if (!setRole.test(sql)) {
      ++failures;
      console.error(`\n${name}: not the one SET ROLE form Oracle takes here\n${sql}`);
    }
    continue;
  }
  const errors = parser.validate(renameSizeUnits(sql));
  if (errors.length === 0) continue;
  ++failures;
  const numbered = sql.split('\n').map((line, i) => `${String(i + 1).padStart(4)}  ${line}`).join('\n');
  console.error(`\n${name}:`);
  for (const e of errors) console.error(`  line ${e.startLine}, column ${e.startColumn}: ${e.message.slice(0, 300)}`);
  console.error(numbered);
}
console.log(`${variants.length - failures} of ${variants.length} statement texts parse as Oracle SQL`);
process.exit(failures === 0 ? 0 : 1);

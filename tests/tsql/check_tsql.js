#!/usr/bin/env node
// Checks SQL Server statements against a T-SQL grammar (node-sql-parser, dialect
// "transactsql"), installed project-locally in tests/tsql/node:
//     npm ci --prefix tests/tsql/node
//
// Usage:
//   node check_tsql.js FILE
//       FILE holds the statements to check, separated by a line that consists
//       only of "-- next" (trailing blanks and a CR are tolerated). Text before
//       the first separator is the first statement; empty statements are skipped.
//   node check_tsql.js --script [SCRIPT...]
//       Checks DDL scripts (default: db/sqlserver/schema.sql and basis.sql of
//       this repository): {S} becomes [dorvex], {B} becomes [KvsBasis], "--"
//       comments are dropped and the text is split at ";". A script with lines
//       marked "-- newer" is checked a second time without those lines (the
//       older table layout).
//
// Each statement is prepared before parsing:
//   - every "?" outside string literals, quoted identifiers and comments
//     becomes @p1, @p2, ... (numbered per statement), as the grammar has no
//     ODBC parameter markers;
//   - a bracket or double-quoted identifier that contains an escaped quote
//     ("]]" or '""') is checked for being well-formed and at most 128
//     characters long, then replaced by a plain bracket identifier, as the
//     grammar does not accept the escapes although T-SQL does.
// A text run through EXEC(N'...') is checked as a statement of its own (the
// grammar parses IF ... EXEC(...) but sees only a string there); DROP SCHEMA,
// which the grammar lacks, is checked for its form only (one well-formed name),
// and so is SET of a session option to ON or OFF, which it misreads.
// A CREATE TABLE or CREATE INDEX must stand behind the guard that makes the
// scripts re-runnable, IF OBJECT_ID(N'<table>', N'U') IS NULL or IF NOT EXISTS
// (SELECT 1 FROM sys.indexes WHERE name = N'<index>' AND object_id =
// OBJECT_ID(N'<table>')), and the names in those strings (their doubled quotes
// undone) must be the very names that the statement creates: the grammar sees
// only strings there.
// After a successful parse the statement is also checked for constructs that the
// grammar lets through but SQL Server rejects (LIMIT, ||, ::, TRUE, functions
// that T-SQL lacks, wrong argument counts of convert/dateadd/COALESCE, ...), and
// for a comma right before ")", which SQL Server tolerates in CREATE TABLE but
// PostgreSQL and SQLite do not.
//
// Output: one line per rejected statement, "FAIL <file>:<line>: <reason> |
// <statement>" (line = first line of the statement; "(older)" after the file
// name for the variant without the newer columns), then the closing line "N passed, M failed". Exit code 1 when a statement
// failed or there was none to check, 0 when all passed, 2 on usage errors or
// when the parser is not installed.

'use strict';

const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');

const SEPARATOR = /^-- next[ \t]*\r?$/;
const SCHEMA_NAME = '[dorvex]';
const BASIS_NAME = '[KvsBasis]';
const MAX_IDENTIFIER = 128;

function loadParser() {
  const local = createRequire(path.join(__dirname, 'node', 'package.json'));
  try {
    return new (local('node-sql-parser').Parser)();
  } catch (e) {
    process.stderr.write('node-sql-parser is not installed; run: npm ci --prefix ' +
                         path.join(__dirname, 'node') + '\n');
    process.exit(2);
  }
}

// ---------------------------------------------------------------------------
// Lexical preparation and checks

// Scans one statement. Returns { text, problems }: text is the statement as
// handed to the grammar, problems lists the reasons found on the way.
function prepare(sql) {
  let out = '';
  const problems = [];
  const placeholders = new Map();
  let param = 0;
  let i = 0;
  const n = sql.length;

  const quoted = (open, close) => {
    // Reads a quoted identifier starting at i; a doubled closing quote stands
    // for one quote character inside the name.
    let j = i + 1;
    let name = '';
    for (;;) {
      if (j >= n) return { end: -1, name };
      if (sql[j] === close) {
        if (sql[j + 1] === close) { name += close; j += 2; continue; }
        return { end: j + 1, name };
      }
      name += sql[j++];
    }
  };

  while (i < n) {
    const c = sql[i];
    const next = sql[i + 1];
    if (c === "'") {
      let j = i + 1;
      while (j < n && !(sql[j] === "'" && sql[j + 1] !== "'")) j += sql[j] === "'" ? 2 : 1;
      out += sql.slice(i, j + 1);
      i = j + 1;
    } else if (c === '-' && next === '-') {
      let j = sql.indexOf('\n', i);
      if (j < 0) j = n;
      out += sql.slice(i, j);
      i = j;
    } else if (c === '/' && next === '*') {
      let j = sql.indexOf('*/', i + 2);
      j = j < 0 ? n : j + 2;
      out += sql.slice(i, j);
      i = j;
    } else if (c === '[' || c === '"') {
      const close = c === '[' ? ']' : '"';
      const q = quoted(c, close);
      if (q.end < 0) {
        problems.push('unterminated quoted identifier ' + sql.slice(i, i + 20));
        out += sql.slice(i);
        i = n;
        continue;
      }
      if (q.name.length > MAX_IDENTIFIER) {
        problems.push('identifier longer than ' + MAX_IDENTIFIER + ' characters: ' +
                      sql.slice(i, i + 20) + '...');
      }
      if (q.name.includes(close)) {
        if (!placeholders.has(q.name)) placeholders.set(q.name, '[quoted_' + (placeholders.size + 1) + ']');
        out += placeholders.get(q.name);
      } else {
        out += sql.slice(i, q.end);
      }
      i = q.end;
    } else if (c === '?') {
      out += '@p' + (++param);
      i++;
    } else if (c === '`') {
      problems.push('backtick quoting is not T-SQL');
      out += c;
      i++;
    } else if (c === '|' && next === '|') {
      problems.push('"||" is not T-SQL (concatenation is +)');
      out += '||';
      i += 2;
    } else if (c === ':' && next === ':') {
      problems.push('"::" casts are not T-SQL');
      out += '::';
      i += 2;
    } else if (c === ':' && /[A-Za-z_]/.test(next || '')) {
      problems.push('named parameter ":' + /^[A-Za-z_0-9]*/.exec(sql.slice(i + 1))[0] + '" is not T-SQL');
      out += c;
      i++;
    } else if (c === '$' && /[0-9]/.test(next || '')) {
      problems.push('positional parameter "$' + next + '" is not T-SQL');
      out += c;
      i++;
    } else if (/[A-Za-z_]/.test(c) && !/[A-Za-z0-9_@#$]/.test(sql[i - 1] || '')) {
      const word = /^[A-Za-z_][A-Za-z0-9_@#$]*/.exec(sql.slice(i))[0];
      const rest = sql.slice(i + word.length);
      const upper = word.toUpperCase();
      if (upper === 'LIMIT') problems.push('LIMIT is not T-SQL (use TOP or OFFSET ... FETCH)');
      if (upper === 'TRUE' || upper === 'FALSE') problems.push(word + ' is not a T-SQL literal');
      if (upper === 'INTERVAL') problems.push('INTERVAL is not T-SQL (use dateadd)');
      if (upper === 'CURRENT_TIMESTAMP' && /^\s*\(/.test(rest)) {
        problems.push('CURRENT_TIMESTAMP takes no parentheses in T-SQL');
      }
      if ((upper === 'DATE' || upper === 'TIMESTAMP' || upper === 'TIME') && /^\s*'/.test(rest) &&
          !/\.\s*$/.test(out)) {
        problems.push('typed literal ' + word + " '...' is not T-SQL");
      }
      out += word;
      i += word.length;
    } else {
      // SQL Server tolerates "a int,)" in CREATE TABLE, PostgreSQL and SQLite
      // do not; the scripts of all servers are kept parallel.
      if (c === ',' && /^\s*\)/.test(sql.slice(i + 1))) problems.push('comma before ")"');
      out += c;
      i++;
    }
  }
  return { text: out, problems };
}

// ---------------------------------------------------------------------------
// Checks on the syntax tree

// Built-in functions of T-SQL (lower case), with the data type names that appear
// as the first argument of convert and the keywords that the grammar represents
// as function calls (NOT, EXISTS, ANY, ALL, SOME).
const TSQL_FUNCTIONS = new Set([
  'abs', 'all', 'any', 'applock_mode', 'applock_test', 'ascii', 'avg', 'binary', 'cast', 'ceiling', 'char', 'charindex',
  'choose', 'coalesce', 'concat', 'convert', 'count', 'count_big', 'current_timestamp',
  'datalength', 'dateadd', 'datediff', 'datefromparts', 'datename', 'datepart', 'datetime2',
  'datetimeoffset', 'day', 'db_name', 'decimal', 'dense_rank', 'eomonth', 'exists', 'float',
  'floor', 'format', 'getdate', 'getutcdate', 'iif', 'isdate', 'isnull', 'isnumeric', 'left',
  'len', 'lower', 'ltrim', 'max', 'min', 'month', 'nchar', 'newid', 'not', 'nullif', 'numeric',
  'nvarchar', 'object_id', 'patindex', 'power', 'rand', 'rank', 'replace', 'replicate',
  'reverse', 'right', 'round', 'row_number', 'rtrim', 'schema_id', 'scope_identity', 'sign',
  'some', 'space', 'sqrt', 'str', 'stuff', 'substring', 'sum', 'sysdatetime', 'time', 'trim',
  'try_cast', 'try_convert', 'upper', 'varbinary', 'varchar', 'year',
]);

const DATEPARTS = new Set([
  'year', 'yy', 'yyyy', 'quarter', 'qq', 'q', 'month', 'mm', 'm', 'dayofyear', 'dy', 'y',
  'day', 'dd', 'd', 'week', 'wk', 'ww', 'weekday', 'dw', 'hour', 'hh', 'minute', 'mi', 'n',
  'second', 'ss', 's', 'millisecond', 'ms',
]);

// Argument count limits [min, max] of the functions whose misuse the grammar
// does not notice.
const ARITY = {
  convert: [2, 3], dateadd: [3, 3], datediff: [3, 3], datepart: [2, 2], coalesce: [2, Infinity],
  isnull: [2, 2], nullif: [2, 2], round: [2, 3],
};

function functionName(node) {
  const parts = node.name && node.name.name;
  if (!Array.isArray(parts) || parts.length === 0) return null;
  if (parts.length > 1) return null;  // schema-qualified: a user function
  return String(parts[0].value);
}

function treeProblems(ast) {
  const problems = [];
  const seen = new Set();
  const walk = (node) => {
    if (node === null || typeof node !== 'object' || seen.has(node)) return;
    seen.add(node);
    if (Array.isArray(node)) { node.forEach(walk); return; }
    if (node.type === 'function') {
      const name = functionName(node);
      if (name !== null) {
        const lower = name.toLowerCase();
        const args = node.args && Array.isArray(node.args.value) ? node.args.value : [];
        if (!TSQL_FUNCTIONS.has(lower)) {
          problems.push('function ' + name + '() is not a T-SQL built-in');
        } else if (ARITY[lower] && (args.length < ARITY[lower][0] || args.length > ARITY[lower][1])) {
          problems.push(name + '() with ' + args.length + ' argument(s)');
        } else if ((lower === 'dateadd' || lower === 'datediff' || lower === 'datepart') &&
                   !(args[0] && args[0].type === 'column_ref' && !args[0].table &&
                     DATEPARTS.has(String(args[0].column).toLowerCase()))) {
          problems.push(name + '() needs a date part name as its first argument');
        }
      }
    }
    for (const key of Object.keys(node)) walk(node[key]);
  };
  walk(ast);
  return problems;
}

// ---------------------------------------------------------------------------
// Reading the input

function oneLine(s) {
  return s.replace(/\s+/g, ' ').trim();
}

function shortMessage(e, text) {
  let msg = oneLine(String(e && e.message ? e.message : e));
  if (msg.length > 200) {
    const found = / but (.*) found\.$/.exec(msg);
    msg = msg.slice(0, 120) + ' ...' + (found ? ' but ' + found[1] + ' found.' : '');
  }
  if (e && e.location && e.location.start) {
    const at = e.location.start;
    msg += ' (at ' + at.line + ':' + at.column + ' near "' +
           oneLine(text.slice(at.offset, at.offset + 30)) + '")';
  }
  return msg;
}

// Statements of a FILE, each { where, sql }.
function statementsOfFile(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  const result = [];
  let start = 1;
  let buf = [];
  const flush = (lineNo) => {
    const sql = buf.join('\n');
    if (sql.trim() !== '') result.push({ where: path.basename(file) + ':' + start, sql });
    buf = [];
    start = lineNo + 1;
  };
  lines.forEach((line, idx) => {
    if (SEPARATOR.test(line)) flush(idx + 1); else buf.push(line);
  });
  flush(lines.length);
  return result;
}

// Drops "--" comments outside string literals, keeping the line structure.
function stripComments(text) {
  return text.split('\n').map((line) => {
    let inString = false;
    for (let i = 0; i < line.length; i++) {
      if (line[i] === "'") inString = !inString;
      else if (!inString && line[i] === '-' && line[i + 1] === '-') return line.slice(0, i);
    }
    return line;
  }).join('\n');
}

// Statements of a DDL script, each { where, sql }; label names the variant.
function statementsOfScript(file, text, label) {
  const body = stripComments(text.replace(/\{S\}/g, SCHEMA_NAME).replace(/\{B\}/g, BASIS_NAME));
  const result = [];
  let line = 1;
  for (const part of body.split(';')) {
    const lead = /^\s*/.exec(part)[0];
    const firstLine = line + (lead.match(/\n/g) || []).length;
    if (part.trim() !== '') {
      result.push({ where: path.basename(file) + label + ':' + firstLine, sql: part.trim() });
    }
    line += (part.match(/\n/g) || []).length;
  }
  return result;
}

function scriptStatements(files) {
  const result = [];
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8');
    result.push(...statementsOfScript(file, text, ''));
    const lines = text.split('\n');
    if (lines.some((l) => /--\s*newer\s*$/.test(l))) {
      const older = lines.filter((l) => !/--\s*newer\s*$/.test(l)).join('\n');
      result.push(...statementsOfScript(file, older, ' (older)'));
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Checking one statement

// The texts that a statement runs through EXEC(N'...'): the grammar takes each
// as a plain string, so each is checked as a statement of its own (with its
// doubled quotes undone, as the server reads it).
function execTexts(sql) {
  const texts = [];
  const start = /\bEXEC(?:UTE)?\s*\(\s*N?'/gi;
  let m;
  while ((m = start.exec(sql)) !== null) {
    let j = m.index + m[0].length;
    let text = '';
    for (;;) {
      if (j >= sql.length) return texts;  // unterminated: the grammar says so
      if (sql[j] === "'") {
        if (sql[j + 1] === "'") { text += "'"; j += 2; continue; }
        break;
      }
      text += sql[j++];
    }
    texts.push(text);
    start.lastIndex = j + 1;
  }
  return texts;
}

// A string literal N'...' at the start of |s|, from the content of its match.
const LITERAL = "N'((?:[^']|'')*)'";
const TABLE_GUARD = new RegExp('^IF\\s+OBJECT_ID\\s*\\(\\s*' + LITERAL +
                               "\\s*,\\s*N'U'\\s*\\)\\s+IS\\s+NULL\\s+CREATE\\s+TABLE\\s+", 'i');
const INDEX_GUARD = new RegExp('^IF\\s+NOT\\s+EXISTS\\s*\\(\\s*SELECT\\s+1\\s+FROM\\s+sys\\.indexes\\s+WHERE\\s+' +
                               'name\\s*=\\s*' + LITERAL + '\\s+AND\\s+object_id\\s*=\\s*OBJECT_ID\\s*\\(\\s*' +
                               LITERAL + '\\s*\\)\\s*\\)\\s+CREATE\\s+(?:(?:NON)?CLUSTERED\\s+)?INDEX\\s+', 'i');
const UNGUARDED = /^CREATE\s+(?:UNIQUE\s+)?(?:(?:NON)?CLUSTERED\s+)?(TABLE|INDEX)\b/i;

// The multi-part name at |i| of |sql| as written ([..] with "]]", "..." or a
// plain word, joined by dots): { text, end }.
function nameAt(sql, i) {
  const start = i;
  for (;;) {
    if (sql[i] === '[' || sql[i] === '"') {
      const close = sql[i] === '[' ? ']' : '"';
      for (i++; i < sql.length; i++) {
        if (sql[i] === close) {
          if (sql[i + 1] === close) { i++; continue; }
          break;
        }
      }
      i++;
    } else {
      const word = /^[A-Za-z_@#][A-Za-z0-9_@#$]*/.exec(sql.slice(i));
      if (!word) break;
      i += word[0].length;
    }
    if (sql[i] !== '.') break;
    i++;
  }
  return { text: sql.slice(start, i), end: i };
}

// Why the guard of a CREATE TABLE or CREATE INDEX is missing or names other
// objects than the statement creates; none when it is sound.
function guardProblems(sql) {
  const text = stripComments(sql).trim();
  const unquote = (literal) => literal.replace(/''/g, "'");
  let m = TABLE_GUARD.exec(text);
  if (m) {
    const table = nameAt(text, m[0].length).text;
    return unquote(m[1]) === table ? [] : ['the guard names ' + unquote(m[1]) + ', not ' + table];
  }
  m = INDEX_GUARD.exec(text);
  if (m) {
    const index = nameAt(text, m[0].length);
    const on = /^\s+ON\s+/i.exec(text.slice(index.end));
    const table = on ? nameAt(text, index.end + on[0].length).text : '';
    const problems = [];
    if (unquote(m[1]) !== index.text) problems.push('the guard names index ' + unquote(m[1]) + ', not ' + index.text);
    if (unquote(m[2]) !== table) problems.push('the guard names table ' + unquote(m[2]) + ', not ' + table);
    return problems;
  }
  m = UNGUARDED.exec(text);
  return m ? ['CREATE ' + m[1].toUpperCase() + ' without its guard: the script could not run again'] : [];
}

// T-SQL has DROP SCHEMA, the grammar does not: such a statement is checked for
// its form only, one schema name (escaped names were checked by prepare()).
const DROP_SCHEMA = /^\s*DROP\s+SCHEMA\s+(\[[^\]]*\]|[A-Za-z_][A-Za-z0-9_]*)\s*$/i;

// The grammar takes the ON or OFF of a session option for a function call:
// such a SET is checked for its form only, an option that T-SQL has.
const SESSION_OPTIONS = [
  'ANSI_NULLS', 'ANSI_PADDING', 'ANSI_WARNINGS', 'ARITHABORT', 'CONCAT_NULL_YIELDS_NULL',
  'CURSOR_CLOSE_ON_COMMIT', 'IMPLICIT_TRANSACTIONS', 'NOCOUNT', 'QUOTED_IDENTIFIER', 'XACT_ABORT',
];
const SET_OPTION = new RegExp('^\\s*SET\\s+(' + SESSION_OPTIONS.join('|') + ')\\s+(ON|OFF)\\s*$', 'i');

// The reasons why |sql| is not sound T-SQL; none when it is.
function check(parser, sql) {
  const prep = prepare(sql);
  let reasons = prep.problems.slice();
  if (!DROP_SCHEMA.test(prep.text) && !SET_OPTION.test(stripComments(prep.text))) {
    try {
      const ast = parser.astify(prep.text, { database: 'transactsql' });
      reasons = reasons.concat(treeProblems(ast));
    } catch (e) {
      reasons.unshift(shortMessage(e, prep.text));
    }
  }
  reasons = reasons.concat(guardProblems(sql));
  for (const inner of execTexts(sql)) {
    reasons = reasons.concat(check(parser, inner).map((r) => 'in EXEC: ' + r));
  }
  return reasons;
}

// ---------------------------------------------------------------------------

function main(argv) {
  let statements;
  try {
    if (argv[0] === '--script') {
      const files = argv.length > 1 ? argv.slice(1) : ['schema.sql', 'basis.sql'].map(
        (f) => path.join(__dirname, '..', '..', 'db', 'sqlserver', f));
      statements = scriptStatements(files);
    } else if (argv.length === 1 && !argv[0].startsWith('--')) {
      statements = statementsOfFile(argv[0]);
    } else {
      process.stderr.write('usage: check_tsql.js FILE | check_tsql.js --script [SCRIPT...]\n');
      return 2;
    }
  } catch (e) {
    process.stderr.write('cannot read input: ' + e.message + '\n');
    return 2;
  }

  const parser = loadParser();
  let passed = 0;
  let failed = 0;
  for (const st of statements) {
    const reasons = [...new Set(check(parser, st.sql).map(oneLine))];
    if (reasons.length === 0) {
      passed++;
    } else {
      failed++;
      process.stdout.write('FAIL ' + st.where + ': ' + reasons.join('; ') + ' | ' + oneLine(st.sql) + '\n');
    }
  }
  if (statements.length === 0) process.stdout.write('FAIL: no statements found\n');
  process.stdout.write(passed + ' passed, ' + failed + ' failed\n');
  return failed > 0 || statements.length === 0 ? 1 : 0;
}

process.exitCode = main(process.argv.slice(2));

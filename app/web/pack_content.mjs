// Copies the content folder (the level table, settings.json) for the page's data package with
// the whitespace between JSON tokens taken out: the files are written to be read by people, but
// the page downloads them on every first visit. Only whitespace outside strings goes, so every
// value, key order and number reads exactly as in the source; other files are copied as they are.
//
//   node pack_content.mjs SOURCE_DIR OUT_DIR STAMP
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

function squeeze(text) {
  let out = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i] ?? '';
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return out;
}

function copy(from, to) {
  mkdirSync(to, { recursive: true });
  for (const name of readdirSync(from).sort()) {
    const source = join(from, name), target = join(to, name);
    if (statSync(source).isDirectory()) copy(source, target);
    else if (name.endsWith('.json')) writeFileSync(target, squeeze(readFileSync(source, 'utf8')));
    else writeFileSync(target, readFileSync(source));
  }
}

const [source, out, stamp] = process.argv.slice(2);
if (!source || !out || !stamp) {
  console.error('usage: node pack_content.mjs SOURCE_DIR OUT_DIR STAMP');
  process.exit(2);
}
// A file removed from the source must not linger in the package.
rmSync(out, { recursive: true, force: true });
copy(source, out);
writeFileSync(stamp, '');

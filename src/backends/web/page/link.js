// The key script a link to the page gives, as the bytes the game plays: keys=TEXT (URL-encoded
// text, UTF-8), keys64=BYTES (any bytes, base64url), either of them after # in the fragment,
// which is never sent to a server, or script=NAME, a file beside the page. Read by hand, not by
// URLSearchParams, which would turn a byte that is not UTF-8 into U+FFFD.

// The form's pairs of `text` ("a=1&b=2"), names decoded, values as written.
function formPairs(text) {
  const pairs = [];
  for (const part of text.split("&")) {
    if (!part) continue;
    const equals = part.indexOf("=");
    const name = equals < 0 ? part : part.slice(0, equals);
    pairs.push([new TextDecoder().decode(formBytes(name)), equals < 0 ? "" : part.slice(equals + 1)]);
  }
  return pairs;
}

const hexDigit = (code) =>
  code >= 0x30 && code <= 0x39 ? code - 0x30
    : code >= 0x41 && code <= 0x46 ? code - 0x37
      : code >= 0x61 && code <= 0x66 ? code - 0x57 : -1;

// The bytes a form's value stands for: %XX a byte, "+" a space, any other character its UTF-8.
function formBytes(text) {
  const bytes = new Uint8Array(text.length * 3);
  const encoder = new TextEncoder();
  let n = 0;
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    const high = code === 0x25 ? hexDigit(text.charCodeAt(i + 1)) : -1;
    const low = high >= 0 ? hexDigit(text.charCodeAt(i + 2)) : -1;
    if (low >= 0) {
      bytes[n++] = high * 16 + low;
      i += 2;
    } else if (code === 0x2b) {
      bytes[n++] = 0x20;
    } else if (code < 0x80) {
      bytes[n++] = code;
    } else {
      const character = String.fromCodePoint(text.codePointAt(i));
      n += encoder.encodeInto(character, bytes.subarray(n)).written;
      i += character.length - 1;
    }
  }
  return bytes.slice(0, n);
}

const base64url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The bytes of base64url `text` (its "=" padding may be left off); a refusal's words when it is
// no such text.
function base64urlBytes(text, name) {
  const body = text.replace(/={1,2}$/, "");
  const bytes = new Uint8Array(Math.floor((body.length * 3) / 4));
  let n = 0, bits = 0, held = 0;
  for (let i = 0; i < body.length; ++i) {
    const value = base64url.indexOf(body[i]);
    if (value < 0) return { error: `${name} is not base64url: '${body[i]}' at character ${i + 1}` };
    held = (held << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes[n++] = (held >> bits) & 0xff;
    }
  }
  if (body.length % 4 === 1) return { error: `${name} is not base64url: one character too many` };
  return { bytes: bytes.slice(0, n) };
}

// The key scripts the address names, each { name, value, how }, in the address's order.
function linkSources() {
  const sources = [];
  const taken = new Set();
  const look = (text, prefix, names) => {
    for (const [name, value] of formPairs(text)) {
      if (!names.includes(name) || taken.has(prefix + name)) continue;
      taken.add(prefix + name);
      sources.push({ name: `${prefix}${name}=`, value, how: name });
    }
  };
  look(location.search.slice(1), "", ["keys", "keys64", "script"]);
  look(location.hash.slice(1), "#", ["keys", "keys64"]);
  return sources;
}

// Whether the address gives a key script: the page then plays it, waiting for no player.
export function linkHasScript() {
  return linkSources().length > 0;
}

// A name script= may take: a file in the page's own folder, nothing else.
function scriptNameRefusal(name) {
  if (!name || name === "." || name.includes("/") || name.includes("\\") || name.includes("..") ||
      name.includes(":"))
    return `script= names a file beside the page, with no '/', '\\', '..' or ':', not '${name}'`;
  return null;
}

// The address's key script as the game takes it, { name, text, bytes }, with the name the
// refusals give it; { error } with the line of the refusal; null when there is none.
export async function linkScript() {
  const sources = linkSources();
  if (sources.length === 0) return null;
  if (sources.length > 1)
    return { error: `grendara: the address gives more than one key script: ` +
      sources.map((source) => source.name).join(" and ") };
  const [{ name, value, how }] = sources;
  if (how === "keys") return { name, text: true, bytes: formBytes(value) };
  if (how === "keys64") {
    const read = base64urlBytes(new TextDecoder().decode(formBytes(value)), name);
    return read.error ? { error: `grendara: ${read.error}` } : { name, text: false, bytes: read.bytes };
  }
  const file = new TextDecoder().decode(formBytes(value));
  const refusal = scriptNameRefusal(file);
  if (refusal) return { error: `grendara: ${refusal}` };
  // One name in the page's folder, as it is: the name is one segment of the path, whatever
  // characters it holds, and the answer comes from the page's own server or not at all.
  try {
    const response = await fetch(encodeURIComponent(file), { mode: "same-origin" });
    if (!response.ok)
      return { error: `grendara: cannot read key script '${file}' (the server answers ` +
        `${response.status}${response.statusText ? " " + response.statusText : ""})` };
    return { name: file, text: false, bytes: new Uint8Array(await response.arrayBuffer()) };
  } catch (error) {
    return { error: `grendara: cannot read key script '${file}' (${error.message})` };
  }
}

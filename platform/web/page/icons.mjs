// Build-time tool: the home-screen icons of the site, drawn from the game's own
// icon at whole multiples of its pixels, so they stay as crisp as the face.
// The game's icon is a 64-pixel square of the face doubled to 128; each output
// repeats every face pixel size/64 times each way.
//   node icons.mjs GAME_ICON.png OUT_DIR SIZE...   writes OUT_DIR/icon-SIZE.png
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const FacePixels = 64;

const CrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CrcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function fail(message) {
  console.error(`icons.mjs: ${message}`);
  process.exit(1);
}

// The chunks of a PNG file: [{type, data}].
function readChunks(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.readUInt32BE(0) !== 0x89504e47) fail(`${file} is not a PNG`);
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    chunks.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return chunks;
}

// A palette PNG without interlacing as {width, height, palette, transparency,
// indices}: one palette index per pixel, row by row.
function readPalettePng(file) {
  const chunks = readChunks(file);
  const header = chunks.find((c) => c.type === 'IHDR').data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const depth = header[8];
  if (header[9] !== 3 || header[12] !== 0) fail(`${file}: only non-interlaced palette images are read`);
  const palette = chunks.find((c) => c.type === 'PLTE').data;
  const transparency = chunks.find((c) => c.type === 'tRNS')?.data;
  const packed = zlib.inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));

  // Undo each row's filter; with under 8 bits a pixel, filters work on whole bytes.
  const rowBytes = Math.ceil((width * depth) / 8);
  const rows = [];
  let previous = new Uint8Array(rowBytes);
  for (let y = 0; y < height; ++y) {
    const filter = packed[y * (rowBytes + 1)];
    const row = Uint8Array.from(packed.subarray(y * (rowBytes + 1) + 1, (y + 1) * (rowBytes + 1)));
    for (let i = 0; i < rowBytes; ++i) {
      const left = i > 0 ? row[i - 1] : 0;
      const up = previous[i];
      const upLeft = i > 0 ? previous[i - 1] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      if (predicted === undefined) fail(`${file}: unknown row filter ${filter}`);
      row[i] = (row[i] + predicted) & 255;
    }
    rows.push(row);
    previous = row;
  }

  const indices = new Uint8Array(width * height);
  const perByte = 8 / depth;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = rows[y][Math.floor(x / perByte)];
      const shift = 8 - depth * ((x % perByte) + 1);
      indices[y * width + x] = (byte >> shift) & ((1 << depth) - 1);
    }
  }
  return { width, height, palette, transparency, indices };
}

function chunk(type, data) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const framed = Buffer.alloc(typed.length + 8);
  framed.writeUInt32BE(data.length, 0);
  typed.copy(framed, 4);
  framed.writeUInt32BE(crc32(typed), typed.length + 4);
  return framed;
}

function writePalettePng(file, { width, height, palette, transparency, indices }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits a pixel
  header[9] = 3;  // palette
  const raw = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; ++y) raw.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', palette),
    ...(transparency ? [chunk('tRNS', transparency)] : []),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]));
}

const [source, outDir, ...sizes] = process.argv.slice(2);
if (!source || !outDir || sizes.length === 0) fail('usage: node icons.mjs GAME_ICON.png OUT_DIR SIZE...');
const icon = readPalettePng(source);
const block = icon.width / FacePixels;
if (icon.width !== icon.height || !Number.isInteger(block)) fail(`${source} is not a ${FacePixels}-pixel square scaled whole`);

// The face's own pixels: one of each block, after checking that every block
// is one colour, so that nothing smoothed is scaled up.
const face = new Uint8Array(FacePixels * FacePixels);
for (let y = 0; y < icon.height; ++y) {
  for (let x = 0; x < icon.width; ++x) {
    const index = icon.indices[y * icon.width + x];
    const at = Math.floor(y / block) * FacePixels + Math.floor(x / block);
    if (x % block === 0 && y % block === 0) face[at] = index;
    else if (face[at] !== index) fail(`${source}: the block at (${x}, ${y}) is not one colour`);
  }
}

fs.mkdirSync(outDir, { recursive: true });
for (const size of sizes.map(Number)) {
  const scale = size / FacePixels;
  if (!Number.isInteger(scale)) fail(`${size} is not a whole multiple of ${FacePixels}`);
  const indices = new Uint8Array(size * size);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) indices[y * size + x] = face[Math.floor(y / scale) * FacePixels + Math.floor(x / scale)];
  }
  writePalettePng(path.join(outDir, `icon-${size}.png`), { ...icon, width: size, height: size, indices });
}

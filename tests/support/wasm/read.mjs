// Reads the barcodes in an image file (PNG, PGM, ...) with the zxing-cpp
// reader built for WebAssembly and prints them as one JSON array:
//   node read.mjs IMAGE [FORMAT]
// FORMAT narrows the search ("MicroQRCode", "RMQRCode", "Aztec",
// "MaxiCode", "DataBarLimited", "DataBarExpanded", ...). Only the reader
// of the package is loaded.
import { readFileSync } from "node:fs";
import { readBarcodes, prepareZXingModule } from "zxing-wasm/reader";

const wasmPath = new URL("./node_modules/zxing-wasm/dist/reader/zxing_reader.wasm", import.meta.url);
const wasm = readFileSync(wasmPath);
prepareZXingModule({
  overrides: { wasmBinary: wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength) },
  fireImmediately: true,
});
const image = new Uint8Array(readFileSync(process.argv[2]));
const formats = process.argv[3] ? [process.argv[3]] : [];
const results = await readBarcodes(image, { formats, tryHarder: true, maxNumberOfSymbols: 4 });
console.log(JSON.stringify(results.map((r) => ({
  format: r.format,
  text: r.text,
  bytes: Buffer.from(r.bytes).toString("hex"),
  symbologyIdentifier: r.symbologyIdentifier,
  version: r.version,
  ecLevel: r.ecLevel,
}))));

// Renders each ZPL file named on the command line into FILE.png beside
// it, on a label of the width and height given in millimetres at the
// given dots per millimetre: render.cjs WIDTH HEIGHT DPMM FILE...
const fs = require('fs');
const { ready } = require('zpl-renderer-js');

(async () => {
  const [width, height, dpmm, ...files] = process.argv.slice(2);
  const { api } = await ready;
  for (const file of files) {
    const png = await api.zplToBase64Async(fs.readFileSync(file, 'latin1'), Number(width),
                                           Number(height), Number(dpmm));
    fs.writeFileSync(file + '.png', Buffer.from(png, 'base64'));
  }
  process.exit(0);
})().catch((error) => {
  console.error(String(error));
  process.exit(1);
});

// The game page's unscaled picture, read through the page itself: the
// canvas is handed over to an OffscreenCanvas, which a canvas element can
// no longer be read from.
'use strict';

// The picture as PNG bytes.
async function picturePng(page) {
  const dataUrl = await page.evaluate(`Module.brimmelPage.png().then((blob) =>
    new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    }))`);
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

module.exports = { picturePng };

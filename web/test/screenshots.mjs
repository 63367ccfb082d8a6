// Screenshots of the page as two phones (360x640 at 2x, 412x915 at 2.6): the start screen, mid-level, the arena
// and the result, while the game plays a level by itself. Usage: node web/test/screenshots.mjs OUTDIR
// (TENDRILS_WEB_DIR names the built page folder, as for the test).
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';

import {hook, launch, phone, startServer, waitFor} from './browser.mjs';

const out = process.argv[2] || 'shots';
mkdirSync(out, {recursive: true});
const server = await startServer();
const browser = await launch();
try {
  for (const [width, height, scale] of [[360, 640, 2], [412, 915, 2.6]]) {
    const name = `${width}x${height}@${scale}`;
    const context = await phone(browser, {width, height, scale});
    const page = await context.newPage();
    await page.goto(server.url + '?autoplay&levels=1&seed=5');
    await waitFor(page, () => window.tendrils.frames > 20 && window.tendrils.countdown > 0, null, 60000);
    await page.screenshot({path: join(out, `${name}-start.png`)});
    const full = (await hook(page)).countdown;
    await waitFor(page, (c) => window.tendrils.countdown > 0 && window.tendrils.countdown <= c / 2, full, 300000);
    await page.screenshot({path: join(out, `${name}-mid-level.png`)});
    await waitFor(page, () => window.tendrils.phase === 1, null, 300000);
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({path: join(out, `${name}-arena.png`)});
    await waitFor(page, () => window.tendrils.phase === 2, null, 300000);
    await new Promise((r) => setTimeout(r, 4000));
    await page.screenshot({path: join(out, `${name}-result.png`)});
    console.log(`${name}: done`, await hook(page));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

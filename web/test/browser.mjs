// Starts the system's Chromium through playwright-core with a phone's viewport and touch, against the built page
// served on 127.0.0.1. Used by the end-to-end test and the screenshot script.
import {execFileSync} from 'node:child_process';
import {chromium} from 'playwright-core';

import {serve} from '../serve.mjs';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (set CHROMIUM)');
}

export function webDir() {
  const dir = process.env.TENDRILS_WEB_DIR;
  if (!dir) throw new Error('TENDRILS_WEB_DIR must name the built page folder (bash scripts/web.sh --test sets it)');
  return dir;
}

// The software rasteriser stands in for a phone's GPU. The network flags keep Chromium from calling out.
export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
                '--disable-default-apps'];
  return chromium.launch({executablePath: chromiumPath(), headless: true, args});
}

export async function phone(browser, {width = 360, height = 640, scale = 2} = {}) {
  return browser.newContext({viewport: {width, height}, deviceScaleFactor: scale, hasTouch: true, isMobile: true});
}

export async function startServer() {
  return serve(webDir(), 0);
}

export async function waitFor(page, predicate, arg, timeout = 30000) {
  await page.waitForFunction(predicate, arg, {timeout, polling: 100});
}

export const hook = (page) => page.evaluate(() => ({...window.tendrils}));

// A finger: press at (x0, y0), move to (x1, y1) in `steps` moves `stepMs` apart, release. CSS pixels.
export async function touchDrag(page, x0, y0, x1, y1, {steps = 20, stepMs = 50, hold = false} = {}) {
  const client = await page.context().newCDPSession(page);
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: x0, y: y0, id: 1}]});
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await client.send('Input.dispatchTouchEvent',
                      {type: 'touchMove', touchPoints: [{x: x0 + (x1 - x0) * t, y: y0 + (y1 - y0) * t, id: 1}]});
    await new Promise((r) => setTimeout(r, stepMs));
  }
  if (!hold) await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  return client;
}

// The page as a web page: axe-core finds nothing to fault before the start, at
// the title and in play; nothing breaks its Content-Security-Policy; and
// Chromium finds it installable. Usage: node --test tests/web/
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { test } from "node:test";

import { chromium } from "playwright-core";

import { pageSuite } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
  "utf8");

const suite = pageSuite(folder);

// The page as a player opens it, with every break of its policy, uncaught error and console
// error it meets gathered in `faults`.
async function openWatched(context) {
  const page = await context.newPage();
  const faults = [];
  page.on("pageerror", (error) => faults.push(`error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") faults.push(`console: ${message.text()}`);
  });
  await page.addInitScript(() => {
    document.addEventListener("securitypolicyviolation", (event) =>
      console.error(`policy: ${event.violatedDirective} ${event.blockedURI}`));
  });
  await page.goto(`${suite.server.url}index.html`);
  await page.waitForFunction(() => window.grendaraStats.firstFrameAt !== null, null,
    { timeout: 20000 });
  return { page, faults };
}

async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const found = await axe.run(document);
    return found.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
  });
}

test("axe-core finds no fault before the start, at the title and in play", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 960 } });
  const { page, faults } = await openWatched(context);
  assert.deepEqual(await axeViolations(page), [], "before the start");
  assert.deepEqual(faults, [], "before the start");
  await page.click("#start-button");
  assert.deepEqual(await axeViolations(page), [], "at the title");
  await page.keyboard.press("Enter");
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await axeViolations(page), [], "in play");
  assert.deepEqual(faults.filter((fault) => /policy|^error/.test(fault)), [], "in play");
  await context.close();
});

test("Chromium finds the page installable", async () => {
  // A profile of its own: Chromium installs nothing from an incognito window.
  const profile = join(suite.scratch.folder, "installing");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox"],
    env: { ...process.env, HOME: profile } });
  const { page } = await openWatched(context);
  // The worker comes with the start.
  await page.click("#start-button");
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const devtools = await context.newCDPSession(page);
  const { installabilityErrors } = await devtools.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = await devtools.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);
  await context.close();
});

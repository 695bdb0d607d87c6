// The page audited by Lighthouse as scripts/web-serve serves it (its policy
// header too), with the phone's and the desktop's presets: accessibility, best practices and SEO each full marks.
// Usage: node --test tests/web/
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";

import { scratchFolder } from "./harness.mjs";

const root = new URL("../..", import.meta.url).pathname;
const folder = process.env.GRENDARA_PAGE ?? join(root, "build/web");

describe("Lighthouse gives the page full marks", () => {
  let scratch, server, chrome;
  before(async () => {
    scratch = scratchFolder();
    const serving = spawn(join(root, "scripts/web-serve"), [folder],
      { stdio: ["ignore", "pipe", "ignore"] });
    const url = await new Promise((resolve, reject) => {
      serving.stdout.once("data", (line) => resolve(line.toString().trim()));
      serving.once("exit", () => reject(new Error("scripts/web-serve did not start")));
    });
    server = { url, close: () => serving.kill() };
    chrome = await chromeLauncher.launch({ chromePath: "/usr/bin/chromium",
      userDataDir: scratch.folder, chromeFlags: ["--headless=new", "--no-sandbox"],
      envVars: { ...process.env, HOME: scratch.folder } });
  });
  after(async () => {
    await chrome?.kill();
    server?.close();
    scratch?.remove();
  });

  for (const [preset, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
    test(preset, async () => {
      const { lhr } = await lighthouse(`${server.url}index.html`, { port: chrome.port,
        onlyCategories: ["accessibility", "best-practices", "seo"], logLevel: "error" }, config);
      for (const category of Object.values(lhr.categories)) {
        const failing = category.auditRefs.map((ref) => lhr.audits[ref.id])
          .filter((audit) => audit.score !== null && audit.score < 1).map((audit) => audit.id);
        assert.equal(category.score, 1, `${category.title}: ${failing.join(", ")}`);
      }
    });
  }
});

// The shooters' live page in Debian's Chromium against `tallyvex-cli serve` on 127.0.0.1: a
// phone-sized page open without a token follows a scorecard sent through the range server
// within a second, without a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const CLI = process.env.TALLYVEX_CLI;
const BROWSER = process.env.CHROMIUM ?? '/usr/bin/chromium';
const SHOTS = process.env.SCREENSHOT_DIR;
const dir = mkdtempSync(join(tmpdir(), 'tallyvex-live-'));

let server;
let base;
let code;
let browser;

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn(CLI, ['--data-dir', dir, '--lang', 'EN', 'serve', '--bind', '127.0.0.1', '--port', '0']);
    let out = '';
    p.stdout.setEncoding('utf8');
    p.stdout.on('data', (chunk) => {
      out += chunk;
      const url = out.match(/Live results at (http:\/\/127\.0\.0\.1:\d+)\/live/);
      const pairing = out.match(/Pairing code: (\d{6})/);
      if (url && pairing) {
        base = url[1];
        code = pairing[1];
        resolve(p);
      }
    });
    p.stderr.on('data', (chunk) => process.stderr.write(chunk));
    p.on('exit', (status) => reject(new Error(`serve ended early (${status}): ${out}`)));
  });
}

async function api(path, options = {}) {
  const r = await fetch(base + path, options);
  return { status: r.status, body: await r.json().catch(() => null) };
}

before(async () => {
  assert.ok(CLI, 'TALLYVEX_CLI names the tallyvex-cli to test');
  const r = spawnSync(CLI, ['--data-dir', dir, '--lang', 'EN', 'demo'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  server = await startServer();
  browser = await chromium.launch({ executablePath: BROWSER, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) server.kill('SIGKILL');
  rmSync(dir, { recursive: true, force: true });
});

test('a scorecard sent from the range shows on an open live page within a second', async () => {
  // A referee's device, paired through the range server's own API.
  const paired = await api('/api/pair', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ code, name: 'Stand 1' }),
  });
  assert.equal(paired.status, 200);
  const auth = { Authorization: `Bearer ${paired.body.token}` };
  const squad = (await api('/api/squad?squad=1', { headers: auth })).body;
  const open = squad.rounds.find((r) => r.order.length > 0 &&
    r.order.every((k) => squad.shooters[k] && r.values[k] === null));
  assert.ok(open, 'squad 1 has a round not yet shot');
  const entry = open.order[0];

  // The page needs no token; it opens on the class of the shooter who is about to score.
  const standings = (await api('/api/live')).body;
  const klasse = standings.classes.find((c) => c.entries.some((e) => e.key === entry)).name;
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.goto(`${base}/live`);
  await page.waitForSelector('#standings tbody tr');
  await page.selectOption('#class', klasse);
  const row = page.locator(`#standings tbody tr[data-key="${entry}"]`);
  await row.waitFor();
  await page.waitForFunction(() => document.getElementById('state').textContent === 'Live');
  await page.evaluate(() => { window.notReloaded = true; });
  const roundCell = row.locator('td').nth(1 + open.round);
  assert.equal(await roundCell.textContent(), '');

  const sent = Date.now();
  const card = await api('/api/scorecard', {
    method: 'POST',
    headers: { ...auth, 'Content-Type': 'application/json' },
    body: JSON.stringify({
      id: `live-test-${sent}`, squad: 1, round: open.round,
      shooters: open.order.map((k) => ({ entry: k, marks: '1'.repeat(squad.targets) })),
    }),
  });
  assert.equal(card.status, 200, JSON.stringify(card.body));
  await page.waitForFunction(
    ([key, column, hits]) => {
      const cells = document.querySelector(`#standings tbody tr[data-key="${key}"]`)?.cells;
      return cells?.[column]?.textContent === String(hits);
    },
    [entry, 1 + open.round, squad.targets],
    { timeout: 1000 });
  const took = Date.now() - sent;
  assert.ok(took < 1000, `the page followed after ${took} ms`);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  assert.equal(await row.getAttribute('class'), 'changed');
  if (SHOTS) await page.screenshot({ path: join(SHOTS, 'live-phone.png') });

  // Nothing on the live side changes anything, and the teams are on their own tab.
  assert.equal((await api('/api/live', { method: 'POST', body: '{}' })).status, 405);
  await page.click('#tab-teams');
  await page.waitForSelector('#team-standings tbody tr');
  if (SHOTS) await page.screenshot({ path: join(SHOTS, 'live-phone-teams.png') });
  await context.close();
});

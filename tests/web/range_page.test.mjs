// The range-scoring page in Debian's Chromium against `tallyvex-cli serve` on 127.0.0.1 and a
// free port: pairing, scoring a round, scoring through a dead network, a page closed with a
// scorecard waiting, and two devices disagreeing. The stored rows are read back with
// tallyvex-cli once the server has ended on SIGTERM.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const CLI = process.env.TALLYVEX_CLI;
const BROWSER = process.env.CHROMIUM ?? '/usr/bin/chromium';
const SHOTS = process.env.SCREENSHOT_DIR;
const dir = mkdtempSync(join(tmpdir(), 'tallyvex-range-'));

let server;
let base;
let code;
let browser;
let phone; // the first device's browser context, paired in the first test that needs it

function cli(...args) {
  const r = spawnSync(CLI, ['--data-dir', dir, '--lang', 'EN', ...args], { encoding: 'utf8' });
  assert.equal(r.status, 0, `tallyvex-cli ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn(CLI, ['--data-dir', dir, '--lang', 'EN', 'serve', '--bind', '127.0.0.1', '--port', '0']);
    let out = '';
    p.stdout.setEncoding('utf8');
    p.stdout.on('data', (chunk) => {
      out += chunk;
      const url = out.match(/Range scoring at (http:\/\/127\.0\.0\.1:\d+)\//);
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

function stopServer() {
  return new Promise((resolve) => {
    server.on('exit', (status, signal) => resolve({ status, signal }));
    server.kill('SIGTERM');
  });
}

/// The scores of the competition as the command line lists them, by start number.
function scores() {
  const rows = JSON.parse(cli('scores', 'list', '--format', 'json'));
  return rows;
}

async function pairDevice(context, name) {
  const page = await context.newPage();
  await page.goto(base);
  await page.fill('#code', code);
  await page.fill('#device-name', name);
  await page.click('#pair');
  await page.waitForSelector('#open');
  return page;
}

async function openTyped(page, squad, round) {
  await page.fill('#squad', String(squad));
  await page.fill('#round', String(round));
  await page.click('#open');
  await page.waitForSelector('#hit');
}

/// Marks every target of every shooter; `missAt(place, target)` says where the misses are.
async function markAll(page, missAt = () => false) {
  const shooters = await page.locator('.shooter').count();
  const targets = await page.locator('.shooter').first().locator('.mark').count();
  // The page moves to the next shooter in the shooting order after each mark.
  for (let target = 0; target < targets; target++)
    for (let place = 0; place < shooters; place++)
      await page.click(missAt(place, target) ? '#miss' : '#hit');
  return { shooters, targets };
}

async function confirm(page) {
  await page.click('#send');
  await page.click('#confirm');
  await page.waitForSelector('#open');
}

/// Waits until nothing waits on the device and returns what it says about squad and round.
async function settled(page, squad, round) {
  await page.waitForSelector('#pending[hidden]', { state: 'attached', timeout: 20000 });
  const item = page.locator('#history li', { hasText: `Round ${round} of squad ${squad}:` }).first();
  await item.waitFor();
  return item.textContent();
}

before(async () => {
  assert.ok(CLI, 'TALLYVEX_CLI names the tallyvex-cli to test');
  cli('demo');
  server = await startServer();
  browser = await chromium.launch({ executablePath: BROWSER, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) server.kill('SIGKILL');
  rmSync(dir, { recursive: true, force: true });
});

test('a page without a token sees only pairing', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#pair-form');
  assert.equal(await page.locator('#open').count(), 0);
  const status = await page.evaluate(async () => (await fetch('/api/squad?squad=1')).status);
  assert.equal(status, 401);
  await page.fill('#code', code === '000000' ? '111111' : '000000');
  await page.fill('#device-name', 'Guess');
  await page.click('#pair');
  await page.waitForSelector('.message.error');
  assert.equal(await page.locator('#open').count(), 0);
  await context.close();
});

test('pair, score a round of a squad and see it in the office', async () => {
  phone = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await pairDevice(phone, 'Stand 3');
  if (SHOTS) await page.screenshot({ path: join(SHOTS, 'range-choose-phone.png') });
  await openTyped(page, 1, 4);
  const { shooters, targets } = await markAll(page, (place, target) => target === place);
  assert.equal(targets, 25);
  assert.ok(shooters >= 1);
  // Undo takes back the last mark; a tap on a mark corrects it.
  await page.click('#undo');
  await page.click('#hit');
  if (SHOTS) {
    await page.screenshot({ path: join(SHOTS, 'range-squad-phone.png') });
    await page.setViewportSize({ width: 820, height: 1180 });
    await page.screenshot({ path: join(SHOTS, 'range-squad-tablet.png') });
    await page.setViewportSize({ width: 1180, height: 820 });
    await page.screenshot({ path: join(SHOTS, 'range-squad-tablet-landscape.png') });
    await page.setViewportSize({ width: 390, height: 844 });
  }
  // The question before sending repeats every shooter's total, for the shooters it covers.
  await page.click('#send');
  const totals = await page.locator('#totals li .total').allTextContents();
  assert.deepEqual(totals, Array(shooters).fill('24/25'));
  await page.click('#confirm');
  await page.waitForSelector('#open');
  assert.match(await settled(page, 1, 4), /in the office/);
  await page.close();
});

test('a round scored without network waits on the device and is stored once', async () => {
  const page = await phone.newPage();
  await page.goto(base);
  await openTyped(page, 1, 5); // the squad is now known to the device
  await phone.setOffline(true);
  await markAll(page);
  await confirm(page);
  await page.waitForSelector('#pending:not([hidden])');
  assert.match(await page.textContent('#pending'), /1 scorecard/);

  // Back online, the first answer is lost on the way: the device sends the scorecard again.
  let lost = 0;
  await page.route('**/api/scorecard', async (route) => {
    if (lost++ === 0) {
      await route.fetch();
      await route.abort();
    } else {
      await route.continue();
    }
  });
  await phone.setOffline(false);
  assert.match(await settled(page, 1, 5), /in the office/);
  assert.ok(lost >= 2);
  await page.close();
});

test('a scorecard left waiting in a closed page is sent when the page opens again', async () => {
  let page = await phone.newPage();
  await page.goto(base);
  await openTyped(page, 2, 4);
  await phone.setOffline(true);
  await markAll(page);
  await confirm(page);
  await page.waitForSelector('#pending:not([hidden])');
  await page.close();

  await phone.setOffline(false);
  page = await phone.newPage();
  await page.goto(base);
  assert.match(await settled(page, 2, 4), /in the office/);
  await page.close();
});

test('two devices with different marks for one squad give a conflict and no change', async () => {
  const tablet = await browser.newContext({ viewport: { width: 820, height: 1180 } });
  const first = await phone.newPage();
  await first.goto(base);
  const second = await pairDevice(tablet, 'Stand 4');
  await openTyped(first, 3, 4);
  await openTyped(second, 3, 4);
  await markAll(first);
  await confirm(first);
  assert.match(await settled(first, 3, 4), /in the office/);
  // The second referee saw the first shooter miss his last target.
  await markAll(second, (place, target) => place === 0 && target === 24);
  await confirm(second);
  assert.match(await settled(second, 3, 4), /Office decides/);
  await tablet.close();
  await phone.close();
});

test("a scoresheet's link opens its squad and round once the device is paired", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  let page = await context.newPage();
  await page.goto(`${base}/#squad=4&round=2`);
  await page.fill('#code', code);
  await page.fill('#device-name', 'Stand 5');
  await page.click('#pair');
  await page.waitForSelector('#hit');
  assert.equal(await page.textContent('.squad-head h2'), 'Squad 4 · Round 2');
  assert.equal(new URL(page.url()).hash, '', 'the link is used once');
  await page.click('#back');
  await page.reload();
  await page.waitForSelector('#open');
  assert.equal(await page.locator('#hit').count(), 0);

  // A paired device scanning the next sheet opens that squad at once.
  page = await context.newPage();
  await page.goto(`${base}/#squad=5&round=3`);
  await page.waitForSelector('#hit');
  assert.equal(await page.textContent('.squad-head h2'), 'Squad 5 · Round 3');
  await context.close();
});

test('a round the competition cannot take is refused on the device with the reason', async () => {
  // The device loaded the squad before the office took the sixth round away.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await pairDevice(context, 'Stand 6');
  await page.route('**/api/squad?*', async (route) => {
    const squad = await (await route.fetch()).json();
    const last = squad.rounds[squad.rounds.length - 1];
    squad.rounds.push({ ...last, round: last.round + 1, values: {}, marks: {} });
    await route.fulfill({ json: squad });
  });
  await openTyped(page, 6, 6);
  await markAll(page);
  await confirm(page);
  const answer = await settled(page, 6, 6);
  assert.match(answer, /Not stored: R6: There is no round 6, the competition has 5 rounds\./);
  if (SHOTS) await page.screenshot({ path: join(SHOTS, 'range-refused-phone.png') });
  await context.close();
});

test('the server ends cleanly and the office finds every round stored once', async () => {
  const { status } = await stopServer();
  assert.equal(status, 0);
  const rows = scores();
  const squad = (n) => rows.filter((r) => Number(r.ROTTE) === n);
  const s1 = squad(1);
  assert.ok(s1.length > 0);
  for (const r of s1) {
    assert.equal(Number(r.R5), 25);
    assert.ok(Number(r.R4) === 24 || Number(r.R4) === 25);
  }
  for (const r of squad(2)) assert.equal(Number(r.R4), 25);
  // The second device changed nothing: all 25, as the first one sent.
  for (const r of squad(3)) assert.equal(Number(r.R4), 25);
  const conflicts = cli('range', 'conflicts').trim().split('\n').filter(Boolean);
  assert.equal(conflicts.length, 1);
  // Each round went in once: one audit line per shooter and round.
  const log = cli('range', 'log', '--format', 'csv').trim().split('\r\n').slice(1);
  const stored = log.filter((l) => l.includes('"R5"'));
  assert.equal(stored.length, s1.length);
  const totals = s1.map((r) => Number(r.TOTAL));
  const sums = s1.map((r) => [1, 2, 3, 4, 5, 6, 7, 8].reduce((a, k) => a + Number(r[`R${k}`] || 0), 0) - Number(r.ABZUG || 0));
  assert.deepEqual(totals, sums);
});

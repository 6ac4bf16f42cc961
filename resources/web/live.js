// The live standings for phones: one class at a time, the teams on a second tab. The office
// pushes every change through a WebSocket; when that cannot get through, the page asks every
// few seconds instead. Names are set as text, never as markup.

const TEXTS = {
  de: { individual: 'Einzel', teams: 'Teams', class: 'Klasse', place: 'Pl.', name: 'Name',
    total: 'Ges.', live: 'Live', polling: 'Aktualisierung alle 5 s', offline: 'Keine Verbindung',
    none: 'Noch keine Ergebnisse', other: 'EN' },
  en: { individual: 'Individual', teams: 'Teams', class: 'Class', place: 'Pos.', name: 'Name',
    total: 'Tot.', live: 'Live', polling: 'Updated every 5 s', offline: 'No connection',
    none: 'No results yet', other: 'DE' },
};

const $ = (id) => document.getElementById(id);
// The office's language until the shooter picks the other one on this phone.
let chosen = localStorage.getItem('liveLanguage');
let lang = chosen ?? 'de';
let data = null;
let shownClass = localStorage.getItem('liveClass') ?? '';
let previous = new Map(); // entry key -> total and rounds as last shown
let pollTimer = null;

function el(tag, text, cls) {
  const e = document.createElement(tag);
  if (text !== undefined && text !== null) e.textContent = String(text);
  if (cls) e.className = cls;
  return e;
}

function applyTexts() {
  const t = TEXTS[lang];
  document.documentElement.lang = lang;
  $('tab-individual').textContent = t.individual;
  $('tab-teams').textContent = t.teams;
  $('class-label').textContent = t.class;
  $('language').textContent = t.other;
}

function renderClasses() {
  const select = $('class');
  const names = data.classes.map((c) => c.name);
  if (!names.includes(shownClass)) shownClass = names[0] ?? '';
  select.replaceChildren(...names.map((n) => {
    const o = el('option', n);
    o.value = n;
    return o;
  }));
  select.value = shownClass;
}

function renderIndividual() {
  const t = TEXTS[lang];
  const table = $('standings');
  const head = el('tr');
  head.append(el('th', t.place), el('th', t.name));
  for (let k = 1; k <= data.rounds; k++) head.append(el('th', `R${k}`));
  head.append(el('th', t.total));
  table.tHead.replaceChildren(head);
  const c = data.classes.find((x) => x.name === shownClass);
  const rows = [];
  if (!c) {
    const r = el('tr');
    const td = el('td', t.none);
    td.colSpan = data.rounds + 3;
    r.append(td);
    rows.push(r);
  }
  for (const e of c?.entries ?? []) {
    const r = el('tr');
    r.dataset.key = e.key;
    const name = el('td', `${e.surname}, ${e.firstName}`, 'name');
    name.append(el('small', [e.startNumber, e.nation].filter(Boolean).join(' · ')));
    r.append(el('td', `${e.place}.`), name);
    for (const v of e.rounds) r.append(el('td', v ?? ''));
    r.append(el('td', e.total, 'total'));
    const seen = JSON.stringify([e.rounds, e.total, e.shootOff, e.final]);
    if (previous.has(e.key) && previous.get(e.key) !== seen) r.classList.add('changed');
    previous.set(e.key, seen);
    rows.push(r);
  }
  table.tBodies[0].replaceChildren(...rows);
}

function renderTeams() {
  const t = TEXTS[lang];
  const table = $('team-standings');
  const head = el('tr');
  head.append(el('th', t.place), el('th', t.name), el('th', t.total));
  table.tHead.replaceChildren(head);
  const rows = [];
  for (const team of data.teams) {
    const r = el('tr', undefined, 'team');
    r.append(el('td', `${team.place}.`), el('td', team.name, 'name'), el('td', team.total, 'total'));
    rows.push(r);
    for (const m of team.members) {
      const mr = el('tr', undefined, 'member');
      mr.append(el('td', ''), el('td', `${m.surname}, ${m.firstName}`, 'name'), el('td', m.total));
      rows.push(mr);
    }
  }
  table.tBodies[0].replaceChildren(...rows);
}

function render() {
  applyTexts();
  if (!data) return;
  $('name1').textContent = data.name1;
  $('name2').textContent = data.name2;
  document.title = `${data.name1} – Live`;
  renderClasses();
  renderIndividual();
  renderTeams();
}

function take(message) {
  const next = JSON.parse(message);
  if (!next.classes) return; // unchanged
  data = next;
  if (!chosen) lang = data.english ? 'en' : 'de';
  render();
}

function setState(key) {
  $('state').textContent = TEXTS[lang][key];
}

async function poll() {
  try {
    const r = await fetch(`/api/live?since=${data?.version ?? 0}`, { cache: 'no-store' });
    if (r.ok) {
      take(await r.text());
      setState('polling');
    } else setState('offline');
  } catch {
    setState('offline');
  }
}

function startPolling() {
  if (pollTimer) return;
  poll();
  pollTimer = setInterval(poll, 5000);
}

function connect() {
  const ws = new WebSocket(`${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/live/ws`);
  ws.onopen = () => {
    clearInterval(pollTimer);
    pollTimer = null;
    setState('live');
  };
  ws.onmessage = (event) => take(event.data);
  ws.onclose = () => {
    startPolling();
    setTimeout(connect, 15000); // try the push again now and then
  };
}

$('class').addEventListener('change', (e) => {
  shownClass = e.target.value;
  localStorage.setItem('liveClass', shownClass);
  renderIndividual();
});
for (const [tab, section] of [['tab-individual', 'individual'], ['tab-teams', 'teams']]) {
  $(tab).addEventListener('click', () => {
    for (const id of ['individual', 'teams']) $(id).hidden = id !== section;
    for (const id of ['tab-individual', 'tab-teams']) $(id).classList.toggle('active', id === tab);
  });
}
$('language').addEventListener('click', () => {
  lang = lang === 'de' ? 'en' : 'de';
  chosen = lang;
  localStorage.setItem('liveLanguage', lang);
  render();
});

applyTexts();
connect();

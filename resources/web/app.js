// The referee's page: pair once, choose a squad and round, mark every target, send the round.
// Everything the referee types is kept in the browser until the office has it.
import { t, setLanguage, currentLanguage } from './texts.js';
import { enqueue, flush, waiting, finished, newCardId } from './queue.js';

const TOKEN = 'tallyvex.token';
const LANG = 'tallyvex.lang';
const SETUP = 'tallyvex.setup';

const main = document.getElementById('main');
const pendingBanner = document.getElementById('pending');
const langButton = document.getElementById('lang');

let setup = null;
let view = { name: 'pair' };

// --- small helpers ---------------------------------------------------------------------------

// Builds an element; texts always go in as text nodes, never as markup.
function el(tag, props = {}, children = []) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'text') e.textContent = v;
    else if (k === 'class') e.className = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else if (v !== undefined && v !== null && v !== false) e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of children) if (c) e.append(c);
  return e;
}

function load(key, fallback = null) {
  try {
    const v = localStorage.getItem(key);
    return v === null ? fallback : JSON.parse(v);
  } catch {
    return fallback;
  }
}

function save(key, value) {
  localStorage.setItem(key, JSON.stringify(value));
}

function token() {
  return localStorage.getItem(TOKEN) ?? '';
}

class Unpaired extends Error {}
class Offline extends Error {}

async function api(path) {
  let r;
  try {
    r = await fetch(path, { headers: { Authorization: `Bearer ${token()}` } });
  } catch {
    throw new Offline();
  }
  if (r.status === 401) throw new Unpaired();
  const body = await r.json().catch(() => ({}));
  if (!r.ok) throw new Error(body.error ?? String(r.status));
  return body;
}

// Asks the office and keeps the answer for when the network is gone, when the kept answer
// serves. A device that is no longer paired is told so at once.
async function fetchKept(path, key) {
  try {
    const data = await api(path);
    save(key, data);
    return { data };
  } catch (e) {
    if (e instanceof Unpaired) throw e;
    return { data: load(key), error: e };
  }
}

function forgetPairing() {
  localStorage.removeItem(TOKEN);
  show({ name: 'pair', message: t('unpaired') });
}

function message(text, kind = 'info') {
  return el('p', { class: `message ${kind}`, text, role: kind === 'error' ? 'alert' : 'status' });
}

// --- the banner of what is not yet in the office ---------------------------------------------

function updatePending() {
  const n = waiting().length;
  pendingBanner.hidden = n === 0;
  pendingBanner.textContent = n ? t('waiting', { n }) : '';
}

async function sendWaiting() {
  updatePending();
  if (!token() || waiting().length === 0) return;
  const unpaired = await flush(token(), () => {
    updatePending();
    if (view.name === 'choose') render();
  });
  updatePending();
  if (unpaired) forgetPairing();
}

// --- pairing ---------------------------------------------------------------------------------

function pairView(note) {
  const code = el('input', { id: 'code', inputmode: 'numeric', autocomplete: 'off', maxlength: '6' });
  const name = el('input', { id: 'device-name', maxlength: '40', autocomplete: 'off' });
  const status = el('div', { class: 'status' });
  if (note) status.append(message(note, 'error'));
  const submit = async (ev) => {
    ev.preventDefault();
    status.replaceChildren();
    let r;
    try {
      r = await fetch('/api/pair', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ code: code.value.trim(), name: name.value }),
      });
    } catch {
      status.append(message(t('noConnection'), 'error'));
      return;
    }
    const body = await r.json().catch(() => ({}));
    if (r.ok && body.token) {
      localStorage.setItem(TOKEN, body.token);
      await start();
      return;
    }
    status.append(message(r.status === 429 ? t('tooMany') : r.status === 401 ? t('refused') : body.error ?? t('refused'), 'error'));
  };
  return el('form', { class: 'card', id: 'pair-form', onsubmit: submit }, [
    el('h2', { text: t('pairTitle') }),
    el('p', { text: t('pairHint') }),
    el('label', { text: t('code'), for: 'code' }),
    code,
    el('label', { text: t('deviceName'), for: 'device-name' }),
    name,
    el('button', { type: 'submit', class: 'primary', id: 'pair', text: t('pair') }),
    status,
  ]);
}

// --- choosing a squad and round ----------------------------------------------------------------

function chooseView() {
  const days = el('div', { class: 'days' });
  const slots = el('div', { class: 'slots', id: 'slots' });
  for (const d of setup.days) {
    const date = new Date(`${d.date}T00:00:00`);
    const label = `${t('day')} ${d.day} · ${date.toLocaleDateString(currentLanguage())}`;
    days.append(el('button', {
      type: 'button',
      class: view.day === d.day ? 'chosen' : '',
      text: label,
      onclick: async () => {
        view.day = d.day;
        render();
      },
    }));
  }
  if (view.day) fillSlots(slots, view.day);

  const squad = el('input', { id: 'squad', inputmode: 'numeric', maxlength: '4', value: view.squad ?? '' });
  const round = el('input', { id: 'round', inputmode: 'numeric', maxlength: '1', value: view.round ?? '' });
  const typed = el('form', {
    class: 'typed',
    onsubmit: (ev) => {
      ev.preventDefault();
      const s = parseInt(squad.value, 10);
      const r = parseInt(round.value, 10);
      if (s > 0 && r > 0) openSquad(s, r);
    },
  }, [
    el('label', { text: t('squad'), for: 'squad' }), squad,
    el('label', { text: t('round'), for: 'round' }), round,
    el('button', { type: 'submit', id: 'open', class: 'primary', text: t('open') }),
  ]);

  const history = el('ul', { class: 'history', id: 'history' });
  for (const c of finished().slice(0, 8)) {
    const state = c.state === 'stored'
      ? (c.conflicts?.length ? t('conflict') : t('inOffice'))
      : t('refusedCard', { why: c.why });
    history.append(el('li', { class: c.state, text: t('sentCard', { squad: c.squad, round: c.round, state }) }));
  }
  for (const c of waiting())
    history.prepend(el('li', { class: 'waiting', text: t('sentCard', { squad: c.squad, round: c.round, state: t('queued') }) }));

  return el('div', {}, [
    el('h2', { text: t('chooseDay') }), days, slots,
    el('h3', { text: t('orType') }), typed,
    view.note ? message(view.note, 'error') : null,
    history,
  ]);
}

async function fillSlots(container, day) {
  let kept;
  try {
    kept = await fetchKept(`/api/day?day=${day}`, `tallyvex.day.${day}`);
  } catch {
    return forgetPairing();
  }
  const data = kept.data;
  if (!data) {
    container.replaceChildren(message(t('noConnection'), 'error'));
    return;
  }
  container.replaceChildren();
  for (const slot of data.slots) {
    if (!slot.cells.length) continue;
    const row = el('div', { class: 'slot' }, [el('span', { class: 'time', text: slot.time })]);
    for (const c of slot.cells)
      row.append(el('button', {
        type: 'button',
        class: 'cell',
        text: `${t('range')} ${c.range} · ${t('squad')} ${c.squad} · ${t('round')} ${c.round}`,
        onclick: () => openSquad(c.squad, c.round),
      }));
    container.append(row);
  }
}

async function openSquad(squad, round) {
  let kept;
  try {
    kept = await fetchKept(`/api/squad?squad=${squad}`, `tallyvex.squad.${squad}`);
  } catch {
    return forgetPairing();
  }
  const data = kept.data;
  if (!data) {
    view.note = kept.error instanceof Offline ? t('offlineSquad') : kept.error?.message;
    render();
    return;
  }
  const info = data.rounds.find((r) => r.round === round);
  if (!info) {
    view.note = `${t('round')} ${round}?`;
    render();
    return;
  }
  show({ name: 'squad', squad: data, round: info, day: view.day });
}

// --- marking a round ---------------------------------------------------------------------------

function draftKey(squad, round) {
  return `tallyvex.draft.${squad}.${round}`;
}

function loadDraft(squadData, info) {
  const key = draftKey(squadData.squad, info.round);
  const draft = load(key);
  if (draft && draft.marks) return draft;
  const marks = {};
  for (const entry of info.order) marks[entry] = info.marks[entry] ?? '';
  return { marks, history: [], fromOffice: Object.keys(info.marks).length > 0 };
}

function nextShooter(order, marks, targets) {
  let best = null;
  for (const entry of order) {
    const n = marks[entry].length;
    if (n >= targets) continue;
    if (best === null || n < marks[best].length) best = entry;
  }
  return best;
}

function squadView() {
  const data = view.squad;
  const info = view.round;
  const targets = data.targets;
  const order = info.order.map(String);
  const draft = view.draft ?? loadDraft(data, info);
  view.draft = draft;
  const keep = () => save(draftKey(data.squad, info.round), draft);
  const active = view.active && draft.marks[view.active].length < targets
    ? view.active
    : nextShooter(order, draft.marks, targets);

  const title = el('div', { class: 'squad-head' }, [
    el('button', { type: 'button', class: 'small', id: 'back', text: t('back'), onclick: () => show({ name: 'choose', day: view.day }) }),
    el('h2', { text: `${t('squad')} ${data.squad} · ${t('round')} ${info.round}` }),
  ]);
  const list = el('div', { class: 'shooters' });
  if (!order.length) list.append(message(t('noShooters'), 'error'));
  if (info.locked) list.append(message(t('locked'), 'error'));
  order.forEach((entry, place) => {
    const s = data.shooters[entry];
    const m = draft.marks[entry];
    const hits = [...m].filter((c) => c === '1').length;
    const strip = el('div', { class: 'marks' });
    for (let i = 0; i < targets; i++) {
      const c = m[i];
      strip.append(el('button', {
        type: 'button',
        class: `mark ${c === '1' ? 'hit' : c === '0' ? 'miss' : 'empty'}`,
        text: c === '1' ? '✓' : c === '0' ? '✗' : '',
        'aria-label': `${i + 1}`,
        disabled: c === undefined || info.locked,
        onclick: () => {
          // Correcting a mark: a hit becomes a miss and back.
          draft.marks[entry] = m.slice(0, i) + (c === '1' ? '0' : '1') + m.slice(i + 1);
          keep();
          render();
        },
      }));
    }
    const stored = info.values[entry];
    list.append(el('section', {
      class: `shooter${entry === active ? ' active' : ''}`,
      'data-entry': entry,
    }, [
      el('button', {
        type: 'button',
        class: 'who',
        onclick: () => { view.active = entry; render(); },
      }, [
        el('span', { class: 'place', text: `${place + 1}` }),
        el('span', { class: 'name', text: `${s.startNumber} ${s.lastName}, ${s.firstName}` }),
        el('span', { class: 'nation', text: s.nation }),
        el('span', { class: 'total', text: `${hits}/${m.length}` }),
      ]),
      stored !== null && stored !== undefined ? el('span', { class: 'stored', text: t('storedValue', { v: stored }) }) : null,
      strip,
    ]));
  });

  const complete = order.length > 0 && order.every((e) => draft.marks[e].length === targets);
  const mark = (c) => {
    if (!active || info.locked) return;
    draft.marks[active] += c;
    draft.history.push(active);
    view.active = null;
    keep();
    render();
  };
  const bar = el('div', { class: 'bar' }, [
    el('button', { type: 'button', class: 'big hit', id: 'hit', text: t('hit'), disabled: !active || info.locked, onclick: () => mark('1') }),
    el('button', { type: 'button', class: 'big miss', id: 'miss', text: t('miss'), disabled: !active || info.locked, onclick: () => mark('0') }),
    el('button', {
      type: 'button', class: 'undo', id: 'undo', text: t('undo'), disabled: draft.history.length === 0,
      onclick: () => {
        const entry = draft.history.pop();
        if (entry) draft.marks[entry] = draft.marks[entry].slice(0, -1);
        view.active = entry ?? null;
        keep();
        render();
      },
    }),
    el('button', {
      type: 'button', class: 'send primary', id: 'send', text: t('send'), disabled: !complete || info.locked,
      onclick: () => { view.confirming = true; render(); },
    }),
  ]);
  // The box covers the lower shooters on a tablet held sideways: it repeats every total, so
  // the referee checks the round without closing it.
  const totals = el('ol', { class: 'totals', id: 'totals' });
  for (const entry of order) {
    const s = data.shooters[entry];
    const hits = [...draft.marks[entry]].filter((c) => c === '1').length;
    totals.append(el('li', {}, [
      el('span', { class: 'name', text: `${s.startNumber} ${s.lastName}, ${s.firstName}` }),
      el('span', { class: 'total', text: `${hits}/${targets}` }),
    ]));
  }
  const confirmBox = view.confirming ? el('div', { class: 'confirm card', role: 'dialog' }, [
    el('p', { text: t('confirmSend', { squad: data.squad, round: info.round }) }),
    totals,
    el('button', {
      type: 'button', class: 'primary', id: 'confirm', text: t('send'),
      onclick: async () => {
        enqueue({
          id: newCardId(),
          squad: data.squad,
          round: info.round,
          shooters: order.map((e) => ({ entry: Number(e), marks: draft.marks[e] })),
        });
        localStorage.removeItem(draftKey(data.squad, info.round));
        show({ name: 'choose', day: view.day, squad: data.squad, round: info.round + 1 });
        await sendWaiting();
      },
    }),
    el('button', { type: 'button', id: 'cancel', text: t('back'), onclick: () => { view.confirming = false; render(); } }),
  ]) : null;
  return el('div', { class: 'scoring' }, [title, list, confirmBox, bar]);
}

// --- the link of a scoresheet ------------------------------------------------------------------

// The QR code of a printed scoresheet opens the page with "#squad=3&round=2": once the device
// is paired, that squad and round open at once. The link is used once, so going back and
// reloading does not open the squad again.
function linkedSquad() {
  const p = new URLSearchParams(location.hash.slice(1));
  const squad = parseInt(p.get('squad'), 10);
  const round = parseInt(p.get('round'), 10);
  return squad > 0 && round > 0 ? { squad, round } : null;
}

async function openLinked() {
  const link = linkedSquad();
  if (!link || !token() || !setup) return;
  history.replaceState(null, '', location.pathname + location.search);
  await openSquad(link.squad, link.round);
}

// --- the page ----------------------------------------------------------------------------------

function render() {
  langButton.textContent = currentLanguage() === 'de' ? 'EN' : 'DE';
  document.getElementById('title').textContent = setup ? [setup.name1, setup.name2].filter(Boolean).join(' ') || 'Tallyvex' : 'Tallyvex';
  let content;
  if (view.name === 'pair') content = pairView(view.message);
  else if (view.name === 'squad') content = squadView();
  else content = chooseView();
  main.replaceChildren(content);
  updatePending();
}

function show(next) {
  view = next;
  render();
}

async function start() {
  if (!token()) {
    show({ name: 'pair' });
    return;
  }
  try {
    setup = (await fetchKept('/api/setup', SETUP)).data;
  } catch {
    return forgetPairing();
  }
  if (!setup) {
    show({ name: 'pair', message: t('noConnection') });
    return;
  }
  if (!localStorage.getItem(LANG)) setLanguage(setup.language);
  show({ name: 'choose' });
  await openLinked();
  await sendWaiting();
}

langButton.addEventListener('click', () => {
  const next = currentLanguage() === 'de' ? 'en' : 'de';
  localStorage.setItem(LANG, next);
  setLanguage(next);
  render();
});

window.addEventListener('online', sendWaiting);
window.addEventListener('hashchange', openLinked);
setInterval(sendWaiting, 5000);
setLanguage(localStorage.getItem(LANG) ?? (navigator.language?.startsWith('de') ? 'de' : 'en'));
start();

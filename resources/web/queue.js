// Scorecards the referee confirmed wait here until the office has them: kept in the browser's
// storage, so a closed tab, a reload or a dead network loses nothing. Each keeps the id it was
// given when confirmed, so sending it again after a lost answer stores it once.

const OUTBOX = 'tallyvex.outbox';
const DONE = 'tallyvex.done';

function read(key) {
  try {
    const v = JSON.parse(localStorage.getItem(key) ?? '[]');
    return Array.isArray(v) ? v : [];
  } catch {
    return [];
  }
}

function write(key, list) {
  localStorage.setItem(key, JSON.stringify(list));
}

export function waiting() {
  return read(OUTBOX);
}

export function finished() {
  return read(DONE);
}

export function newCardId() {
  if (crypto.randomUUID) return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

export function enqueue(card) {
  const list = read(OUTBOX);
  list.push(card);
  write(OUTBOX, list);
}

function settle(card, outcome) {
  write(OUTBOX, read(OUTBOX).filter((c) => c.id !== card.id));
  const done = read(DONE);
  done.unshift({ id: card.id, squad: card.squad, round: card.round, ...outcome });
  write(DONE, done.slice(0, 30));
}

let sending = false;

// Sends what waits, oldest first. A card the office answered (stored, or refused for a reason
// that sending again would not change) leaves the outbox; anything else stays for the next try.
// Returns true when the server said the token is no longer valid.
export async function flush(token, onChange) {
  if (sending) return false;
  sending = true;
  let unpaired = false;
  try {
    for (const card of read(OUTBOX)) {
      let response;
      try {
        response = await fetch('/api/scorecard', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
          body: JSON.stringify({ id: card.id, squad: card.squad, round: card.round, shooters: card.shooters }),
        });
      } catch {
        break; // no network: everything stays
      }
      if (response.status === 401) {
        unpaired = true;
        break;
      }
      let body = {};
      try {
        body = await response.json();
      } catch {
        body = {};
      }
      if (response.ok) {
        settle(card, { state: 'stored', conflicts: body.conflicts ?? [] });
      } else if (response.status === 422 || response.status === 423 || response.status === 400) {
        settle(card, { state: 'refused', why: body.error ?? String(response.status) });
      } else {
        break; // the office could not store it now: try again later
      }
      onChange?.();
    }
  } finally {
    sending = false;
  }
  return unpaired;
}

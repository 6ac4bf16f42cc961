// The page's texts in the office's two languages. Names and numbers from the office are put
// into the page as text, never as markup.
const texts = {
  de: {
    pairTitle: 'Gerät koppeln',
    pairHint: 'Den Kopplungscode aus dem Büro und einen Namen für dieses Gerät eingeben.',
    code: 'Kopplungscode',
    deviceName: 'Gerätename (z. B. Stand 3)',
    pair: 'Koppeln',
    refused: 'Nicht angenommen. Code prüfen oder im Büro nachfragen.',
    tooMany: 'Zu viele Versuche. Bitte eine Minute warten.',
    noConnection: 'Keine Verbindung zum Büro.',
    day: 'Tag',
    chooseDay: 'Tag wählen',
    orType: 'oder Rotte und Runde eingeben',
    squad: 'Rotte',
    round: 'Runde',
    open: 'Öffnen',
    range: 'Stand',
    back: 'Zurück',
    hit: 'Treffer',
    miss: 'Fehler',
    undo: 'Rückgängig',
    send: 'Runde senden',
    confirmSend: 'Runde {round} der Rotte {squad} ans Büro senden?',
    stored: 'Im Büro',
    waiting: '{n} Karte(n) noch nicht im Büro – werden gesendet, sobald Verbindung besteht.',
    refusedCard: 'Nicht gespeichert: {why}',
    conflict: 'Büro entscheidet (abweichender Wert)',
    locked: 'Vom Büro bestätigt – nur noch im Büro änderbar.',
    notComplete: 'Noch nicht alle Scheiben markiert.',
    offlineSquad: 'Diese Rotte ist ohne Verbindung nicht bekannt.',
    sentCard: 'Runde {round} der Rotte {squad}: {state}',
    inOffice: 'im Büro',
    queued: 'wartet',
    noShooters: 'Die Rotte hat keine Schützen.',
    unpaired: 'Dieses Gerät ist nicht mehr gekoppelt.',
    storedValue: 'gespeichert: {v}',
  },
  en: {
    pairTitle: 'Pair this device',
    pairHint: 'Type the pairing code from the office and a name for this device.',
    code: 'Pairing code',
    deviceName: 'Device name (e.g. Range 3)',
    pair: 'Pair',
    refused: 'Not accepted. Check the code or ask the office.',
    tooMany: 'Too many tries. Please wait a minute.',
    noConnection: 'No connection to the office.',
    day: 'Day',
    chooseDay: 'Choose the day',
    orType: 'or type squad and round',
    squad: 'Squad',
    round: 'Round',
    open: 'Open',
    range: 'Range',
    back: 'Back',
    hit: 'Hit',
    miss: 'Miss',
    undo: 'Undo',
    send: 'Send round',
    confirmSend: 'Send round {round} of squad {squad} to the office?',
    stored: 'In the office',
    waiting: '{n} scorecard(s) not yet in the office – sent as soon as there is a connection.',
    refusedCard: 'Not stored: {why}',
    conflict: 'Office decides (different value)',
    locked: 'Confirmed by the office – can only be changed there.',
    notComplete: 'Not every target is marked yet.',
    offlineSquad: 'This squad is not known without a connection.',
    sentCard: 'Round {round} of squad {squad}: {state}',
    inOffice: 'in the office',
    queued: 'waiting',
    noShooters: 'The squad has no shooters.',
    unpaired: 'This device is no longer paired.',
    storedValue: 'stored: {v}',
  },
};

let language = 'de';

export function setLanguage(lang) {
  language = texts[lang] ? lang : 'de';
  document.documentElement.lang = language;
}

export function currentLanguage() {
  return language;
}

export function t(key, values = {}) {
  let s = texts[language][key] ?? key;
  for (const [k, v] of Object.entries(values)) s = s.replace(`{${k}}`, String(v));
  return s;
}

(function () {
  'use strict';

  var VerdictTexts = { correct: 'Corretto', near: 'Vicino', far: 'Lontano', missing: 'Mancante' };
  var FlagTexts = {
    outlier: 'Fuori dal coro', scores_high: 'Punteggi alti', scores_low: 'Punteggi bassi',
    incomplete: 'Scheda incompleta'
  };
  var PollMilliseconds = 5000;

  var form = document.getElementById('scheda');
  var nameInput = document.getElementById('nome');
  var inputs = Array.prototype.slice.call(form.querySelectorAll('input[type="number"]'));
  var status = document.getElementById('esito-invio');
  var alertBox = document.getElementById('errore');
  var button = document.getElementById('invia');
  var waiting = document.getElementById('attesa');
  var correction = document.getElementById('correzione');
  var keyInput = form.querySelector('input[name="key"]');
  var storeName = 'nettarin-scheda-' + (document.body.getAttribute('data-code') || '');

  var key = keyInput ? keyInput.value : '';
  var sentName = key ? nameInput.value.trim() : '';
  var busy = false;
  var pollTimer = 0;
  var revealed = false;
  var chartUrl = '';

  // The page checks the card itself and says what to fix in Italian.
  form.noValidate = true;

  // What happens to a card is said under the button, where the student is
  // when sending; a page answered by the server says it on top.
  var messages = document.getElementById('messaggi');
  form.parentNode.insertBefore(messages, form.nextSibling);
  var fieldNote = document.createElement('p');
  fieldNote.className = 'nota-errore';
  fieldNote.id = 'nota-errore';

  function captionOf(input) {
    var label = document.querySelector('label[for="' + input.id + '"]');
    return label ? label.textContent : input.name;
  }

  function remembered() {
    try {
      return JSON.parse(window.localStorage.getItem(storeName) || 'null');
    } catch (e) {
      return null;
    }
  }

  function remember(card) {
    try {
      window.localStorage.setItem(storeName, JSON.stringify({
        key: key, card: card, name: sentName,
        values: inputs.map(function (input) { return input.value.trim(); })
      }));
    } catch (e) {
      // Private windows may refuse storage: the card is sent all the same.
    }
  }

  function fill(box, heading, detail) {
    while (box.firstChild) box.removeChild(box.firstChild);
    if (heading) {
      var strong = document.createElement('strong');
      strong.textContent = heading;
      box.appendChild(strong);
    }
    if (detail) box.appendChild(document.createTextNode(detail));
    box.classList.toggle('pieno', Boolean(heading || detail));
  }

  // A live region says a repeated text again only when it changes: empty it first.
  function announce(box, heading, detail) {
    fill(box, '', '');
    window.setTimeout(function () {
      fill(box, heading, detail);
      if (box.scrollIntoView) box.scrollIntoView({ block: 'nearest', behavior: 'smooth' });
    }, 60);
  }

  function showError(message) {
    if (message) announce(alertBox, '', message);
    else fill(alertBox, '', '');
  }

  function number(value, signed) {
    if (value === null || value === undefined || isNaN(value)) return '–';
    var rounded = Math.sign(value) * Math.round(Math.abs(value) * 10) / 10;
    var text = Number.isInteger(rounded) ? String(Math.abs(rounded)) : Math.abs(rounded).toFixed(1).replace('.', ',');
    if (rounded < 0) return '−' + text;
    return (signed && rounded > 0 ? '+' : '') + text;
  }

  function problem() {
    var found = null;
    nameInput.removeAttribute('aria-invalid');
    if (!nameInput.value.trim()) {
      nameInput.setAttribute('aria-invalid', 'true');
      found = { field: nameInput, message: 'Scrivi il tuo nome e cognome.' };
    }
    inputs.forEach(function (input) {
      var text = input.value.trim();
      var good = !input.validity.badInput && /^[0-9]{1,2}$/.test(text) && Number(text) <= 10;
      if (good) {
        input.removeAttribute('aria-invalid');
        return;
      }
      input.setAttribute('aria-invalid', 'true');
      if (!found) {
        found = { field: input, message: 'Scrivi un numero intero da 0 a 10 in «' + captionOf(input) + '».' };
      }
    });
    return found;
  }

  function sameName(a, b) {
    return a.toLocaleLowerCase('it') === b.toLocaleLowerCase('it');
  }

  function send() {
    var name = nameInput.value.trim();
    // A card is corrected by the one who sent it: another name on the same
    // phone or laptop makes a card of its own instead of replacing theirs.
    var correcting = key && (!sentName || sameName(sentName, name));
    var body = { name: name, values: inputs.map(function (input) { return Number(input.value.trim()); }) };
    if (correcting) body.key = key;
    busy = true;
    button.setAttribute('aria-disabled', 'true');
    showError('');
    fetch('schede', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      cache: 'no-store'
    }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (data) {
        if (response.ok && data.key) {
          key = data.key;
          sentName = name;
          if (keyInput) keyInput.value = key;
          remember(data.card);
          announce(status, 'Scheda inviata', correcting
            ? 'Correzione salvata in ' + data.card + '. Puoi cambiarla ancora e premere di nuovo «Invia».'
            : 'Salvata come ' + data.card + '. Se sbagli, correggi i valori e premi di nuovo «Invia».');
          if (revealed) refreshChart();
          poll();
        } else {
          showError(data.error || 'Il server non ha accettato la scheda (errore ' + response.status + '): riprova.');
        }
      });
    }).catch(function () {
      showError('Il server non risponde: controlla di essere collegato alla rete della sala e premi di nuovo «Invia».');
    }).then(function () {
      busy = false;
      button.removeAttribute('aria-disabled');
    });
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    if (busy) return;
    var found = problem();
    if (fieldNote.parentNode) {
      fieldNote.parentNode.removeChild(fieldNote);
      document.querySelectorAll('[aria-describedby="nota-errore"]').forEach(function (input) {
        input.removeAttribute('aria-describedby');
      });
    }
    if (found) {
      showError(found.message);
      fieldNote.textContent = found.message;
      found.field.parentNode.appendChild(fieldNote);
      found.field.setAttribute('aria-describedby', 'nota-errore');
      found.field.focus();
      return;
    }
    send();
  });

  function refreshChart() {
    var image = document.getElementById('grafico');
    var address = 'grafico.svg?key=' + encodeURIComponent(key);
    if (!chartUrl) {
      chartUrl = address;
      image.src = address;
      return;
    }
    fetch(address, { cache: 'no-store' }).then(function (response) {
      return response.ok ? response.blob() : null;
    }).then(function (blob) {
      if (!blob) return;
      if (chartUrl.indexOf('blob:') === 0) URL.revokeObjectURL(chartUrl);
      chartUrl = URL.createObjectURL(blob);
      image.src = chartUrl;
    }).catch(function () {});
  }

  function verdictKey(verdict) {
    if (VerdictTexts[verdict]) return verdict;
    for (var known in VerdictTexts) {
      if (VerdictTexts[known] === verdict) return known;
    }
    return '';
  }

  function fieldCaption(field) {
    var match = /^[VA]([0-9]+)$/.exec(String(field));
    if (match && inputs[Number(match[1]) - 1]) return captionOf(inputs[Number(match[1]) - 1]);
    return String(field);
  }

  function showCorrection(data) {
    var first = !revealed;
    revealed = true;
    waiting.hidden = true;
    correction.hidden = false;
    document.getElementById('voto').textContent = data.mark === null || data.mark === undefined
      ? '–' : number(data.mark, false) + '/10';
    var classMark = document.getElementById('media-classe');
    classMark.hidden = data.mean_mark === null || data.mean_mark === undefined;
    classMark.textContent = 'Media della classe: ' + number(data.mean_mark, false) + '/10.';
    document.getElementById('scarto-medio').textContent =
      'Scarto medio dal riferimento: ' + number(data.bias, true) + '.';

    var flags = document.getElementById('segnali');
    while (flags.firstChild) flags.removeChild(flags.firstChild);
    (data.flags || []).forEach(function (flag) {
      var item = document.createElement('li');
      item.textContent = FlagTexts[flag] || String(flag);
      flags.appendChild(item);
    });
    flags.hidden = !flags.firstChild;

    var far = (data.far_fields || []).map(fieldCaption);
    document.getElementById('lontani').textContent = far.length
      ? 'Lontano su: ' + far.join(', ') + '.' : 'Nessuna caratteristica lontana dal riferimento.';

    var list = document.getElementById('campi');
    while (list.firstChild) list.removeChild(list.firstChild);
    (data.fields || []).forEach(function (field, index) {
      var item = document.createElement('li');
      var keyName = verdictKey(field.verdict);
      if (keyName) item.className = keyName;
      var caption = document.createElement('span');
      caption.className = 'caratteristica';
      caption.textContent = field.caption || (inputs[index] ? captionOf(inputs[index]) : '');
      var verdict = document.createElement('span');
      verdict.className = 'verdetto';
      verdict.textContent = VerdictTexts[keyName] || String(field.verdict || '');
      var figures = document.createElement('span');
      figures.className = 'cifre';
      figures.textContent = 'tu ' + number(field.value, false) + ' · riferimento ' + number(field.reference, false)
        + ' · scarto ' + number(field.gap, true);
      item.appendChild(caption);
      item.appendChild(verdict);
      item.appendChild(figures);
      list.appendChild(item);
    });

    refreshChart();
    if (first) {
      document.getElementById('titolo-scheda').classList.remove('solo-lettori');
      document.getElementById('vai').hidden = false;
      announce(status, 'Correzione disponibile', 'Voto ' + document.getElementById('voto').textContent
        + '. La trovi in cima alla pagina.');
    }
  }

  function poll() {
    if (!key) return;
    window.clearTimeout(pollTimer);
    fetch('esito?key=' + encodeURIComponent(key), { cache: 'no-store' }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (data) {
        return { status: response.status, data: data };
      });
    }).then(function (answer) {
      var data = answer.data;
      if (answer.status === 403) {
        // This session does not know the key: the next "Invia" makes a new card.
        key = '';
        sentName = '';
        if (keyInput) keyInput.value = '';
        try {
          window.localStorage.removeItem(storeName);
        } catch (e) {
          // Nothing kept, nothing to forget.
        }
        waiting.hidden = true;
        fill(status, '', 'La scheda inviata prima non è in questa raccolta: premi «Invia» per inviarla.');
        return;
      }
      if (answer.status !== 200 && data.error) {
        waiting.hidden = false;
        waiting.textContent = data.error;
      } else if (data.revealed) {
        showCorrection(data);
      } else if (typeof data.cards === 'number') {
        waiting.hidden = false;
        waiting.textContent = 'La correzione arriva qui quando l’insegnante rivela il riferimento. Schede ricevute: '
          + data.cards + '.';
      }
      if (!revealed) pollTimer = window.setTimeout(poll, PollMilliseconds);
    }).catch(function () {
      pollTimer = window.setTimeout(poll, PollMilliseconds);
    });
  }

  // A reload keeps correcting the card this browser sent.
  var saved = remembered();
  if (key) {
    remember(document.body.getAttribute('data-card') || '');
    poll();
  } else if (saved && saved.key) {
    key = saved.key;
    sentName = saved.name || '';
    if (!nameInput.value) nameInput.value = saved.name || '';
    inputs.forEach(function (input, index) {
      if (!input.value && saved.values && saved.values[index] !== undefined) input.value = saved.values[index];
    });
    fill(status, 'Scheda inviata', 'Salvata come ' + saved.card + '. Puoi correggerla e premere di nuovo «Invia».');
    poll();
  }
}());

(function () {
  'use strict';

  var PollMilliseconds = 2500;
  var base = window.location.pathname.replace(/\/+$/, '');
  var count = document.getElementById('conto');
  var names = document.getElementById('nomi');
  var chart = document.getElementById('grafico');
  var reveal = document.getElementById('rivela');
  var close = document.getElementById('chiudi');
  var state = document.getElementById('stato-raccolta');
  var alertBox = document.getElementById('errore');
  var shownNames = '';
  var chartVersion = '';
  var chartUrl = '';
  var busy = false;
  var silent = false; // the last poll got no answer

  function refreshChart() {
    fetch(base + '/grafico.svg', { cache: 'no-store' }).then(function (response) {
      return response.ok ? response.blob() : null;
    }).then(function (blob) {
      if (!blob) return;
      var previous = chartUrl;
      chartUrl = URL.createObjectURL(blob);
      chart.src = chartUrl;
      if (previous) URL.revokeObjectURL(previous);
    }).catch(function () {});
  }

  function show(data) {
    count.textContent = String(data.cards);
    var list = data.names || [];
    var joined = JSON.stringify(list);
    if (joined !== shownNames) {
      shownNames = joined;
      while (names.firstChild) names.removeChild(names.firstChild);
      list.forEach(function (name) {
        var item = document.createElement('li');
        item.textContent = name;
        names.appendChild(item);
      });
    }
    var version = data.cards + '/' + Boolean(data.revealed);
    if (version !== chartVersion) {
      if (chartVersion) refreshChart();
      chartVersion = version;
    }
    reveal.disabled = busy || !data.has_reference || Boolean(data.revealed);
    close.disabled = busy || Boolean(data.closed);
    var sentences = [];
    if (!data.has_reference) sentences.push('Senza riferimento non c’è una correzione da rivelare.');
    if (data.revealed) sentences.push('Riferimento rivelato: ogni studente vede la sua correzione.');
    if (data.closed) sentences.push('Raccolta chiusa: non si accettano altre schede.');
    var text = sentences.join(' ');
    if (state.textContent !== text) state.textContent = text;
  }

  function poll() {
    fetch(base + '/stato', { cache: 'no-store' }).then(function (response) {
      return response.ok ? response.json() : null;
    }).then(function (data) {
      if (!data) return;
      if (silent) alertBox.textContent = '';
      silent = false;
      show(data);
    }).catch(function () {
      silent = true;
      alertBox.textContent = 'Il programma non risponde: la raccolta è ancora aperta?';
    }).then(function () {
      window.setTimeout(poll, PollMilliseconds);
    });
  }

  function post(action) {
    busy = true;
    reveal.disabled = true;
    close.disabled = true;
    alertBox.textContent = '';
    fetch(base + '/' + action, { method: 'POST', cache: 'no-store' }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (data) {
        busy = false;
        if (response.ok && typeof data.cards === 'number') show(data);
        else alertBox.textContent = data.error || 'Il server non ha eseguito il comando (errore ' + response.status + ').';
      });
    }).catch(function () {
      busy = false;
      alertBox.textContent = 'Il server non risponde: il programma è ancora aperto?';
    });
  }

  reveal.addEventListener('click', function () { post('rivela'); });
  close.addEventListener('click', function () {
    if (window.confirm('Chiudere la raccolta? Gli studenti non potranno più inviare né correggere le schede.')) {
      post('chiudi');
    }
  });

  poll();
}());

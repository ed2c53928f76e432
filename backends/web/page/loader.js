// A page that cannot load the game says so instead of staying blank.
window.addEventListener('error', function (e) {
  if (window.QW) return;
  var m = document.getElementById('message');
  m.hidden = false;
  m.textContent = 'The game could not load: ' + (e.message || (e.target && e.target.src) || 'a file is missing');
}, true);

// The site for offline play: a service worker (sw.js) keeps it, once a first frame has
// been painted, so that it never competes with the first visit's own downloads.
let registered = false;

export function keepForOffline() {
  if (registered || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
  registered = true;
  navigator.serviceWorker.register('sw.js').catch(() => {});  // the game plays on without
}

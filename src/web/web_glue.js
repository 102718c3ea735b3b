// The page's side of the web backend (linked in with --pre-js): the key bytes the page
// hands over queue here until the game takes them, and the game's wait for them is a
// promise. The page sets Module.termWrite(bytes) and may set Module.onKeyWait().
Module.input = [];            // Uint8Array chunks, oldest first
Module.wakeInput = null;      // ends the pending wait, if any
Module.keyWaiting = false;    // the game is waiting for the player's next key

// Bytes typed: a Uint8Array, or a string whose char codes are the bytes.
Module.pushInput = function (data) {
  var bytes = data;
  if (typeof data === 'string') {
    bytes = new Uint8Array(data.length);
    for (var i = 0; i < data.length; i++) bytes[i] = data.charCodeAt(i) & 0xff;
  }
  if (bytes.length === 0) return;
  Module.input.push(bytes);
  if (Module.wakeInput) Module.wakeInput();
};

Module.waitInput = function (timeoutMs, forKey) {
  if (Module.input.length) return Promise.resolve();
  return new Promise(function (resolve) {
    var timer = null;
    Module.wakeInput = function () {
      if (timer !== null) clearTimeout(timer);
      Module.wakeInput = null;
      Module.keyWaiting = false;
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(Module.wakeInput, timeoutMs);
    if (forKey) {
      Module.keyWaiting = true;
      if (Module.onKeyWait) Module.onKeyWait();
    }
  });
};

// Copies up to cap queued bytes to the heap at ptr; the rest stays queued.
Module.takeInput = function (ptr, cap) {
  var n = 0;
  while (Module.input.length && n < cap) {
    var chunk = Module.input[0];
    var k = Math.min(chunk.length, cap - n);
    HEAPU8.set(chunk.subarray(0, k), ptr + n);
    n += k;
    if (k === chunk.length) Module.input.shift();
    else Module.input[0] = chunk.subarray(k);
  }
  return n;
};

Module.discardInput = function () {
  Module.input = [];
};

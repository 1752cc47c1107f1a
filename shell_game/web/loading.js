// SPDX-License-Identifier: MIT
// The page while its program loads, before any module of it runs: where the program's script cannot
// load (a file missing on the host, a page opened from disk, a script that the browser refuses), its
// module script gets an error, and the page says at once that the game did not start, where it said
// that the game was loading. A slow network only makes the player wait.
addEventListener('error', event => {
    if (!(event.target instanceof HTMLScriptElement) || event.target.type !== 'module')
        return;
    document.getElementById('loading')?.remove();
    document.getElementById('not-started')?.classList.add('failed');
}, true);

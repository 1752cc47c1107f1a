// SPDX-License-Identifier: MIT
// The page kept for play with no network.

// Keeps the page's files for play with no network, where the browser allows a service worker (over HTTPS
// or from this machine). A new build takes over only whole, and a page of an older build says so and
// loads the page again before its next run: newer_build() tells whether it must.
export function keep_for_offline(notice)
{
    let replaced = false;
    if (!('serviceWorker' in navigator))
        return () => replaced;
    const controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!controlled)
            return;
        replaced = true;
        notice.textContent = 'Готова новая версия игры: её откроют «Играть снова» или перезагрузка страницы.';
    });
    // Once the page has loaded, so that the worker's fetches of every file wait for the page's own.
    addEventListener('load', () => {
        navigator.serviceWorker.register(new URL('service_worker.js', import.meta.url)).catch(error => {
            notice.textContent = `Без сети игра не откроется: ${error}`;
        });
    }, {once: true});
    return () => replaced;
}

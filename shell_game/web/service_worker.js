// SPDX-License-Identifier: MIT
// Keeps the page's files for a reload with no network, all of one build together in a cache of that
// build's own, so that a page never runs one build's script with another's program. The build writes in
// the SHA-256 of each file and the build's version, made from them.
'use strict';

const version = '@PAGE_VERSION@';
const files = JSON.parse('@PAGE_FILES@');
const cache_prefix = 'shell_game-';
const cache_name = cache_prefix + version;
const folder = new URL('./', self.location.href).href;

function hex(buffer)
{
    return Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0')).join('');
}

// A file as this build made it, from the host past any HTTP cache. Another build's file fails the
// install, so that a host caught halfway through copying a new build leaves the older one whole.
async function fetch_file(name)
{
    const response = await fetch(new URL(name, folder), {cache: 'no-store'});
    if (!response.ok)
        throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (digest !== files[name])
        throw new Error(`${name} is not the file of build ${version}`);
    return response;
}

self.addEventListener('install', event => {
    event.waitUntil((async () => {
        const names = Object.keys(files);
        const responses = await Promise.all(names.map(fetch_file));
        const cache = await caches.open(cache_name);
        await Promise.all(names.map((name, k) => cache.put(new URL(name, folder), responses[k])));
        // Pages that run an older build are told, and load the page again before their next run.
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', event => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(cache_prefix) && name !== cache_name)
                await caches.delete(name);
        }
    })());
});

// The page's own files come from this build's cache; anything else goes to the host as it would.
self.addEventListener('fetch', event => {
    const url = event.request.url;
    if (event.request.method !== 'GET' || !url.startsWith(folder))
        return;
    const name = url === folder ? 'index.html' : url.slice(folder.length);
    if (!Object.hasOwn(files, name))
        return;
    event.respondWith((async () => {
        const cache = await caches.open(cache_name);
        return await cache.match(new URL(name, folder)) ?? fetch(event.request);
    })());
});

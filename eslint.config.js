// SPDX-License-Identifier: MIT
// ESLint's recommended rules on the web page's own code: the page's modules, which import the one that
// emscripten makes, its service worker, the Node script that drives Firefox for its test,
// and this file.
import js from '@eslint/js';
import globals from 'globals';

export default [
    {ignores: ['build/']},
    js.configs.recommended,
    {
        files: ['shell_game/web/*.js'],
        ignores: ['shell_game/web/service_worker.js'],
        languageOptions: {sourceType: 'module', globals: globals.browser},
    },
    {
        files: ['shell_game/web/service_worker.js'],
        languageOptions: {sourceType: 'script', globals: globals.serviceworker},
    },
    {
        files: ['eslint.config.js', 'tests/web/*.mjs'],
        languageOptions: {sourceType: 'module', globals: globals.node},
    },
];

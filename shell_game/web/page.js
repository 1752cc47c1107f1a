// SPDX-License-Identifier: MIT
// The page that plays the program as a console would: it joins the runs, the screen, the input and the
// offline copy, and says how each run ended.
import {take_input} from './input.js';
import {keep_for_offline} from './offline.js';
import {start_run} from './run.js';
import {Screen} from './screen.js';

// What a screen reader is told as a run ends: what the program wrote since it last waited, the report on
// standard error, and how the run ended.
function spoken_ending(since_wait, report, ending)
{
    return [since_wait.trimEnd(), report, ending].filter(part => part !== '').join('\n');
}

// How long a run's end leaves the focus where it is. A screen reader speaks the live region's news a
// moment after it changes (Orca, a tenth of a second after it takes the change), and a focus that moves,
// or a focused control disabled, in that moment first: so the news waits for nothing, and the focus
// goes to «Играть снова» once it has been taken.
const focus_kept_ms = 3000;

function open_page()
{
    document.getElementById('not-started').remove();
    const newer_build = keep_for_offline(document.getElementById('offline'));
    const page = document.querySelector('main');
    const input = document.getElementById('input');
    const end_button = document.getElementById('end-input');
    const interrupt_button = document.getElementById('interrupt');
    const again_button = document.getElementById('again');
    const status_line = document.getElementById('status');
    const announcer = document.getElementById('announcer');
    const screen = new Screen(document.getElementById('output'));
    const controls = [input, end_button, interrupt_button];
    let run = null;
    let focus_move = null;

    // At a run's end, the control that has the focus stays enabled until the focus moves.
    function set_state(state)
    {
        page.dataset.state = state;
        const running = state !== 'ended';
        for (const control of controls) {
            if (running || control !== document.activeElement)
                control.disabled = !running;
        }
        again_button.hidden = running;
    }

    function ended_text(status, error)
    {
        if (status === null)
            return `Игра остановлена ошибкой страницы: ${error}`;
        if (status === 130)
            return 'Игра прервана (Ctrl+C), код завершения 130.';
        return `Игра окончена, код завершения ${status}.`;
    }

    function start()
    {
        if (newer_build()) {
            location.reload();
            return;
        }
        clearTimeout(focus_move);
        screen.clear();
        status_line.textContent = '';
        announcer.textContent = '';
        set_state('running');
        input.value = '';
        input.focus();
        let report = '';
        run = start_run({
            output: bytes => screen.output(bytes),
            report(bytes)
            {
                report = new TextDecoder().decode(bytes);
                screen.add_styled(report + '\n', 'report');
            },
            waiting()
            {
                announcer.textContent = screen.take_since_wait();
                set_state('waiting');
            },
            ended(status, error)
            {
                const ending = ended_text(status, error);
                announcer.textContent = spoken_ending(screen.take_since_wait(), report, ending);
                status_line.textContent = ending;
                set_state('ended');
                // The status line and the button take room from the output: its last line stays in sight.
                screen.scroll_to_end();
                focus_move = setTimeout(() => {
                    for (const control of controls)
                        control.disabled = true;
                    again_button.focus();
                }, focus_kept_ms);
            },
        });
    }

    take_input({
        screen,
        run: () => run,
        ended: () => page.dataset.state === 'ended',
        running: () => set_state('running'),
    });
    again_button.addEventListener('click', start);
    start();
}

open_page();

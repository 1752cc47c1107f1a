// SPDX-License-Identifier: MIT
// The program's standard streams on a web page, and the page that plays it as a console would. The build
// appends this to the module that emscripten makes, after its createShellGame.

// The program is compiled once; every run is a fresh instance of it, with memory and a seed of its own.
// A failed fetch is tried again by the next run.
let compiled_program = null;
function compile_program()
{
    compiled_program ??= fetch(new URL('shell_game.wasm', import.meta.url))
                             .then(response => {
                                 if (!response.ok)
                                     throw new Error(`shell_game.wasm: ${response.status} ${response.statusText}`);
                                 return response.arrayBuffer();
                             })
                             .then(bytes => WebAssembly.compile(bytes))
                             .catch(error => {
                                 compiled_program = null;
                                 throw error;
                             });
    return compiled_program;
}

// How long the program runs at most before the page takes its turn to show what came and answer keys.
const slice_milliseconds = 10;

// A task after those that wait, without the clamp that nested timeouts get.
const later = (() => {
    const tasks = [];
    const channel = new MessageChannel();
    channel.port1.onmessage = () => tasks.shift()();
    return task => {
        tasks.push(task);
        channel.port2.postMessage(null);
    };
})();

// The end of the input in the queue of what was typed: a read gets nothing, as after a terminal's Ctrl+D.
const end_of_input = null;

// Starts one run of the program. streams is told what the run does:
//   output(bytes), report(bytes): what it writes to standard output, and its failure report, the bytes
//   valid only until the call returns;
//   waiting(): everything that it wrote is out, and it waits for input;
//   ended(status, error): its exit status, 130 when it was interrupted as Ctrl+C does, or null and the
//   error when the page could not load or run it.
// Gives the run's controls: type(bytes) and end_input() add to its input, interrupt() ends it at once.
export function start_run(streams)
{
    const typed = [];
    let reader = null;  // the program's read while it waits: {size, deliver}
    let over = false;
    let slice_start = 0;

    function resume(wake_up)
    {
        slice_start = performance.now();
        wake_up();
    }

    // Up to size bytes of what was typed, stopping at an end of the input, which stays: the program
    // reads no more once it has seen it.
    function take(size)
    {
        const parts = [];
        let length = 0;
        while (typed.length > 0 && typed[0] !== end_of_input && length < size) {
            const part = typed[0].subarray(0, size - length);
            if (part.length === typed[0].length)
                typed.shift();
            else
                typed[0] = typed[0].subarray(part.length);
            parts.push(part);
            length += part.length;
        }
        const bytes = new Uint8Array(length);
        let offset = 0;
        for (const part of parts) {
            bytes.set(part, offset);
            offset += part.length;
        }
        return bytes;
    }

    function hand_over()
    {
        if (reader === null || typed.length === 0)
            return;
        const {size, deliver} = reader;
        reader = null;
        const bytes = take(size);
        later(() => over || resume(() => deliver(bytes)));
    }

    const page = {
        read(size, deliver)
        {
            if (typed.length > 0) {
                deliver(take(size));
                return;
            }
            reader = {size, deliver};
            streams.waiting();
        },
        write(bytes, wake_up)
        {
            streams.output(bytes);
            if (performance.now() - slice_start < slice_milliseconds)
                wake_up();
            else
                later(() => over || resume(wake_up));
        },
        report(bytes) { streams.report(bytes); },
    };

    function end(status, error)
    {
        if (over)
            return;
        over = true;
        reader = null;
        streams.ended(status, error);
    }

    createShellGame({
        page,
        noInitialRun: true,
        instantiateWasm(imports, receive)
        {
            compile_program()
                .then(program => WebAssembly.instantiate(program, imports)
                                     .then(instance => receive(instance, program)))
                .catch(error => end(null, error));
            return {};
        },
    })
        .then(program => {
            slice_start = performance.now();
            return program.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true});
        })
        .then(status => end(status, null), error => end(null, error));

    return {
        type(bytes)
        {
            typed.push(bytes);
            hand_over();
        },
        end_input()
        {
            typed.push(end_of_input);
            hand_over();
        },
        interrupt() { end(130, null); },
    };
}

// The output block keeps at most this many lines, the oldest dropped first, so that a huge game takes no
// more memory than this.
const line_limit = 5000;
// The output is laid out in blocks of at most this many whole lines: an addition lays out only the last
// block, and trimming only the first, however many lines the page holds.
const block_lines = 100;
// What the program writes between two turns of the page is kept up to this many bytes, the last ones, in
// a ring that is allocated once: a flood of output comes in order lines of 18 bytes, so the line limit
// would drop the rest anyway.
const pending_limit = 1 << 20;
// What is told to a screen reader when the program waits: the lines that it wrote since, at most these.
const announced_lines = 20;

function count_lines(text)
{
    let count = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
        ++count;
    return count;
}

// The text after its first count lines.
function after_lines(text, count)
{
    let at = -1;
    for (let k = 0; k < count; ++k)
        at = text.indexOf('\n', at + 1);
    return text.slice(at + 1);
}

// The text's last count lines, and what follows the last line end.
function last_lines(text, count)
{
    let at = text.length;
    for (let k = 0; k <= count; ++k) {
        if (at === 0)
            return text;
        at = text.lastIndexOf('\n', at - 1);
        if (at < 0)
            return text;
    }
    return text.slice(at + 1);
}

// Where the text's first count lines end, and how many it has up to there: all of it when it has fewer.
function end_of_lines(text, count)
{
    let at = -1;
    for (let k = 0; k < count; ++k) {
        const next = text.indexOf('\n', at + 1);
        if (next < 0)
            return [text.length, k];
        at = next;
    }
    return [at + 1, count];
}

// The output block: the program's output as it comes, in pieces between the program's turns, and the
// lines typed and the reports in their own styles, as a console shows them.
class Screen {
    constructor(element)
    {
        this.element = element;
        this.blocks = [];  // {element, lines}, oldest first; all but the last end with a line end
        this.lines = 0;
        this.pending = new Uint8Array(pending_limit);
        this.pending_end = 0;
        this.pending_length = 0;
        this.pending_cut = false;  // the oldest pending bytes were dropped, so the first line is partial
        this.decoder = new TextDecoder();
        this.since_wait = '';
        this.drawing = false;
        this.clear();
    }

    clear()
    {
        this.element.replaceChildren();
        this.blocks = [];
        this.lines = 0;
        this.open_block();
        this.pending_length = 0;
        this.pending_cut = false;
        this.decoder = new TextDecoder();
        this.since_wait = '';
    }

    open_block()
    {
        const element = document.createElement('span');
        element.className = 'block';
        this.element.append(element);
        this.blocks.push({element, lines: 0});
    }

    // Bytes of the program's output, shown at the page's next frame.
    output(bytes)
    {
        if (bytes.length > pending_limit) {
            bytes = bytes.subarray(bytes.length - pending_limit);
            this.pending_cut = true;
        }
        const first = Math.min(bytes.length, pending_limit - this.pending_end);
        this.pending.set(bytes.subarray(0, first), this.pending_end);
        this.pending.set(bytes.subarray(first), 0);
        this.pending_end = (this.pending_end + bytes.length) % pending_limit;
        this.pending_cut ||= this.pending_length + bytes.length > pending_limit;
        this.pending_length = Math.min(this.pending_length + bytes.length, pending_limit);
        if (!this.drawing) {
            this.drawing = true;
            requestAnimationFrame(() => this.draw());
        }
    }

    // Drops the pending bytes before the last lines that the page would keep of them, so that a flood is
    // decoded and added only as far as the page shows it. One more line is left, which the page drops
    // with all that it held, as it would have.
    drop_unseen()
    {
        let found = 0;
        for (let back = 1; back <= this.pending_length; ++back) {
            if (this.pending[(this.pending_end - back + pending_limit) % pending_limit] !== 0x0a)
                continue;
            if (++found === line_limit + 2) {
                this.pending_length = back - 1;
                // Cut after a line end, which is no part of any character: what the decoder holds is
                // not wanted.
                this.pending_cut = false;
                this.decoder = new TextDecoder();
                return;
            }
        }
    }

    // Shows the pending output now.
    draw()
    {
        this.drawing = false;
        if (this.pending_length === 0)
            return;
        this.drop_unseen();
        const start = (this.pending_end - this.pending_length + pending_limit) % pending_limit;
        const wrapped = start + this.pending_length - pending_limit;
        if (this.pending_cut)
            this.decoder = new TextDecoder();
        let text = '';
        if (wrapped > 0) {
            text = this.decoder.decode(this.pending.subarray(start), {stream: true}) +
                   this.decoder.decode(this.pending.subarray(0, wrapped), {stream: true});
        } else {
            text = this.decoder.decode(this.pending.subarray(start, start + this.pending_length), {stream: true});
        }
        if (this.pending_cut)
            text = text.slice(text.indexOf('\n') + 1);
        this.pending_length = 0;
        this.pending_cut = false;
        // Only its last lines are told, so only they are kept: the wait then has little to look through.
        this.since_wait = last_lines(this.since_wait + text, announced_lines);
        if (this.since_wait.length > pending_limit)
            this.since_wait = this.since_wait.slice(-pending_limit);
        this.add(text, null);
    }

    // A line typed or a report, in its own style.
    add_styled(text, style)
    {
        this.draw();
        this.add(text, style);
    }

    add(text, style)
    {
        const lines = count_lines(text);
        // Past the limit by itself, the text starts the page: its first kept line starts within it.
        if (lines > line_limit) {
            this.element.replaceChildren();
            this.blocks = [];
            this.lines = 0;
            this.open_block();
            text = after_lines(text, lines - line_limit);
        }
        while (text !== '') {
            const last = this.blocks[this.blocks.length - 1];
            const [end, piece_lines] = end_of_lines(text, block_lines - last.lines);
            const piece = text.slice(0, end);
            text = text.slice(end);
            if (style === null) {
                last.element.append(piece);
            } else {
                const span = document.createElement('span');
                span.className = style;
                span.textContent = piece;
                last.element.append(span);
            }
            last.lines += piece_lines;
            this.lines += piece_lines;
            if (last.lines === block_lines)
                this.open_block();
        }
        while (this.lines > line_limit) {
            const oldest = this.blocks[0];
            const excess = this.lines - line_limit;
            if (oldest.lines <= excess) {
                oldest.element.remove();
                this.blocks.shift();
                this.lines -= oldest.lines;
            } else {
                this.drop_lines(oldest, excess);
            }
        }
        this.scroll_to_end();
    }

    scroll_to_end() { this.element.scrollTop = this.element.scrollHeight; }

    // The block's first count lines, of fewer than it has.
    drop_lines(block, count)
    {
        let left = count;
        while (left > 0) {
            const node = block.element.firstChild;
            const text = node.textContent;
            const lines = count_lines(text);
            // What follows a node's last line end begins the next node's first line.
            if (lines < left || (lines === left && text.endsWith('\n'))) {
                node.remove();
                left -= lines;
            } else {
                node.textContent = after_lines(text, left);
                left = 0;
            }
        }
        block.lines -= count;
        this.lines -= count;
    }

    // What the program wrote since it last waited, its last lines.
    take_since_wait()
    {
        this.draw();
        const text = this.since_wait;
        this.since_wait = '';
        return text;
    }
}

// What a screen reader is told as a run ends: what the program wrote since it last waited, the report on
// standard error, and how the run ended.
function spoken_ending(since_wait, report, ending)
{
    return [since_wait.trimEnd(), report, ending].filter(part => part !== '').join('\n');
}

// Keeps the page's files for play with no network, where the browser allows a service worker (over HTTPS
// or from this machine). A new build takes over only whole, and a page of an older build says so and
// loads the page again before its next run: newer_build() tells whether it must.
function keep_for_offline(notice)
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
    const encoder = new TextEncoder();
    let run = null;

    function set_state(state)
    {
        page.dataset.state = state;
        const running = state !== 'ended';
        input.disabled = !running;
        end_button.disabled = !running;
        interrupt_button.disabled = !running;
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
                again_button.focus();
            },
        });
    }

    // Sends what is typed in the input line, shown in the output as a console's echo shows it.
    function send(text)
    {
        input.value = '';
        screen.add_styled(text, 'typed');
        set_state('running');
        run.type(encoder.encode(text));
    }

    // Ctrl+D: the line typed so far goes to the program without a line end; on an empty line, the input
    // ends.
    function end_input()
    {
        if (input.value !== '') {
            send(input.value);
        } else {
            set_state('running');
            run.end_input();
        }
        input.focus();
    }

    function interrupt()
    {
        screen.add_styled('^C\n', 'typed');
        run.interrupt();
    }

    // Pasted or dropped text with line ends: each line goes to the program as if typed and ended by
    // Enter, and what follows the last line end stays in the input to be typed on.
    function insert_lines(event, text)
    {
        if (page.dataset.state === 'ended' || !/[\r\n]/.test(text))
            return;
        event.preventDefault();
        const before = input.value.slice(0, input.selectionStart);
        const after = input.value.slice(input.selectionEnd);
        const lines = (before + text).split(/\r\n|\r|\n/);
        const rest = lines.pop();
        for (const line of lines)
            send(line + '\n');
        input.value = rest + after;
        input.setSelectionRange(rest.length, rest.length);
    }

    document.getElementById('input-line').addEventListener('submit', event => {
        event.preventDefault();
        send(input.value + '\n');
    });
    input.addEventListener('paste', event => insert_lines(event, event.clipboardData.getData('text/plain')));
    input.addEventListener('drop', event => {
        insert_lines(event, event.dataTransfer.getData('text/plain'));
        input.focus();
    });
    end_button.addEventListener('click', end_input);
    interrupt_button.addEventListener('click', interrupt);
    again_button.addEventListener('click', start);
    document.addEventListener('keydown', event => {
        if (!event.ctrlKey || event.altKey || event.metaKey || page.dataset.state === 'ended')
            return;
        // By the key's place, so that a Russian layout's Ctrl+В and Ctrl+С count too. Ctrl+C with text
        // selected copies it, as in a terminal window.
        if (event.code === 'KeyD') {
            event.preventDefault();
            end_input();
        } else if (event.code === 'KeyC' && document.getSelection().isCollapsed &&
                   input.selectionStart === input.selectionEnd) {
            event.preventDefault();
            interrupt();
        }
    });
    start();
}

// The page of the game; a page that only imports start_run has no output block.
if (document.getElementById('output'))
    open_page();

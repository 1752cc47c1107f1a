// SPDX-License-Identifier: MIT
// Runs the program: each run a fresh instance of the module that emscripten makes, its standard streams
// the page's.
import createShellGame from './shell_game.js';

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

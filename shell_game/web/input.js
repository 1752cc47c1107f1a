// SPDX-License-Identifier: MIT
// The page's input: the input line and the keys of a console. Enter sends the line, Ctrl+D ends the
// input, Ctrl+C interrupts the run, and pasted or dropped lines go to the program as if typed.

// Takes the input for the page's runs. page tells the input about them:
//   screen: the output block, where what is typed shows as a console's echo shows it;
//   run(): the run now, to type into;
//   ended(): whether that run is over, when keys go to no run;
//   running(): what was typed has gone to the run, which is running again.
export function take_input(page)
{
    const {screen} = page;
    const input = document.getElementById('input');
    const encoder = new TextEncoder();

    // Sends what is typed in the input line, shown in the output as a console's echo shows it.
    function send(text)
    {
        input.value = '';
        screen.add_styled(text, 'typed');
        page.running();
        page.run().type(encoder.encode(text));
    }

    // Ctrl+D: the line typed so far goes to the program without a line end; on an empty line, the input
    // ends.
    function end_input()
    {
        if (input.value !== '') {
            send(input.value);
        } else {
            page.running();
            page.run().end_input();
        }
        input.focus();
    }

    function interrupt()
    {
        screen.add_styled('^C\n', 'typed');
        page.run().interrupt();
    }

    // Pasted or dropped text with line ends: each line goes to the program as if typed and ended by
    // Enter, and what follows the last line end stays in the input to be typed on.
    function insert_lines(event, text)
    {
        if (page.ended() || !/[\r\n]/.test(text))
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

    // A run that has ended takes nothing more from a control that keeps the focus for a moment after.
    document.getElementById('input-line').addEventListener('submit', event => {
        event.preventDefault();
        if (!page.ended())
            send(input.value + '\n');
    });
    input.addEventListener('paste', event => insert_lines(event, event.clipboardData.getData('text/plain')));
    input.addEventListener('drop', event => {
        insert_lines(event, event.dataTransfer.getData('text/plain'));
        input.focus();
    });
    document.getElementById('end-input').addEventListener('click', () => page.ended() || end_input());
    document.getElementById('interrupt').addEventListener('click', () => page.ended() || interrupt());
    document.addEventListener('keydown', event => {
        if (!event.ctrlKey || event.altKey || event.metaKey || page.ended())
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
}

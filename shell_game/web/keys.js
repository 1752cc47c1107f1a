// SPDX-License-Identifier: MIT
// The keys of a touch screen, under the input line: the digits, a key that erases the last character and
// Enter, each doing what the same key typed into the input line does, so that a game is played without
// the phone's keyboard. The stylesheet shows them only where the pointer is a finger.

// The length of the character that ends text: two code units for a pair of surrogates.
function last_character_length(text)
{
    return text.length >= 2 && /[\uDC00-\uDFFF]/.test(text.at(-1)) && /[\uD800-\uDBFF]/.test(text.at(-2)) ? 2 : 1;
}

// Takes the keys. A tap on one of them, or on the buttons to end the input or interrupt, moves no focus:
// the input line keeps it, with the phone's keyboard open, or stays without it, with the keyboard closed.
// The focus moves at the press of a mouse button, which a tap is given too, unless its pointer's press is
// cancelled; the buttons take the focus from a mouse, as before.
export function take_touch_keys()
{
    const input = document.getElementById('input');
    const form = document.getElementById('input-line');

    // Typed at the caret, over what is selected, as a key typed would be.
    function type(text)
    {
        input.setRangeText(text, input.selectionStart, input.selectionEnd, 'end');
    }

    function erase()
    {
        const {selectionStart: start, selectionEnd: end} = input;
        if (start !== end)
            input.setRangeText('', start, end, 'end');
        else if (start > 0)
            input.setRangeText('', start - last_character_length(input.value.slice(0, start)), start, 'end');
    }

    for (const key of document.querySelectorAll('#keys button')) {
        key.addEventListener('mousedown', event => event.preventDefault());
        key.addEventListener('click', () => {
            if (key.id === 'key-enter')
                form.requestSubmit();
            else if (key.id === 'key-erase')
                erase();
            else
                type(key.textContent);
        });
    }
    for (const button of document.querySelectorAll('#end-input, #interrupt')) {
        button.addEventListener('pointerdown', event => {
            if (event.pointerType === 'touch')
                event.preventDefault();
        });
    }
}

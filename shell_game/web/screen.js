// SPDX-License-Identifier: MIT
// The output block of the page: the program's output as a console shows it, kept to its last lines.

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

// The last count lines of what was kept followed by the text, and what follows the last line end: joined
// only when the text has too few lines of its own (its last lines are then the whole of it), as a flood's
// text at each frame has more than enough, and joining it to what was kept would copy both.
function last_lines_after(kept, text, count)
{
    const last = last_lines(text, count);
    return last.length < text.length ? last : last_lines(kept + text, count);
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
// lines typed and the reports in their own styles, as a console shows them. An output at its end stays
// there whatever changes its size or its lines' (the keyboard, a turn of the phone, a block laid out for
// the first time, which was given the size of 100 rows until then); one that the player scrolled up
// stays where it was left.
export class Screen {
    constructor(element)
    {
        this.element = element;
        this.at_end = true;
        // The scroll position that the page last set: a scroll to it, or past it, is no player's.
        this.end_top = 0;
        this.resized = new ResizeObserver(entries => {
            if (entries.some(entry => entry.target === element))
                this.fit_text();
            if (this.at_end)
                this.scroll_to_end();
        });
        element.addEventListener('scroll', () => {
            const top = element.scrollTop;
            this.at_end = top >= this.end_top - 1 || element.scrollHeight - element.clientHeight - top <= 1;
        }, {passive: true});
        this.blocks = [];  // {element, lines}, oldest first; all but the last end with a line end
        this.lines = 0;
        this.pending = new Uint8Array(pending_limit);
        this.pending_end = 0;
        this.pending_length = 0;
        this.pending_cut = false;  // the oldest pending bytes were dropped, so the first line is partial
        this.decoder = new TextDecoder();
        this.since_wait = '';
        this.flood = null;  // the lines that the page keeps of a flood, of which it shows only the last
        this.drawing = false;
        this.clear();
    }

    clear()
    {
        this.flood = null;
        this.empty();
        this.pending_length = 0;
        this.pending_cut = false;
        this.decoder = new TextDecoder();
        this.since_wait = '';
    }

    // The width that the stylesheet fits the text to: the output's inside, less its scrollbar, which
    // Firefox's container query units would count in.
    fit_text()
    {
        const style = getComputedStyle(this.element);
        const width = this.element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        this.element.style.setProperty('--text-width', `${width}px`);
    }

    // No line on the page, and one empty block.
    empty()
    {
        this.element.replaceChildren();
        this.resized.disconnect();
        this.resized.observe(this.element);
        this.blocks = [];
        this.lines = 0;
        this.open_block();
    }

    open_block()
    {
        const element = document.createElement('span');
        element.className = 'block';
        this.element.append(element);
        this.resized.observe(element);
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
        this.since_wait = last_lines_after(this.since_wait, text, announced_lines);
        if (this.since_wait.length > pending_limit)
            this.since_wait = this.since_wait.slice(-pending_limit);
        this.show(text);
    }

    // The program's text. A flood, more lines at a frame than the page keeps, shows only its last block's
    // worth until it is over, when the program waits, a line is typed or the run ends: then the page lays
    // out the lines that it keeps once, not at every frame, which would leave the engine a page of nodes
    // to collect for each.
    show(text)
    {
        if (this.flood === null && count_lines(text) <= line_limit) {
            this.add(text, null);
            return;
        }
        this.flood = last_lines_after(this.flood ?? '', text, line_limit);
        this.empty();
        this.add(last_lines(this.flood, block_lines - 1), null);
    }

    // The whole of a flood that is over, laid out.
    settle()
    {
        this.draw();
        if (this.flood === null)
            return;
        const text = this.flood;
        this.flood = null;
        this.empty();
        this.add(text, null);
    }

    // A line typed or a report, in its own style.
    add_styled(text, style)
    {
        this.settle();
        this.add(text, style);
    }

    add(text, style)
    {
        const lines = count_lines(text);
        // Past the limit by itself, the text starts the page: its first kept line starts within it.
        if (lines > line_limit) {
            this.empty();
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
                this.resized.unobserve(oldest.element);
                this.blocks.shift();
                this.lines -= oldest.lines;
            } else {
                this.drop_lines(oldest, excess);
            }
        }
        this.scroll_to_end();
    }

    scroll_to_end()
    {
        this.element.scrollTop = this.element.scrollHeight;
        this.end_top = this.element.scrollTop;
        this.at_end = true;
    }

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
        this.settle();
        const text = this.since_wait;
        this.since_wait = '';
        return text;
    }
}

"""quill's pictures: letters only. Plain ASCII strokes and the words
themselves, two or three quiet colours, no blocks and no shading."""

from ansi_art import WIDTH, Picture
from block_font import word_pixels, word_width

PROSE = (
    "every letter on this screen is a cell and every cell is a choice. the old "
    "printers set their words one piece of lead at a time, backwards, and read "
    "them upside down in the composing stick before a single sheet was pulled. "
    "we have it easy: eighty columns, twenty-five rows, a blinking cursor that "
    "never runs out of ink. so why does a good line still take all night? "
    "because the eye reads the shape before it reads the word, and the shape is "
    "made of the gaps as much as the marks. leave room. let a paragraph breathe. "
    "a screen full of text is a wall; a screen with air in it is a page. "
)


def prose_cells(rows):
    """The prose run into rows of 80 columns, hyphenless, broken anywhere:
    a texture, not a text to be read line by line."""
    text = PROSE * (rows * WIDTH // len(PROSE) + 1)
    return [text[r * WIDTH:(r + 1) * WIDTH] for r in range(rows)]


def picture_read_slow():
    """Two big words cut out of a page of small ones."""
    rows = 37
    pic = Picture(rows)
    page = prose_cells(26)
    words = [("read", 3), ("slow", 15)]
    ink = set()
    for word, top in words:
        left = (WIDTH - 2 * word_width(word)) // 2
        for (x, y) in word_pixels(word):
            ink |= {(left + 2 * x, top + y), (left + 2 * x + 1, top + y)}
    for y, line in enumerate(page):
        for x, ch in enumerate(line):
            if (x, y) in ink:
                # the letters: the same text, lit and set on blue
                pic.text(x, y, ch, 0, 7)
            else:
                fade = 8 if 1 <= y <= 24 else 0
                if fade:
                    pic.text(x, y, ch, fade, 0)
    # a gap falls to the lower right of every letter, as a shadow of paper
    for (x, y) in ink:
        for sx, sy in ((x + 1, y + 1), (x + 2, y + 1)):
            if (sx, sy) not in ink and sy < 26:
                pic.text(sx, sy, " ", 7, 0)
    pic.centre(27, "r e a d   s l o w", 15)
    pic.centre(29, "a page of eighty columns set in itself: the big words are made", 7)
    pic.centre(30, "of the small ones, lit. nothing here but the letters a to z,", 7)
    pic.centre(31, "a full stop, a comma, a question mark and the space between.", 7)
    pic.text(4, 34, "-- type piece, lucidawn #1", 8)
    pic.text(58, 34, "quill / " + "ascii", 8)
    pic.text(58, 35, "      for the people", 8)
    return pic


def dot_word(pic, word, x0, y0, bright, dim):
    """Big letters in full stops and colons: two pixel rows a text row."""
    ink = word_pixels(word)
    for x in range(word_width(word)):
        for row in range(5):
            top, bottom = (x, 2 * row) in ink, (x, 2 * row + 1) in ink
            if top and bottom:
                pic.text(x0 + x, y0 + row, ":", bright)
            elif top or bottom:
                pic.text(x0 + x, y0 + row, "'" if top else ".", dim)


def picture_sig():
    """A calling card: small on purpose."""
    pic = Picture(14)
    pic.text(6, 0, ".          .                 .         .", 8)
    dot_word(pic, "quill", 10, 2, 15, 7)
    pic.text(50, 3, "ascii", 7)
    pic.text(50, 4, "for the people.", 15)
    pic.text(4, 8, "-" * 58 + " - -  -", 8)
    pic.text(5, 9, "member of lucidawn  .  typesetter  .  letter-spacer", 7)
    pic.text(5, 10, "mail me on the amber room, or leave a note under the door", 7)
    pic.text(4, 11, "-" * 58 + " - -  -", 8)
    pic.text(58, 12, "q.", 8)
    return pic

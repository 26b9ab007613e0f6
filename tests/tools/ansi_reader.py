"""A small ANSI interpreter for the tests with the reader program's rules:
cursor moves clamp to column 1..80 (past the right edge means column 1) and
row 1 and up, a character in column 80 sends the cursor to column 1 of the
same row, CR moves one column right, LF goes to column 1 of the next row and
blanks it (zero bytes, as the canvas holds them). Returns the cells drawn or
blanked and the final row (the picture's height)."""

FINAL_LETTERS = b"ABCDHJKfhmsu"
ANSI_TO_CONSOLE = [0, 4, 2, 6, 1, 5, 3, 7]


def number(text):
    return int(text) if text.isdigit() else 0


def interpret(body):
    cells = {}  # (column, row) -> (byte, attribute)
    state = {"col": 0, "row": 0, "attr": 7, "bold": False, "saved": (0, 0)}

    def place(col, row):
        state["col"] = col if 1 <= col <= 80 else 1
        state["row"] = max(1, row)

    i = 0
    while i < len(body):
        b = body[i]
        i += 1
        if b == 0x1B:
            if i < len(body) and body[i] == ord("["):
                j = i + 1
                while body[j] not in FINAL_LETTERS:
                    j += 1
                params = body[i + 1 : j].split(b";")
                final = chr(body[j])
                i = j + 1
                n = number(params[-1])
                col, row = state["col"], state["row"]
                if final == "A":
                    place(col, row - (n or 1))
                elif final == "B":
                    place(col, row + (n or 1))
                elif final == "C":
                    place(col + (n or 1), row)
                elif final == "D":
                    place(1, row) if n > col else place(col - n, row) if n else None
                elif final in "Hf":
                    place(n, number(params[-2]) if len(params) > 1 else 0)
                elif final == "s":
                    state["saved"] = (col, row)
                elif final == "u":
                    place(*state["saved"])
                elif final == "m":
                    for p in params:
                        if not p:
                            break
                        v = number(p)
                        if v == 0:
                            state["bold"], state["attr"] = False, 7
                        elif v == 1:
                            state["bold"] = True
                        elif 30 <= v <= 37:
                            state["attr"] = (state["attr"] & 0x70) | ANSI_TO_CONSOLE[v - 30]
                        if state["bold"]:
                            state["attr"] |= 8
                        if 40 <= v <= 47:
                            state["attr"] = (state["attr"] & 0x8F) | (ANSI_TO_CONSOLE[v - 40] << 4)
            else:
                i += 1
            continue
        if b == 0x0A:
            place(1, state["row"] + 1)
            for c in range(1, 81):
                cells[(c, state["row"])] = (0, 0)
            continue
        if b != 0x0D and state["row"] > 0:
            cells[(state["col"], state["row"])] = (b, state["attr"])
        place(state["col"] + 1, state["row"])
    return cells, state["row"]

"""The pictures of a PICS.DAT as the reader's own interpreter draws them, read
through `render_pictures --cells`."""

import subprocess

import tools_paths


def cells_of_pictures(pics_path):
    """[(cells, height)] in the order of the picture list: cells maps (column,
    row) to (character, attribute) for every cell the picture drew or blanked;
    height is the interpreter's row when the body ended."""
    out = subprocess.run([tools_paths.RENDER_PICTURES, "--cells", pics_path],
                         capture_output=True, check=True).stdout
    pictures = []
    for line in out.splitlines():
        words = line.split(b" ")
        if words[0] == b"picture":
            cells = {}
            pictures.append((cells, int(words[2])))
            continue
        row, text = int(words[0]), words[1].decode("ascii")
        for column in range(1, 81):
            cell = text[(column - 1) * 4:column * 4]
            if cell != "----":
                cells[(column, row)] = (int(cell[:2], 16), int(cell[2:], 16))
    return pictures

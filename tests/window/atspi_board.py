"""Plays the built game through its accessibility tree on a real AT-SPI bus, as a screen reader
would: finds the table "Board", checks its 196 cell names against the saved game, then solves the
puzzle with keys sent by xdotool, following the focused cell, the changed names and the board's
description at every step, a hint among them.

Usage: atspi_board.py GAME. GAME is a copy of the built game in a folder of its own, where it
keeps Tessaly.dat. Runs inside a D-Bus session under an X server (see atspi_test.sh), with the
helpers x-input and screen-check in the folder named by TESSALY_TEST_TOOLS."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

GAME = sys.argv[1]
TOOLS = os.environ["TESSALY_TEST_TOOLS"]  # x-input and screen-check
SAVED = os.path.join(os.path.dirname(GAME), "Tessaly.dat")
NUMBERS = ["0-3", "0-4", "0-5", "0-6", "0-7", "0-8", "0-9",
           "1-3", "1-4", "1-5", "1-6", "1-7", "1-8", "1-9"]
FLOOR, HOLE, CLUE, TALLY, CORNER, TILE = range(6)
CELLS = 14


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Board:
    """The game as the saved file has it, and the rules that change it: an oracle of our own."""

    def __init__(self, path):
        with open(path, "rb") as f:
            lines = f.read().decode("ascii").split("\r\n")
        check(len(lines) == 44 and lines[43] == "", f"{path}: not 43 lines ending CR LF")
        first = [int(v) for v in lines[0].split(",")[:6]]
        self.numbers, width, height = first[3], first[4], first[5]
        self.kind = [[int(v) for v in lines[1 + y].split(",")[:CELLS]] for y in range(CELLS)]
        self.num = [[int(v) for v in lines[15 + y].split(",")[:CELLS]] for y in range(CELLS)]
        self.ans = [[(ord(c) - 32) % 10 for c in lines[29 + y]] for y in range(CELLS)]
        self.x1 = (12 - width) // 2
        self.x2 = self.x1 + width + 1
        self.y1 = (12 - height) // 2
        self.y2 = self.y1 + height + 1
        self.held = None
        self.rated = ""
        self.check()

    def inside(self, x, y):
        return self.x1 <= x <= self.x2 and self.y1 <= y <= self.y2

    def place(self, x, y):
        """Where a cell lies, counted as the play area counts: its rows and columns, its frame's
        lines, and past its edges the row or column a cell shares with it, or how far off it is."""
        row, column = self.y1 <= y <= self.y2, self.x1 <= x <= self.x2
        if row and column:
            return f", row {y - self.y1 + 1}, column {x - self.x1 + 1}"
        if row and x in (self.x1 - 1, self.x2 + 1):
            return f", row {y - self.y1 + 1}"
        if column and y in (self.y1 - 1, self.y2 + 1):
            return f", column {x - self.x1 + 1}"

        def far(n, one, many):
            return f"{n} {one if n == 1 else many}"

        if column:
            columns = f"column {x - self.x1 + 1}"
        elif x < self.x1:
            columns = far(self.x1 - x, "column", "columns") + " left of the play area"
        else:
            columns = far(x - self.x2, "column", "columns") + " right of the play area"
        if row:
            return f", row {y - self.y1 + 1}, {columns}"
        rows = (far(self.y1 - y, "row", "rows") + " above" if y < self.y1
                else far(y - self.y2, "row", "rows") + " below")
        return f", {rows} the play area, {columns}" if column else f", {rows}, {columns}"

    def name(self, x, y):
        k, n = self.kind[y][x], self.num[y][x]
        return {FLOOR: "floor", HOLE: "empty", CLUE: f"clue {n}", TALLY: f"tally {n}",
                CORNER: "corner", TILE: f"tile {n}"}[k] + self.place(x, y)

    def names(self):
        return [self.name(i % CELLS, i // CELLS) for i in range(CELLS * CELLS)]

    def description(self):
        if self.held is not None:
            return f"holding tile {self.held}"
        if self.rated:
            return self.rated
        return (f"{self.x2 - self.x1 + 1} by {self.y2 - self.y1 + 1}, "
                f"numbers {NUMBERS[self.numbers]}")

    def check(self):
        totals = []
        for y in range(self.y1, self.y2 + 1):
            total = sum(self.num[y][x] for x in range(self.x1 - 1, self.x2 + 1))
            self.num[y][self.x2 + 1] = total
            totals.append(total)
        for x in range(self.x1, self.x2 + 1):
            total = sum(self.num[y][x] for y in range(self.y1 - 1, self.y2 + 1))
            self.num[self.y2 + 1][x] = total
            totals.append(total)
        self.rated = ""
        if any(totals):
            return
        for y in range(CELLS):
            for x in range(CELLS):
                if not self.inside(x, y) and self.kind[y][x] == TILE:
                    self.kind[y][x] = FLOOR
                elif self.inside(x, y) and self.kind[y][x] == HOLE:
                    self.kind[y][x], self.num[y][x] = TILE, 0
        perfect = all(self.num[y][x] == self.ans[y][x] for y in range(self.y1, self.y2 + 1)
                      for x in range(self.x1, self.x2 + 1))
        self.rated = "Perfect!!" if perfect else "CLEAR!!"

    def lift(self, x, y):
        assert self.held is None and self.kind[y][x] == TILE
        self.held, self.num[y][x] = self.num[y][x], 0
        self.kind[y][x] = HOLE if self.inside(x, y) else FLOOR
        if self.held:
            self.check()
        else:
            self.rated = ""

    def drop(self, x, y):
        assert self.held is not None and self.kind[y][x] in (FLOOR, HOLE)
        was = self.kind[y][x]
        self.kind[y][x], self.num[y][x], self.held = TILE, self.held, None
        if was == HOLE:
            self.check()


# Every event a screen reader would act on, as (type, index of the source in its parent or -1
# for the board, the source's name, whether the source is a cell of a table), taken when it
# arrives.
events = []


def on_event(event):
    source = event.source
    role = source.getRole()
    index = -1 if role == pyatspi.ROLE_TABLE else source.getIndexInParent()
    events.append((event.type, index, source.name, role == pyatspi.ROLE_TABLE_CELL))


pyatspi.Registry.registerEventListener(
    on_event, "focus:", "object:property-change:accessible-name",
    "object:property-change:accessible-description")
context = GLib.MainContext.default()


def wait_for(predicate, what, timeout=10.0, seen=lambda: f"events: {events}"):
    """Runs the event loop until predicate() holds; a failure, telling what was seen, when it has
    not after timeout s."""
    end = time.monotonic() + timeout
    # The loop wakes every 20 ms even when no event comes, so that the deadline holds.
    tick = GLib.timeout_add(20, lambda: True)
    try:
        while not predicate():
            if time.monotonic() > end:
                fail(f"no {what} within {timeout} s; {seen()}")
            context.iteration(True)
    finally:
        GLib.source_remove(tick)


def in_atspi_loop(query):
    """What query() answers inside AT-SPI's own event loop, as in a screen reader: only there does
    the AT-SPI library answer from what the application announced, without asking it again."""
    answer = []

    def run():
        answer.append(query())
        Atspi.event_quit()
        return False

    GLib.idle_add(run)
    Atspi.event_main()
    return answer[0]


def settle(board):
    """Makes sure every event the game sent before answering a call of ours has been handled.

    The game answers on the connection it sends its events on, in order, and only once it has
    handled what it was doing: an announcement that does not follow this would never have come."""
    board.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    while context.pending():
        context.iteration(False)


def start_game():
    """Starts the game from a known input state and waits until its window shows the board."""
    check(subprocess.run([os.path.join(TOOLS, "x-input"), "reset"]).returncode == 0,
          "the input could not be reset")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    game = subprocess.Popen([GAME], env=env)
    window = subprocess.run(["timeout", "20", "xdotool", "search", "--all", "--sync",
                             "--onlyvisible", "--pid", str(game.pid), "--name", "^Tessaly$"],
                            capture_output=True, text=True)
    check(window.returncode == 0, "the game's window did not show")
    window = window.stdout.split()[0]
    check(subprocess.run([os.path.join(TOOLS, "screen-check"), "--wait-board", window],
                         stderr=subprocess.STDOUT).returncode == 0, "the window showed no board")
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    return game, window


def close_with_escape(game):
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    try:
        check(game.wait(timeout=20) == 0, "the game exited with an error")
    except subprocess.TimeoutExpired:
        game.kill()
        fail("Escape did not close the game")


def find_board():
    def search(node, depth):
        if node is None or depth > 8:
            return None
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == "Board":
            return node
        for child in node:
            found = search(child, depth + 1)
            if found:
                return found
        return None

    found = None

    def look():
        nonlocal found
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Tessaly":
                found = search(app, 0)
                if found:
                    return True
        return False

    def apps():
        return "applications: " + ", ".join(
            f"{app.name!r} (pid {app.get_process_id()}, {app.childCount} children)"
            for app in pyatspi.Registry.getDesktop(0) if app is not None)

    wait_for(look, 'table "Board" in the accessibility tree', timeout=20,
             seen=lambda: f"{apps()}; events: {events}")
    return found


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


# The first run deals a fresh puzzle and saves it at Escape. With assistive technology listening,
# keypad Enter is the screen reader's (its Where Am I) and deals nothing; Enter deals.
game, _ = start_game()
first = find_board()
del events[:]
key("KP_Enter")
key("Down")  # handled after keypad Enter: once its cell has the focus, keypad Enter was too
wait_for(lambda: any(e[0].startswith("focus") and e[1] >= 0 for e in events),
         "the focus on a cell after Down")
settle(first)
check(not [e for e in events if e[0].endswith("accessible-name")],
      f"keypad Enter dealt with assistive technology listening: {events}")
key("Return")
wait_for(lambda: any(e[0].endswith("accessible-name") for e in events), "a deal by Enter")
close_with_escape(game)
check(os.path.exists(SAVED), "the first run saved no game")
model = Board(SAVED)

# A run between: a choice in the width list deals a puzzle of another width, whose play area
# begins a column further on. Every cell whose name changes is announced, and exactly those: one
# that holds what it held (an empty cell of both areas) is renamed by its place alone.
game, _ = start_game()
dealt = find_board()
before = model.names()
del events[:]
key("alt+w")
key("Up")
wait_for(lambda: any(e[0].endswith("accessible-name") for e in events), "a deal by the width list")
settle(dealt)
close_with_escape(game)
model = Board(SAVED)
renamed = {i for i, (b, a) in enumerate(zip(before, model.names())) if b != a}
moved = {i for i in renamed if before[i].split(",")[0] == model.names()[i].split(",")[0]}
check(moved, "no cell kept what it held and moved in the play area's rows and columns")
# The list says its new value too; only the board's cells count here.
announced = [e[1] for e in events if e[0].endswith("accessible-name") and e[3]]
check(sorted(set(announced)) == sorted(renamed) and len(announced) == len(renamed),
      f"names announced for {sorted(announced)}, changed for {sorted(renamed)}")
print(f"a deal of another width renamed {len(renamed)} cells, {len(moved)} by their place alone",
      flush=True)

# The second run restores it: its tree must show the same board.
game, window = start_game()
board = find_board()
check(board.childCount == CELLS * CELLS, f"the board has {board.childCount} cells, not 196")
table = board.queryTable()
check((table.nRows, table.nColumns) == (CELLS, CELLS), "the board is not a 14 x 14 table")
cells = [board[i] for i in range(CELLS * CELLS)]
check(all(c.getRole() == pyatspi.ROLE_TABLE_CELL for c in cells), "a child is no table cell")
check(table.getAccessibleAt(3, 5).name == model.name(5, 3), "the table's cell (3, 5) is wrong")
names = [c.name for c in cells]
for i, (shown, saved) in enumerate(zip(names, model.names())):
    check(shown == saved, f"cell ({i % CELLS}, {i // CELLS}) is {shown!r}, the file says {saved!r}")
check(board.description == model.description(),
      f"the board says {board.description!r}, not {model.description()!r}")
print(f"board found: 196 cells named as {SAVED} has them; {board.description!r}", flush=True)

cursor = None


def focused_cell():
    """The cell of the last focus event, or -1 for the board itself."""
    focus = [e for e in events if e[0].startswith("focus")]
    return focus[-1][1] if focus else None


def press_and_follow(name, to):
    """Sends a cursor key and waits for the focus to reach the cell it moves to."""
    global cursor
    del events[:]
    key(name)
    index = to[1] * CELLS + to[0]
    wait_for(lambda: focused_cell() == index, f"focus on cell {to} after {name}")
    check(cells[index].getState().contains(pyatspi.STATE_FOCUSED),
          f"cell {to} has the focus but says it has not")
    cursor = to


def walk_to(target):
    """The cursor keys from the cursor to the target, using the row and column ends as well."""
    x, y = cursor
    tx, ty = target
    steps = []
    if tx == 0 and x != 0:
        steps.append(("Home", (0, y)))
        x = 0
    if tx == CELLS - 1 and x != CELLS - 1:
        steps.append(("End", (CELLS - 1, y)))
        x = CELLS - 1
    while x != tx:
        name, x = ("Right", x + 1) if tx > x else ("Left", x - 1)
        steps.append((name, (x, y)))
    if ty == 0 and y != 0:
        steps.append(("Page_Up", (x, 0)))
        y = 0
    if ty == CELLS - 1 and y != CELLS - 1:
        steps.append(("Page_Down", (x, CELLS - 1)))
        y = CELLS - 1
    while y != ty:
        name, y = ("Down", y + 1) if ty > y else ("Up", y - 1)
        steps.append((name, (x, y)))
    for name, to in steps:
        press_and_follow(name, to)


def space_and_follow(change):
    """Sends Space after `change` has been applied to a copy of the model's names."""
    before = model.names()
    old_description = model.description()
    change()
    after = model.names()
    renamed = {i for i in range(CELLS * CELLS) if before[i] != after[i]}
    del events[:]
    key("space")
    wait_for(lambda: {e[1] for e in events if e[0].endswith("accessible-name")} >= renamed,
             f"name changes of cells {sorted(renamed)}")
    if model.description() != old_description:
        wait_for(lambda: any(e[0].endswith("accessible-description") and e[1] == -1
                             for e in events), "a description change of the board")
    settle(board)  # anything more would be a change announced that did not happen
    announced = [e[1] for e in events if e[0].endswith("accessible-name")]
    check(sorted(set(announced)) == sorted(renamed) and len(announced) == len(renamed),
          f"names announced for {sorted(announced)}, changed for {sorted(renamed)}")
    for i in renamed:
        check(cells[i].name == after[i], f"cell {i} says {cells[i].name!r}, not {after[i]!r}")
    check(board.description == model.description(),
          f"the board says {board.description!r}, not {model.description()!r}")


# The first key shows the cursor on the play area's top-left cell, and it takes the focus.
press_and_follow("Right", (model.x1, model.y1))
check(not [e for e in events if e[0].endswith("accessible-name")], "a key changed a name")
# By the time a cell has the focus the board stands alone in a spreadsheet document, as Orca reads
# it: there Orca reads a table one cell per key, not the whole new row.
sheet = board.parent
role = in_atspi_loop(sheet.getRole)
check(role == pyatspi.ROLE_DOCUMENT_SPREADSHEET,
      f"the board lies in a {role.value_nick}, not a spreadsheet")
check(sheet.childCount == 1 and sheet[0].name == "Board" and sheet.parent.name == "Tessaly",
      "the spreadsheet holds more than the board, or lies outside the window")
# Tab leaves the board and Shift+Tab comes back to it: the screen reader ends on the cell.
del events[:]
key("Tab")
key("shift+Tab")
wait_for(lambda: focused_cell() == model.y1 * CELLS + model.x1, "the focus back on the cursor")
settle(board)
check(focused_cell() == model.y1 * CELLS + model.x1, "the focus went on past the cursor")
# A click on the board hides the cursor: the focus is the board's own; the next key brings it
# back where it was.
free = next((x, y) for y in range(CELLS) for x in range(CELLS) if model.kind[y][x] == FLOOR)
del events[:]
subprocess.run(["xdotool", "mousemove", "--window", window, str(2 + 32 * free[0] + 16),
                str(50 + 32 * free[1] + 16), "click", "1"], check=True)
wait_for(lambda: focused_cell() == -1, "the focus on the board after a click")
press_and_follow("Down", cursor)
print("cursor shown, carried through Tab and hidden by a click", flush=True)

# A hint (Ctrl+H) on the empty play area: the first cell in reading order whose answer is no 0
# gets that number's tile from outside nearest to it (ties in reading order). It is announced as
# a drop is, and the focus goes from where the cursor was to the cell the tile went to.
walk_to((0, 0))
hx, hy = next((x, y) for y in range(model.y1, model.y2 + 1) for x in range(model.x1, model.x2 + 1)
              if model.ans[y][x] != 0)
fx, fy = min(((i, j) for j in range(CELLS) for i in range(CELLS)
              if model.kind[j][i] == TILE and not model.inside(i, j)
              and model.num[j][i] == model.ans[hy][hx]),
             key=lambda c: ((c[0] - hx) ** 2 + (c[1] - hy) ** 2, c[1], c[0]))
before = model.names()
model.lift(fx, fy)
model.drop(hx, hy)
renamed = {i for i, (b, a) in enumerate(zip(before, model.names())) if b != a}
del events[:]
key("ctrl+h")
wait_for(lambda: {e[1] for e in events if e[0].endswith("accessible-name")} >= renamed
         and focused_cell() == hy * CELLS + hx, f"name changes of cells {sorted(renamed)} and "
         f"the focus on ({hx}, {hy}) after a hint")
cursor = (hx, hy)
check(cells[hy * CELLS + hx].name == model.name(hx, hy),
      f"the hinted cell says {cells[hy * CELLS + hx].name!r}")
print(f"a hint moved tile {model.num[hy][hx]} from ({fx}, {fy}) to ({hx}, {hy}), announced",
      flush=True)

# Solve the puzzle with keys alone: each tile of the answer is lifted, carried and dropped.
for y in range(model.y1, model.y2 + 1):
    for x in range(model.x1, model.x2 + 1):
        if model.kind[y][x] != HOLE:
            continue
        fx, fy = next((i, j) for j in range(CELLS) for i in range(CELLS)
                      if model.kind[j][i] == TILE and not model.inside(i, j)
                      and model.num[j][i] == model.ans[y][x])
        walk_to((fx, fy))
        space_and_follow(lambda: model.lift(fx, fy))
        walk_to((x, y))
        space_and_follow(lambda: model.drop(x, y))
check(model.rated == "Perfect!!", "the oracle did not find the board solved")
check(board.description == "Perfect!!", f"the board says {board.description!r}")
rating = [e for e in events if e[0].endswith("accessible-description")]
check((cursor[1] * CELLS + cursor[0]) in [e[1] for e in rating],
      f"the cursor's cell did not announce the rating: {rating}")
check(cells[cursor[1] * CELLS + cursor[0]].description == "Perfect!!",
      "the cursor's cell does not tell the rating")
print(f"solved with keys alone: {board.description!r}", flush=True)

close_with_escape(game)
saved = Board(SAVED)
check((saved.kind, saved.num) == (model.kind, model.num), "the saved board is not the one solved")
print("closed with Escape; the solved board was saved", flush=True)

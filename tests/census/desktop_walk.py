#!/usr/bin/env python3
"""Walks the menus and bars of the painter that is open on a real X server, as a user would, and judges what
they show from the screen's pixels alone: keys go through xdotool, and the screen is read with ImageMagick.

Each menu of the bar is reached by F10 and the arrows and by Alt and its letter; each item of it (and of each
submenu that is not greyed) is highlighted in turn, and the status line as then painted must say the item's text,
pixel for pixel as the status line is painted with it in-process (--statuses, which census_status_pictures fills);
a picture item is highlighted by the pointer too.
Each button of the bars is pressed and let go off the button: the status line then says what its command does,
the same words as the menu item of that command, whose drawn state (enabled or greyed) the button's must share.
Each item's check mark, as drawn in its row's check column, agrees with the state that the menu holds in-process
(--statuses, checked.txt), both ways; and a button drawn down pairs with a menu item drawn checked, one drawn up
with one drawn unchecked.
A click on a button drawn greyed must change nothing. Prints one line a check, and a count of the failures last.

What the walk finds is held against tests/census/commands.txt, the table of every command of each painter context
(--table, by default the painter's own name), whose order, letters and accelerators the menu census checks against
the menus in-process: each menu drawn must have as many items as the table lists for it, and each item is then
named as the table names it. The bar's menus are reached by their letters, each accelerator that the menus show is
given as a key and must do what its item does as the table says, and the dialogs of the items that ask are opened
by their letters and answered by Tab, Esc and Enter.
"""

import argparse
import hashlib
import os
import pickle
import random
import re
import subprocess
import sys
import time

NAVY = (0, 0, 128)
FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
NAVY_RUN = re.compile(rb"(?:\x00\x00\x80)+")
EDGE = re.compile(rb"\xc0\xc0\xc0|\x00\x00\x00")
BLACK_RUN = re.compile(rb"(?:\x00\x00\x00)+")
# How much of the status line is compared with the pictures of its texts: the longest text ends well before.
STRIP_WIDTH, STRIP_HEIGHT = 600, 22
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "commands.txt")
# The frame's Window and Help menus come with every painter, and the table lists them once, for the frame.
FRAME_MENUS = ("Window", "Help")


class Table:
    """The lines of commands.txt for one painter context: painter|path|kind[|reason], in their order."""

    def __init__(self, context, path=TABLE, menus_of=None):
        self.context = context
        self.lines = []
        with open(path, encoding="utf-8") as table:
            for line in table:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    painter, key, kind, *reason = line.split("|", 3)
                    self.lines.append((painter, key, kind, reason[0] if reason else ""))
        if menus_of:
            self.take_menus(menus_of)
        own = {painter for painter, *_ in self.lines}
        self.known = context in own
        bar = self.value("menus of the bar")
        self.titles = [title.strip() for title in bar.split(",")] if bar else []

    def take_menus(self, painter):
        """A context that the table lists for the pop-ups of the kinds of object that another painter context shows on
        another object has that painter's menus, bars, accelerators and dialogs: their lines are taken as the
        context's own, where it lists none of the same. Pop-ups of one name on other objects are other pop-ups."""
        popup = re.compile(r"^(?:letters of |keys: |desktop |(?:desktop )?tab stops of |desktop back tabs of |dialog )?"
                           r"popup ")
        own = {key: line for line in self.lines if line[0] == self.context and not popup.match(line[1])
               for key in [line[1]]}
        taken = [own.get(key, (self.context, key, kind, reason)) for who, key, kind, reason in self.lines
                 if who == painter and not popup.match(key)]
        # A line of the context's own that the painter's lack, as an item of a submenu whose items are the object's,
        # follows the last of its submenu's.
        known = {line[1] for line in taken}
        for key, line in own.items():
            if key not in known:
                above = key.rsplit(" > ", 1)[0] + " > "
                place = max((number + 1 for number, (_, other, _, _) in enumerate(taken) if other.startswith(above)),
                            default=len(taken))
                taken.insert(place, line)
        self.lines = [line for line in self.lines if line[0] != self.context or line[1] not in own] + taken

    def value(self, key, painter=None):
        return next((kind for who, what, kind, _ in self.lines if who == (painter or self.context) and what == key),
                    None)

    def owner(self, title):
        return "frame" if title in FRAME_MENUS else self.context

    def items(self):
        """The menu items of the context as the bar shows them, as (path, kind, reason): a menu item's path starts
        with its menu's title, where the other lines name a button, a pop-up, a dialog or a key."""
        found = []
        for title in self.titles:
            title = title.replace("&", "")
            found += [(key, kind, reason) for who, key, kind, reason in self.lines
                      if who == self.owner(title) and key.split(" > ")[0] == title]
        return found

    def tree(self):
        """The menus as nested dicts from each label to its submenu's, None for an item, in the bar's order."""
        tree = {title.replace("&", ""): {} for title in self.titles}
        for path, _, _ in self.items():
            level = tree
            *menus, label = path.split(" > ")
            for menu in menus:
                level = level.setdefault(menu, {})
            level.setdefault(label, None)
        return tree

    def letter_of_menu(self, title):
        marked = next(t for t in self.titles if t.replace("&", "") == title)
        return marked[marked.index("&") + 1].lower() if "&" in marked else None

    def letters(self, menu):
        """The letter of each item of the menu, in its order, '-' for one that has none."""
        return self.value(f"letters of {menu}", self.owner(menu.split(" > ")[0])) or ""

    def accelerators(self):
        """(KEY, item path, kind, reason) for each accelerator of the context's menus."""
        found = []
        for who, key, kind, reason in self.lines:
            if key.startswith("accelerator ") and (who == self.context or who == "frame" and self.context != "frame"
                                                   and key.split(" > ")[1] in FRAME_MENUS):
                accelerator, path = key[len("accelerator "):].split(" > ", 1)
                found.append((accelerator, path, kind, reason))
        return found

    def kind(self, path):
        title = path.split(" > ")[0]
        return next(((kind, reason) for who, key, kind, reason in self.lines
                     if who == self.owner(title) and key == path), (None, ""))

    def left_out(self, path):
        """Why the table leaves the item's dialog unopened on the desktop, where the item does otherwise than ask; None
        for one that it opens."""
        line = next(((kind, reason) for who, key, kind, reason in self.lines
                     if who == self.owner(path.split(" > ")[0]) and key == f"desktop {path}"), None)
        return line[1] or "no reason given" if line and line[0] == "skip" else None

    def on_desktop(self, path):
        """What the table says the item does on the desktop where it asks otherwise than by a dialog that it can be
        given at any time: "pop-up", or "last" for one to give once the walk's other keys have been; None else."""
        return self.value(f"desktop {path}", self.owner(path.split(" > ")[0]))

    def enter_of(self, path):
        """The button that Enter presses in the dialog of a pop-up's item as it opens, and whether it keeps every file
        as it was or may store ("keeps" or "commits"), as the table lists it; (None, None) where it does not."""
        above = f"dialog {path} > "
        return next(((key[len(above):], kind) for who, key, kind, _ in self.lines
                     if who == self.context and key.startswith(above) and " > " not in key[len(above):]),
                    (None, None))

    def default_is(self, path):
        """What the table lists the OK of the dialog that the item opens as doing ("keeps", "commits", or None where it
        lists none): on the desktop, where the table says so of it, as where a sheet has filled in what OK stores."""
        owner = self.owner(path.split(" > ")[0])
        desktop = self.value(f"desktop dialog {path} > OK", owner)
        return desktop if desktop is not None else self.value(f"dialog {path} > OK", owner)

    def default_keeps(self, path):
        """Whether the dialog that the item opens lists its OK as a button that keeps every file as it was."""
        return self.default_is(path) == "keeps"


# The names that the menus show for keys, as xdotool sends them.
KEY_NAMES = {"Ctrl": "ctrl", "Shift": "shift", "Alt": "alt", "Del": "Delete", "Ins": "Insert", "Esc": "Escape",
             "PgUp": "Prior", "PgDn": "Next", "Enter": "Return", "Bksp": "BackSpace", "+": "plus", "-": "minus"}


def key_of(accelerator):
    # A key that is itself the plus follows its modifiers' pluses, as in "+" and "Ctrl++".
    *modifiers, key = re.split(r"\+(?=.)", accelerator)
    key = KEY_NAMES.get(key, key.lower() if len(key) == 1 else key)
    return "+".join([KEY_NAMES[modifier] for modifier in modifiers] + [key])


class Screen:
    """One take of the whole screen, or the take kept in a file."""

    def __init__(self, path=None):
        command = ["convert", path] if path else ["import", "-window", "root"]
        data = subprocess.run([*command, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        magic, size, depth, pixels = data.split(b"\n", 3)
        assert magic == b"P6" and depth == b"255"
        self.width, self.height = map(int, size.split())
        self.pixels = pixels

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def area(self, x0, y0, x1, y1):
        """The pixels of the rectangle, row by row, as bytes: for comparing two takes of it."""
        return b"".join(self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1))


def picture_enabled(screen, left, top, right, bottom):
    """Whether the picture of a bar button in the rectangle is drawn enabled. A greyed picture is embossed: drawn in the
    face's grey and the shadow's, each white pixel the light that a shadow pixel casts one down and to the right. A pale
    picture drawn enabled, as a light grey pointer or a cylinder, has greys of its own, or white that is no such
    light; a saturation test takes it for greyed."""
    own = 0
    for y in range(top, bottom):
        for x in range(left, right):
            colour = screen.at(x, y)
            if colour not in (FACE, SHADOW, WHITE) or colour == WHITE and screen.at(x - 1, y - 1) != SHADOW:
                own += 1
    return own > 3


# A sheet's caption drawn active is the highlight's colour for its whole height, and meets the black edge of its
# window menu's box at its left; a floating bar's caption meets its close box's so, but is lower. A list's chosen row
# or a menu's lit item may be as wide, but meets no such edge and is of another height: the library painter's chosen
# entry, which shows beside a sheet opened low in the client, is no caption.
CAPTION_ROWS = 18
CAPTION_RUN = re.compile(rb"(?:\x00\x00\x80){150,}")


def caption_starts(screen, x, y):
    """Whether the top left corner of a sheet's caption drawn active is at the point."""
    if x < 1 or y < 1 or y + CAPTION_ROWS >= screen.height:
        return False
    return screen.at(x - 1, y) == BLACK and NAVY not in (screen.at(x, y - 1), screen.at(x, y + CAPTION_ROWS)) and \
        all(screen.at(x, row) == NAVY for row in range(y, y + CAPTION_ROWS))


def active_caption(screen, left, top, right, bottom):
    """The top left corner of the active sheet's caption within the area, where its highlight is drawn, 150 pixels
    across or more: the first from the top; None for none."""
    for y in range(top, bottom):
        for run in CAPTION_RUN.finditer(screen.area(left, y, right, y + 1)):
            if run.start() % 3 == 0 and caption_starts(screen, left + run.start() // 3, y):
                return left + run.start() // 3, y
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def reach(steps):
    """Highlights the item that the walk reached by these steps (its menu's place on the bar, then its place in each
    menu down to it) by F10 and the arrows, as it did."""
    menu, *places = steps
    keys("F10", *["Right"] * menu, "Down")
    for depth, place in enumerate(places):
        if depth:
            keys("Right")
        if place:
            keys(*["Down"] * place)


def pointer(*steps):
    subprocess.run(["xdotool", *steps], check=True)


def settled(wait=0.12):
    time.sleep(wait)
    return Screen()


class Walk:
    def __init__(self, args):
        self.painter = args.painter
        self.x, self.y = args.frame_x, args.frame_y
        self.width, self.height = args.frame_width, args.frame_height
        self.failures = []
        self.checks = 0
        self.random = random.Random(args.seed)
        self.seed = args.seed
        self.base = None  # the screen before the menus opened
        self.below_bar = True  # whether the menus open looked for are the bar's, below it
        self.table = Table(args.table or args.painter, menus_of=args.menus_of)
        self.sheets = args.sheets
        self.folder = args.files
        self.reopen = args.reopen.split() if args.reopen else []
        self.caption_at = tuple(map(int, args.caption_at.split(","))) if args.caption_at else None
        self.named = {}  # the items drawn, by the table's path of each
        self.greyed_titles = set()  # the menus of the bar drawn greyed, by their places
        self.frame_focus = focused()
        # Whether the sheet shows the object that the in-process census opens for the context, where the table's
        # reasons for leaving a dialog's round uncounted on the desktop do not hold.
        self.as_in_process = getattr(args, "as_in_process", False)
        self.tab_stops = {}  # how many stops the round of Tab has in each dialog
        self.dialog_titles = {}  # the title of each dialog that its item opened
        self.last = []  # the items that ask whose dialogs are given once the rest of the walk is done
        self.popups = 0  # the items that ask by a pop-up menu, given by their letters
        self.counted_rounds = 0  # the Tab rounds held against the table's count of the dialog's tab stops
        self.back_rounds = 0  # the Tab rounds that Shift+Tab went back round the same way
        self.popup_enters = 0  # the dialogs of pop-ups' items given Enter
        # What the status line says of each item, by the table's path, and the line painted with each text.
        self.texts, self.pictures, self.bars = read_statuses(args.statuses) if args.statuses else \
            ({}, {}, read_bars(None))
        self.checked = read_checked(args.statuses) if args.statuses else None
        # Whether the program was in the state that the desktop is in as it told its bars, so that each button is
        # drawn down or up, and each control of a bar drawn, as it held them.
        self.bar_states = args.bar_states
        self.strips = {number: picture_strip(picture) for number, picture in self.pictures.items()}
        self.strip = None

    def check(self, what, holds):
        self.checks += 1
        if not holds:
            self.failures.append(what)
            print(f"FAILED: {self.painter}: {what}", flush=True)

    # The status line is the frame's bottom strip: where the pictures of its texts are given, the whole strip as
    # far as the longest text reaches, found on the screen as they show it.
    def status(self, screen):
        if self.strip:
            left, top = self.strip
            return screen.area(left, top, left + STRIP_WIDTH, top + STRIP_HEIGHT)
        return screen.area(self.x + 4, self.y + self.height - 19, self.x + 400, self.y + self.height - 6)

    def find_strip(self, screen):
        """Where the status line is on the screen: the point near the frame's bottom left corner from which the
        screen shows the pictures' sunken edge, the rows above and below the text and the columns left of it, as
        every picture has them whatever it says. None where no point does."""
        picture = next(iter(self.pictures.values()), None)
        if picture is None:
            return None
        rows = [*range(0, 4), *range(STRIP_HEIGHT - 4, STRIP_HEIGHT)]
        for top in range(self.y + self.height - 40, self.y + self.height - STRIP_HEIGHT + 1):
            for left in range(self.x, self.x + 16):
                if all(screen.area(left, top + row, left + STRIP_WIDTH, top + row + 1)
                       == picture.area(0, row, STRIP_WIDTH, row + 1) for row in rows) and \
                        all(screen.area(left, top + row, left + 6, top + row + 1) == picture.area(0, row, 6, row + 1)
                            for row in range(STRIP_HEIGHT)):
                    return left, top
        return None

    def menu_bar_band(self, screen):
        """The highlighted title of the menu bar, as (left, right), or None."""
        y = self.y + 9
        run = [x for x in range(self.x, self.x + self.width) if screen.at(x, y) == NAVY]
        return (run[0], run[-1]) if run else None

    def navy_runs(self, screen, y):
        """The stretches of the highlight's colour along a row of the frame, at least 12 pixels long (a picture item parts its highlight in two), as (left,
        right). Words drawn on the highlight break it, but never with the face's grey or black, which edge every
        menu, button and caption: so a highlight that a sheet's caption meets beside its menu stays apart."""
        row = screen.area(self.x, y, self.x + self.width, y + 1)
        runs = []
        for found in NAVY_RUN.finditer(row):
            start = found.start() + (-found.start()) % 3
            left, right = start // 3, found.end() // 3 - 1
            if right < left:
                continue
            if runs and not any(edge.start() % 3 == 0 for edge in EDGE.finditer(row, runs[-1][1] * 3 + 3, start)):
                runs[-1][1] = right
            else:
                runs.append([left, right])
        return [(self.x + left, self.x + right) for left, right in runs if right - left >= 12]

    @staticmethod
    def differs(screen, earlier, band):
        """Whether the band's pixels are not as they were: a highlight moved onto an item differs at least by
        the item's words, where a sheet's caption or a list's chosen row that a closing menu uncovers is as the
        screen showed it before the menus opened."""
        now = screen.area(band[2], band[0], band[3] + 1, band[1] + 1)
        then = earlier.area(band[2], band[0], band[3] + 1, band[1] + 1)
        same = sum(now[i:i + 3] == then[i:i + 3] for i in range(0, len(now), 3))
        return same < 0.98 * (len(now) // 3)

    def bands(self, screen, base):
        """The highlighted items of the open menus, the deepest level last, as [top, bottom, left, right]: rows
        below the menu bar that the highlight's colour crosses over the same columns, where the screen was not
        already so before the menus opened (a sheet's caption, or a chosen row of a list, partly covered now). A pop-up
        that would reach below the screen is moved up to end at its foot, over the status line: it is looked for as far
        as the screen goes, and one moved up so far that it covers the menu bar from the screen's top."""
        found, open_bands = [], []
        for y in range(self.y + 20 if self.below_bar else 0, screen.height):
            still = []
            for left, right in self.navy_runs(screen, y):
                # A row of the highlight that crosses a sheet's caption runs on into the caption beside the menu: it
                # goes on with each band that it covers, and starts one of its own unless one of them is as wide.
                covered = False
                for band in open_bands:
                    if overlap(band[2:], (left, right)) >= 0.9 * min(band[3] - band[2], right - left):
                        covered = covered or band[3] - band[2] >= 0.9 * (right - left)
                        band[1:] = [y, max(band[2], left), min(band[3], right)]
                        still.append(band)
                if not covered:
                    band = [y, y, left, right]
                    found.append(band)
                    still.append(band)
            open_bands = still
        new = []
        for band in found:
            if band[1] - band[0] < 11:
                continue
            if all(self.differs(screen, earlier, band) for earlier in (base, self.base)):
                new.append(band)
        # A picture item's highlight shows on both sides of its picture.
        joined = []
        for band in sorted(new, key=lambda b: b[2]):
            last = joined[-1] if joined else None
            rows = overlap(last[:2], band[:2]) if last else 0
            if last and rows >= 0.6 * min(last[1] - last[0], band[1] - band[0]) and band[2] - last[3] < 80:
                last[:] = [min(last[0], band[0]), max(last[1], band[1]), last[2], max(last[3], band[3])]
            else:
                joined.append(band)
        return joined

    def next_band(self, before, tries=12):
        """The screen once an item is highlighted that was not in the take before the key, which a busy machine may
        draw late; and that item's band, or None."""
        for _ in range(tries):
            screen = settled()
            bands = self.bands(screen, before)
            if bands:
                return screen, bands[-1]
        return screen, None

    @staticmethod
    def lit(screen, band, x0, x1):
        """How many of the pixels in the columns are drawn as enabled text on the highlight, and as greyed."""
        white = grey = 0
        for y in range(band[0], band[1] + 1):
            for x in range(x0, x1):
                r, g, b = screen.at(x, y)
                if r > 224 and g > 224 and b > 224:
                    white += 1
                elif r == g == b == 128:
                    grey += 1
        return white, grey

    def item_seen(self, screen, band):
        white, grey = self.lit(screen, band, band[2] + 18, band[3] - 14)
        arrow_white, arrow_grey = self.lit(screen, band, band[3] - 10, band[3] - 2)
        return {"top": band[0], "left": band[2], "enabled": white > grey, "submenu": arrow_white + arrow_grey >= 4,
                "status": self.status(screen), "picture": white + grey == 0, "checked": self.check_drawn(screen, band)}

    def check_drawn(self, screen, band):
        """Whether the highlighted item draws a check mark in its row's check column, left of its words or picture:
        the mark's strokes are some twenty pixels of the item's ink."""
        white, grey = self.lit(screen, band, band[2] + 1, band[2] + 18)
        return white + grey >= 10

    def walk_level(self, before, path, steps, descend=True):
        """The items of the menu whose first item the last key highlighted, each with those of the submenus that
        open from it (unless not to descend), down to where the arrow comes back to the first. Gives them, and the
        last take."""
        items = []
        for _ in range(60):
            screen, band = self.next_band(before)
            if band is None:
                # An arrow that stays on a menu's only item changes nothing.
                self.check(f"{path}: an item is highlighted after the arrow", len(items) == 1)
                return items, screen
            if items and band[0] == items[0]["top"] and band[2] == items[0]["left"]:
                return items, screen
            item = self.item_seen(screen, band)
            item["band"] = band
            # The status line may be painted a moment after the highlight: a take that shows no text of the pictures,
            # or the item's before, is taken again.
            stale = items and item["status"] == items[-1]["status"]
            if self.strip and (item["status"] not in self.strips.values() or stale):
                item["status"] = self.status(settled(0.15))
            item["path"] = f"{path} > {len(items) + 1}"
            item["steps"] = steps + [len(items)]
            items.append(item)
            before = screen
            if descend and item["submenu"] and item["enabled"]:
                keys("Right")
                item["items"], _ = self.walk_level(before, item["path"], item["steps"])
                keys("Left")
                before = settled(0.3)
            keys("Down")
        return items, before

    def walk_menus(self):
        """Every menu of the bar by F10 and the arrows; gives them as lists of items, with each title's place."""
        before = self.base = settled(0.3)
        keys("F10")
        first = self.menu_bar_band(settled())
        self.check("F10 highlights the first menu of the bar", first is not None)
        if first is None:
            return []
        menus = []
        keys("Down")
        for number in range(1, 16):
            screen = settled()
            title = self.menu_bar_band(screen)
            if number > 1 and title is not None and self.title_greyed(screen, title):
                # A title drawn greyed opens no menu, and the arrow past it leaves the next one closed.
                print(f"{self.painter}: menu {number} is drawn greyed; its items are not reached", flush=True)
                self.greyed_titles.add(number - 1)
                menus.append((title, []))
                keys("Right")
                if self.next_band(screen, tries=4)[1] is None:
                    keys("Down")
                before = screen
                continue
            items, last = self.walk_level(before, f"menu {number}", [number - 1])
            title = self.menu_bar_band(last)
            if number > 1 and title == first:
                break
            menus.append((title, items))
            before = last
            # The arrow back on the first item leaves it highlighted, where Right opens a submenu of the first
            # item's: the menu is closed to its title first, which Right then leaves for the next.
            if items and items[0]["submenu"] and items[0]["enabled"]:
                keys("Escape", "Right", "Down")
            else:
                keys("Right")
        self.leave_menus()
        return menus

    def title_greyed(self, screen, title):
        """Whether the highlighted title of the bar is drawn with greyed words."""
        white, grey = self.lit(screen, (self.y + 2, self.y + 16), title[0], title[1] + 1)
        return grey > white

    def leave_menus(self):
        """Esc until no menu is open and the bar has no title highlighted: one more would reach the sheet, where it
        may act, as the Gridform's surface lets go of what is chosen."""
        for _ in range(4):
            if self.menu_bar_band(settled(0.2)) is None:
                return
            keys("Escape")

    def every_item(self, items):
        for item in items:
            yield item
            yield from self.every_item(item.get("items", []))

    def name_menus(self, menus):
        """Holds the menus drawn against the table's, and names each item drawn by the table's path of the item in
        its place, where the menu drawn has as many items as the table lists for it."""
        tree = self.table.tree()
        self.check(f"{len(menus)} menus drawn on the bar, as the table lists {len(tree)}", len(menus) == len(tree))
        if len(menus) != len(tree):
            return
        for number, ((_, items), (title, level)) in enumerate(zip(menus, tree.items())):
            if number in self.greyed_titles:
                print(f"{self.painter}: {title} is drawn greyed on the bar; its {len(level)} items are not reached",
                      flush=True)
                continue
            self.name_level(items, level, title, title == "Window")

    def name_level(self, items, level, above, sheet_list=False):
        names = list(level)
        # The Window menu ends with a list of the open sheets, which changes with what is open.
        sheets = len(items) - len(names)
        fits = sheets == 0 or sheet_list and sheets >= 0 and self.sheets in (None, sheets)
        listed = f" and {self.sheets if self.sheets is not None else 'any number of'} open sheets" if sheet_list else ""
        self.check(f"{above}: {len(items)} items drawn, as the table lists {len(names)}{listed}", fits)
        if not fits:
            return
        for item, name in zip(items, names):
            path = f"{above} > {name}"
            item["path"] = f"{path} ({item['path']})"
            item["name"] = path
            self.named[path] = item
            below = level[name]
            self.check(f"{path} drawn as {'a submenu' if below is not None else 'an item'}, as the table lists it",
                       item["submenu"] == (below is not None))
            if below is not None and "items" in item:
                self.name_level(item["items"], below, path)
            elif below is not None:
                print(f"{self.painter}: {path} is drawn greyed; its {len(below)} items are not reached", flush=True)

    def check_statuses(self, menus, ready):
        """The status line as painted while each item was highlighted by the arrows: the item's own text, pixel for
        pixel, where the pictures give it; otherwise at least something other than it said before the menus
        opened. Gives how many were compared with their texts."""
        exact = 0
        for _, items in menus:
            for item in self.every_item(items):
                if self.says_its_text(item, item["status"], "highlighted by the arrows"):
                    exact += 1
                else:
                    self.check(f"{item['path']} says what it does on the status line while highlighted",
                               item["status"] != ready)
        return exact

    def says_its_text(self, item, status, how):
        """Whether the item has a text of its own among the pictures; if so, checks that the status line says it."""
        text = self.texts.get(item.get("name"))
        if text is None or not self.strip:
            return False
        number, words = text
        self.check(f"{item['path']} has a status text of its own, other than the idle one", number != 0)
        said = next((other for other, strip in self.strips.items() if strip == status), None)
        shown = "something that no item of the menus says" if said is None else \
            f"{next(w for n, w in self.texts.values() if n == said)!r}" if said != 0 else "its idle text"
        self.check(f"{item['path']} {how} says {words!r} on the status line" +
                   ("" if said == number else f", where it says {shown}"), said == number)
        return True

    def check_marks(self):
        """Each item named as the table names it, whose state the menus hold in-process: a check mark drawn where it
        is checked, and none where it is not. Gives how many were compared, and how many of them are checked."""
        compared = held = 0
        for path, item in self.named.items():
            if path not in self.texts:
                continue
            kept = self.table.value(f"desktop check mark of {path}", self.table.owner(path.split(" > ")[0]))
            if kept == "kept":
                reason = next(r for who, key, _, r in self.table.lines if key == f"desktop check mark of {path}")
                print(f"{self.painter}: {path}: its check mark is not held against the menus' state: {reason}",
                      flush=True)
                continue
            checked = path in self.checked
            compared += 1
            held += checked
            self.check(f"{item['path']} drawn {'checked' if item['checked'] else 'unchecked'}, as the menu holds it "
                       f"{'checked' if checked else 'unchecked'}", item["checked"] == checked)
        return compared, held

    def check_drawn_states(self, states):
        """What the bars and menus draw now, as the states given say: "down:X,Y" or "up:X,Y" for the bar button whose
        face holds the point (from the frame), "checked:PATH" or "unchecked:PATH" for the menu item of the table's
        path, highlighted by F10 and the arrows as the table places it."""
        screen = settled(0.3)
        buttons, _ = self.shown_bars(screen)
        for state in states:
            drawn, what = state.split(":", 1)
            if drawn in ("down", "up"):
                x, y = (int(v) for v in what.split(","))
                x, y = self.x + x, self.y + y
                button = next((b for b in buttons if b[0] <= x < b[2] and b[1] <= y < b[3]), None)
                self.check(f"a bar button is drawn at {what}", button is not None)
                if button is not None:
                    down = drawn_down(screen, button)
                    self.check(f"the bar button at {what} drawn {'down' if down else 'up'}, where it is {drawn}",
                               down == (drawn == "down"))
                continue
            item = self.highlight(what)
            self.check(f"{what} is highlighted by F10 and the arrows", item is not None)
            if item is not None:
                self.check(f"{what} drawn {'checked' if item['checked'] else 'unchecked'}, where it is {drawn}",
                           item["checked"] == (drawn == "checked"))
            screen = settled(0.2)
        print(f"{self.painter}: {len(states)} drawn states checked, {len(self.failures)} failed", flush=True)

    def highlight(self, path):
        """The item of the table's path as drawn once F10 and the arrows have highlighted it; the menus are left
        after. None if no item is highlighted."""
        names = path.split(" > ")
        tree = self.table.tree()
        before = self.base = settled(0.2)
        keys("F10", *["Right"] * list(tree).index(names[0]), "Down")
        level = tree[names[0]]
        for depth in range(1, len(names)):
            if depth > 1:
                keys("Right")
            place = list(level).index(names[depth])
            if place:
                keys(*["Down"] * place)
            level = level[names[depth]]
        screen, band = self.next_band(before)
        item = self.item_seen(screen, band) if band is not None else None
        self.leave_menus()
        return item

    def check_pictures_by_pointer(self, menus):
        """Each picture item of a submenu that the arrows entered, highlighted by the pointer over it: the submenu is
        opened by F10 and the arrows as the walk reached it, and the pointer moved over each of its pictures in
        turn. Gives how many were checked."""
        checked = 0
        away = (self.x + self.width // 2, self.y + self.height - 60)
        for _, items in menus:
            for submenu in self.every_item(items):
                # The table names a picture item by "#" and its command.
                pictures = [item for item in submenu.get("items", [])
                            if item.get("name", "").split(" > ")[-1].startswith("#")]
                if not pictures:
                    continue
                reach(submenu["steps"])
                keys("Right")
                settled(0.3)
                for item in pictures:
                    top, bottom, left, right = item["band"]
                    pointer("mousemove", str((left + right) // 2), str((top + bottom) // 2))
                    status = self.status(settled(0.2))
                    if self.says_its_text(item, status, "under the pointer"):
                        checked += 1
                pointer("mousemove", str(away[0]), str(away[1]))
                self.leave_menus()
        return checked

    def check_letters(self, menus):
        """Alt and each letter: every menu of the bar is reached by one, the table's letter of the menu where the
        table lists the context."""
        if self.table.titles and len(menus) == len(self.table.titles):
            for number, ((title, _), marked) in enumerate(zip(menus, self.table.titles), 1):
                name = marked.replace("&", "")
                letter = self.table.letter_of_menu(name)
                reached = None
                if letter:
                    keys(f"alt+{letter}")
                    reached = self.menu_bar_band(settled(0.15))
                    self.leave_menus()
                self.check(f"menu {number}, {name}, is reached by Alt and its letter {letter}", reached == title)
            settled(0.2)
            return len(menus)
        reached = set()
        for letter in "abcdefghijklmnopqrstuvwxyz":
            keys(f"alt+{letter}")
            title = self.menu_bar_band(settled(0.15))
            if title:
                reached.add(title)
            self.leave_menus()
        settled(0.2)
        for number, (title, _) in enumerate(menus, 1):
            self.check(f"menu {number} is reached by Alt and its letter", title in reached)
        return len(menus)

    def bar_buttons(self, screen):
        """The buttons of the bars that are shown, wherever they stand: docked at any side of the frame's client, or
        floating over it in windows of their own. Each is (left, top, right, bottom): a button's face is framed in
        black, with the frame's corners left out, between the menu bar and the status line."""
        buttons = []
        for y in range(self.y + 20, self.y + self.height - 22):
            row = screen.area(self.x, y, self.x + self.width, y + 1)
            for run in BLACK_RUN.finditer(row):
                left = self.x + (run.start() + (-run.start()) % 3) // 3
                right = self.x + run.end() // 3
                if not 18 <= right - left <= 26:
                    continue
                # The frame's corners are left out, so its left edge is the column before the top edge's run.
                bottom = y + 1
                while bottom < y + 30 and screen.at(left - 1, bottom) == BLACK:
                    bottom += 1
                # A button is framed on all four sides: the edges of the buttons around a gap frame none.
                if not (all(screen.at(right, row) == BLACK for row in range(y + 1, bottom))
                        and all(screen.at(x, bottom) == BLACK for x in range(left, right))):
                    continue
                # Buttons one above the other share an edge: the lower one's top is the upper one's bottom.
                if 18 <= bottom - y <= 26 and not any(b[0] == left - 1 and b[1] <= y < b[3] - 1 for b in buttons):
                    buttons.append((left - 1, y, right + 1, bottom + 1))
        return buttons

    def shown_bars(self, screen):
        """The buttons of the bars, and where the bar of each stands."""
        found = self.bar_buttons(screen)
        placed = [(button, place) for button, place in zip(found, self.bar_places(screen, found)) if place]
        return [button for button, _ in placed], [place for _, place in placed]

    def bar_places(self, screen, buttons):
        """Where each button's bar stands: "floating" for a bar whose own caption is drawn just above its buttons,
        else the side of the frame that it is docked at, or None for what looks like a button but stands on no bar, as
        a sheet's control. Buttons next to each other along a row make a horizontal bar, along a column a vertical
        one."""
        bar_of = list(range(len(buttons)))

        def root(number):
            while bar_of[number] != number:
                number = bar_of[number]
            return number

        def beside(a, b):
            return a[1] == b[1] and (-2 <= a[0] - b[2] <= 12 or -2 <= b[0] - a[2] <= 12)

        # Buttons side by side share an edge, or stand a gap apart. Bars docked one above the other have buttons
        # in the same columns, a gap apart: buttons of rows are joined in a column only where they share an edge,
        # as a floating bar's rows do.
        rows = {one for one, a in enumerate(buttons) if any(beside(a, b) for b in buttons if b is not a)}
        columns = set()
        for one, a in enumerate(buttons):
            for other, b in enumerate(buttons[:one]):
                gap = max(a[1] - b[3], b[1] - a[3])
                if beside(a, b):
                    pass
                elif a[0] == b[0] and -2 <= gap <= (0 if one in rows or other in rows else 12):
                    columns.update((one, other))
                else:
                    continue
                bar_of[root(one)] = root(other)
        bars = {}
        for number in range(len(buttons)):
            bars.setdefault(root(number), []).append(number)
        places = [None] * len(buttons)
        for mates in bars.values():
            area = (min(buttons[n][0] for n in mates), min(buttons[n][1] for n in mates),
                    max(buttons[n][2] for n in mates), max(buttons[n][3] for n in mates))
            x, y = (area[0] + area[2]) // 2, (area[1] + area[3]) // 2
            across = self.docked_across(screen, area)
            along = self.docked_along(screen, area)
            if floating_caption(screen, area)[0] is not None:
                place = "floating"
            elif any(n in columns for n in mates):
                place = along
            elif any(n in rows for n in mates):
                place = across
            else:
                place = across or along
            for number in mates:
                places[number] = place
        return places

    def docked_across(self, screen, area):
        """"top" or "bottom" for buttons of a bar docked across the frame, which lies on a strip of the face's grey as
        wide as the frame's client; None for others, as a sheet's controls, which the client's edge and the sheets
        around them part from the frame's edges."""
        left, right = self.x + 4, self.x + self.width - 4
        row = screen.area(left, area[1] - 2, right, area[1] - 1)
        if row.count(bytes(FACE)) < 0.98 * (right - left):
            return None
        return "top" if area[1] < self.y + self.height // 2 else "bottom"

    def docked_along(self, screen, area):
        """"left" or "right" for buttons of a bar docked along a side of the frame, between whose buttons and the
        frame's edge there is only the bar's face; None for others."""
        middle = (area[1] + area[3]) // 2
        for side, (x0, x1) in (("left", (self.x + 3, area[0])), ("right", (area[2], self.x + self.width - 3))):
            if x1 - x0 < 40 and all(screen.at(x, middle) in (FACE, BLACK) for x in range(x0, x1)):
                return side
        return None

    @staticmethod
    def drawn_enabled(screen, button):
        left, top, right, bottom = button
        return picture_enabled(screen, left + 3, top + 3, right - 3, bottom - 3)

    def check_bars(self, menus, ready, place=None):
        """Each button of the bars, wherever it stands, pressed and let go off it: it says what it does on the status
        line, and is drawn enabled or greyed as the menu item that says the same is, or else as the program held the
        button of the bar that says it (census_status_pictures' bars.txt); a click on one drawn greyed changes
        nothing. Where the program was in the state that the screen shows (--bar-states), every button that it
        showed is drawn, each down or up as it held it, and each control of a bar (a box of text, a list, the
        colours) is drawn as it drew it there. Where the bar is said to stand at a place (PLACE or
        PLACE=COUNT), as many buttons stand there. Gives how many buttons were drawn, and how many of them beside
        their menu items."""
        screen = settled(0.3)
        buttons, places = self.shown_bars(screen)
        self.check("the bars show buttons", bool(buttons))
        counts = {side: places.count(side) for side in dict.fromkeys(places)}
        print(f"{self.painter}: bar buttons by where their bars stand: "
              f"{', '.join(f'{side} {count}' for side, count in counts.items()) or 'none'}", flush=True)
        if place:
            side, _, wanted = place.partition("=")
            found = counts.get(side, 0)
            self.check(f"{wanted or 'some'} bar buttons drawn {side}, where {found} are",
                       found == int(wanted) if wanted else found > 0)
        by_status = {}
        for _, items in menus:
            for item in self.every_item(items):
                by_status.setdefault(item["status"], []).append(item)
        told = {}  # the program's buttons by the picture of what they say, not yet met on the screen
        for told_button in self.bars["buttons"]:
            told.setdefault(told_button["picture"], []).append(told_button)
        paired = held_against = 0
        self.buttons_down = 0
        away = (self.x + self.width // 2, self.y + self.height - 60)
        for number, (button, side) in enumerate(zip(buttons, places), 1):
            middle = ((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
            enabled, down = self.drawn_enabled(screen, button), drawn_down(screen, button)
            self.buttons_down += down
            pointer("mousemove", str(middle[0]), str(middle[1]), "mousedown", "1")
            status = self.status(settled())
            pointer("mousemove", str(away[0]), str(away[1]))
            time.sleep(0.05)
            pointer("mouseup", "1")
            name = f"bar button {number} ({side}) at {middle[0] - self.x},{middle[1] - self.y}"
            self.check(f"{name} says what it does on the status line while pressed", status != ready)
            said = next((number for number, strip in self.strips.items() if strip == status), None)
            held = told.get(said)
            program = held.pop(0) if held else None
            items = by_status.get(status, [])
            if items and status != ready:
                paired += 1
                item = items[0]
                self.check(f"{name} drawn {'enabled' if enabled else 'greyed'} as {item['path']} is drawn",
                           enabled == item["enabled"])
                tool = self.table.value(f"desktop tool {item.get('name')}") == "tool"
                if down and tool and not item["checked"]:
                    print(f"{self.painter}: {name} drawn down as the tool of {item['path']}, which its item does "
                          f"not check", flush=True)
                else:
                    self.check(f"{name} drawn {'down' if down else 'up'} as {item['path']} is drawn "
                               f"{'checked' if item['checked'] else 'unchecked'}", down == item["checked"])
            elif program:
                held_against += 1
                self.check(f"{name}, {program['name']}, drawn {'enabled' if enabled else 'greyed'}, as the program "
                           f"holds it {'enabled' if program['enabled'] else 'greyed'}", enabled == program["enabled"])
            if program and self.bar_states:
                self.check(f"{name}, {program['name']}, drawn {'down' if down else 'up'}, as the program holds it "
                           f"{'down' if program['down'] else 'up'}", down == program["down"])
            if not enabled:
                self.check_greyed_click(name, button)
        # Each press was let go off its button, which does nothing: every button is drawn down or up as before.
        after = settled(0.3)
        moved = [number for number, button in enumerate(buttons, 1)
                 if drawn_down(after, button) != drawn_down(screen, button)]
        self.check(f"every bar button is drawn down or up as before once each press has been let go off it"
                   f"{f', but buttons {moved}' if moved else ''}", not moved)
        print(f"{self.painter}: {paired} bar buttons held against their menu items, {held_against} against the "
              f"program's buttons{', each drawn down or up as the program holds it' if self.bar_states else ''}; "
              f"{len(self.bars['controls']) if self.bar_states else 0} bar controls against the program's",
              flush=True)
        if self.bar_states:
            missing = [button["name"] for waiting in told.values() for button in waiting]
            self.check(f"every button of the bars that the program shows is drawn"
                       f"{f', but {missing}' if missing else ''}", not missing)
            self.check_bar_controls(screen)
        return len(buttons), paired

    def check_bar_controls(self, screen):
        """Each control that the program showed on a bar is drawn somewhere below the menu bar as it drew it: the
        words of a box or a list as the chosen object has them, and the colours that it has."""
        for control in self.bars["controls"]:
            take = control["take"]
            self.check(f"{control['name']} drawn on its bar as the program drew it",
                       found_in(screen, take, (self.x, self.y + 20, self.x + self.width, self.y + self.height - 22))
                       is not None)

    def check_held(self, folder):
        """The painter bar, the text style bar and the colour bar drawn as the program held them in the same state
        (census_status_pictures' take): each button enabled or greyed and down or up, each box with its words, the
        colour bar with its colours, each found as its picture somewhere below the menu bar; a control that the program
        hid is not looked for. Gives how many were held against the screen."""
        screen = settled(0.3)
        area = (self.x, self.y + 20, self.x + self.width, self.y + self.height - 22)
        state = os.path.basename(folder.rstrip("/"))
        held = 0
        for name, picture, words in read_held(folder):
            if not picture:
                continue
            held += 1
            self.check(f"{state}: {name} drawn as the program holds it, {words}",
                       found_in(screen, Screen(os.path.join(folder, picture)), area) is not None)
        return held

    def print_held_at(self, folder, name):
        """Prints the middle of the bar's item so named (or so labelled), as the program drew it in the take, where the screen shows it
        (from the frame's top left corner); fails where it shows nowhere."""
        screen = settled(0.3)
        for held, picture, _ in read_held(folder):
            if name in (held, held.rpartition(" > ")[2]) and picture:
                take = Screen(os.path.join(folder, picture))
                found = found_in(screen, take, (self.x, self.y + 20, self.x + self.width, self.y + self.height - 22))
                if found:
                    print(found[0] + take.width // 2 - self.x, found[1] + take.height // 2 - self.y)
                    return 0
        return 1

    def print_button_at(self, place):
        """Prints the middle of the first bar button that stands at the place, counted from the frame's top left
        corner; fails where none does."""
        screen = settled(0.3)
        for (left, top, right, bottom), side in zip(*self.shown_bars(screen)):
            if side == place:
                print((left + right) // 2 - self.x, (top + bottom) // 2 - self.y)
                return 0
        return 1

    def print_caption(self):
        """Prints how the first floating bar's caption is drawn and its middle, counted from the frame's top left
        corner; fails where no bar floats."""
        screen = settled(0.3)
        floating = [button for button, side in zip(*self.shown_bars(screen)) if side == "floating"]
        if not floating:
            return 1
        area = (min(b[0] for b in floating), min(b[1] for b in floating), max(b[2] for b in floating),
                max(b[3] for b in floating))
        state, row = floating_caption(screen, area)
        print(state, (area[0] + area[2]) // 2 - self.x, row - self.y)
        return 0

    def check_greyed_click(self, name, button):
        middle = ((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
        before = settled(0.1)
        pointer("mousemove", str(middle[0]), str(middle[1]), "click", "1")
        after = settled(0.3)
        # The button itself and the status line may show the press; the rest of the frame may not change.
        self.check(f"a click on {name}, drawn greyed, changes nothing",
                   unchanged(self.frame_but(before, button), self.frame_but(after, button)))

    def frame_but(self, screen, rect):
        """The frame as drawn, but for the status line and the rectangle."""
        left, top, right, bottom = rect
        rows = []
        for y in range(self.y, self.y + self.height - 22):
            if top <= y < bottom:
                rows.append(screen.area(self.x, y, left, y + 1) + screen.area(right, y, self.x + self.width, y + 1))
            else:
                rows.append(screen.area(self.x, y, self.x + self.width, y + 1))
        return b"".join(rows)

    def check_greyed_items(self, menus, count):
        """A sample of the items drawn greyed, each reached again by F10 and the arrows and given by Enter: nothing
        changes, and no window takes the keys. The sample changes with the seed."""
        greyed = [item for _, items in menus for item in self.every_item(items) if not item["enabled"]]
        sample = self.random.sample(greyed, min(count, len(greyed)))
        focus = focused()
        given = 0
        for item in sample:
            before = settled(0.2)
            reach(item["steps"])
            # The sheet's state may have changed since the walk (a key or a click that it took, such as Alt and
            # a letter that a panel's label bears): an item that is drawn enabled now is not greyed, and not given.
            screen, band = self.next_band(before, tries=4)
            if band is not None and self.item_seen(screen, band)["enabled"]:
                print(f"{self.painter}: {item['path']} is drawn enabled now; not given", flush=True)
                keys("Escape", "Escape")
                for _ in range(2):
                    if self.menu_bar_band(settled(0.3)) is None:
                        break
                    keys("Escape")
                continue
            given += 1
            keys("Return")
            # Only as many Esc as leave the menus: one more would reach the sheet, where it may act.
            for _ in range(3):
                if self.menu_bar_band(settled(0.3)) is None:
                    break
                keys("Escape")
            after = settled(0.3)
            area = (self.x, self.y, self.x + self.width, self.y + self.height - 22)
            self.check(f"{item['path']}, drawn greyed, given by Enter changes nothing",
                       unchanged(before.area(*area), after.area(*area)) and focused() == focus)
        return given

    def frame_area(self, screen):
        """The frame as drawn, but for the status line, which says what the pointer or a key last met."""
        return screen.area(self.x, self.y, self.x + self.width, self.y + self.height - 22)

    def changed_from(self, before, seconds=3.0):
        """The screen once the frame shows something else than it did, or None if it stays so."""
        then = self.frame_area(before)
        return until(lambda: next((take for take in [settled(0.1)] if not unchanged(then, self.frame_area(take))),
                                  None), seconds)

    def as_before(self, before, seconds=3.0):
        """Whether the frame comes to show what it did before."""
        then = self.frame_area(before)
        return until(lambda: True if unchanged(then, self.frame_area(settled(0.1))) else None, seconds) is not None

    @staticmethod
    def asked(focus):
        """The window that takes the focus from the frame, once one has; None if none does."""
        return until(lambda: next((window for window in [focused()] if window and window != focus), None))

    @staticmethod
    def back(focus, seconds=4.0):
        return until(lambda: True if focused() == focus else None, seconds) is not None

    def escape_to(self, focus):
        """Esc until the frame has the focus again: as many as close what is open, and no more; a box that asks Yes
        or No, which takes no Esc, is answered No."""
        for _ in range(4):
            if self.back(focus, 0.6):
                return
            self.closes(focused(), focus)

    def check_accelerators(self):
        """Each accelerator that the menus show, given as a key with the frame active: it does what its item does
        as the table says, and nothing while its item is drawn greyed. Those that it cannot put back go last."""
        given = 0
        # What cannot be put back goes last: an act that the walk has no keys to undo, then an end.
        order = sorted(self.table.accelerators(), key=lambda line: (
            line[2] == "ends", line[2] == "acts" and not line[3].startswith("put back by ")))
        for accelerator, path, kind, reason in order:
            name = f"{accelerator} ({path})"
            if kind == "skip" or kind == "ends" and not self.reopen:
                print(f"{self.painter}: {name} not given: {reason or 'no keys given that open the sheet again'}",
                      flush=True)
                continue
            item = self.named.get(path)
            self.check(f"{name} is drawn in its menu", item is not None)
            if item is None:
                continue
            given += 1
            focus, files = focused(), files_of(self.folder)
            before = settled(0.2)
            keys(key_of(accelerator))
            if not item["enabled"]:
                time.sleep(0.4)
                self.check(f"{name}, drawn greyed, changes nothing",
                           self.as_before(before, 0.5) and focused() == focus and files_of(self.folder) == files)
            elif kind in ("asks", "shows"):
                self.answered(name, kind, focus, before, files)
            elif kind == "acts":
                # Its effect shows on the screen, or in what it stores (the help that the desktop's viewer is given).
                shown = self.changed_from(before) is not None or files_of(self.folder) != files
                self.check(f"{name}: its effect shows", shown and focused() == focus)
                if reason.startswith("put back by "):
                    undo = reason[len("put back by "):].split(";")[0]
                    keys(*undo.split())
                    self.check(f"{name}: {undo} puts back what it did", self.as_before(before))
            elif kind == "ends":
                self.check(f"{name}: its sheet closes", self.changed_from(before) is not None and focused() == focus)
                keys(*self.reopen)
                self.check(f"{name}: the sheet opens again by {' '.join(self.reopen)}", self.as_before(before, 8))
            else:
                self.check(f"{name}: commands.txt gives a kind that the walk knows", False)
        return given

    def letters_to(self, path):
        """The keys that reach the item from the frame: Alt and its menu's letter, then the letter of each item on the
        way where no other item of its menu has it, and otherwise the arrows from the first item and Enter."""
        names = path.split(" > ")
        steps = [f"alt+{self.table.letter_of_menu(names[0])}"]
        level = self.table.tree()[names[0]]
        for depth in range(1, len(names)):
            letters = self.table.letters(" > ".join(names[:depth]))
            place = list(level).index(names[depth])
            letter = letters[place] if place < len(letters) else "-"
            if letter != "-" and letters.count(letter) == 1:
                steps.append(letter)
            else:
                steps += ["Down"] * place + ["Return" if depth == len(names) - 1 else "Right"]
            level = level[names[depth]]
        return steps

    def check_dialogs(self, count):
        """The dialogs of the context's items that ask, each opened by Alt and its letters while its item is drawn
        enabled: it takes the focus, Tab moves the focus through its controls and back to the first, and Esc closes
        it, the frame taking the focus again with the screen and the files as they were. `count` of them are given,
        drawn with the seed, or all for None. Gives how many were opened, and the paths of those whose OK keeps."""
        # An item that asks in-process may lead elsewhere on the desktop, as File > Run to the application: the table
        # leaves it out, with the reason.
        own = []
        for path, kind, _ in self.table.items():
            if kind != "asks" or self.table.context != "frame" and path.split(" > ")[0] in FRAME_MENUS:
                continue
            reason = self.table.left_out(path)
            if reason:
                print(f"{self.painter}: {path} not opened: {reason}", flush=True)
            else:
                own.append(path)
        enabled = [path for path in own if path in self.named and self.named[path]["enabled"]]
        given = enabled if count is None else sorted(self.random.sample(enabled, min(count, len(enabled))),
                                                     key=enabled.index)
        print(f"{self.painter}: {len(given)} of the {len(enabled)} items that ask drawn enabled ({len(own)} in the "
              f"table) opened by their letters", flush=True)
        # An item that the table says goes last leaves its sheet otherwise than it found it, as the walk does not see
        # it (a sheet marked changed, which then asks to be saved before a run): it is given once the walk's other
        # keys have been.
        self.last = [path for path in given if self.table.on_desktop(path) == "last"]
        keeping = []
        for path in given:
            if path not in self.last and self.dialog_keys(path):
                keeping += [path] if self.table.default_keeps(path) else []
        return len(given), keeping

    def check_popup_by(self, name, key):
        """The key, given over what the frame shows now, opens the pop-up that the table names: as many items as the
        table gives it letters, as many of them opening a submenu as it lists submenus of it, each saying what it does
        on the status line while highlighted. The first item is highlighted as the keys open it, or else by Down; the
        submenus are not opened. One Esc closes the pop-up, which takes the keys back to the object."""
        letters = self.table.value(f"letters of {name}")
        self.check(f"commands.txt gives the letters of {name}", letters is not None)
        if letters is None:
            return
        submenus = sum(1 for who, what, _, _ in self.table.lines if who == self.table.context
                       and what.startswith(f"letters of {name} > ") and " > " not in what[len(f"letters of {name} > "):])
        before = self.base = settled(0.2)
        ready = self.status(before)
        self.below_bar = False
        if key == "click 3":
            pointer("click", "3")
        else:
            keys(key)
        # A pop-up that is slow to come would take the arrow below for the sheet's.
        self.changed_from(before, 2.0)
        time.sleep(0.1)
        if self.next_band(before, tries=3)[1] is None:
            keys("Down")
        items, _ = self.walk_level(before, name, [], descend=False)
        self.below_bar = True
        keys("Escape")
        drawn = sum(1 for item in items if item["submenu"])
        self.check(f"{key} opens {name}: {len(items)} items drawn, {drawn} of them opening a submenu, as the table "
                   f"lists {len(letters)} and {submenus}", len(items) == len(letters) and drawn == submenus)
        silent = [number for number, item in enumerate(items, 1) if item["status"] == ready]
        self.check(f"{key} opens {name}: each item says what it does on the status line while highlighted"
                   f"{f', but items {silent}' if silent else ''}", not silent)
        self.as_before(before)

    def check_popup_item_dialog(self, path, steps, commits=False, may_stay_open=False):
        """The dialog of a pop-up's item, opened over what the frame shows now by the keys that open the pop-up and
        give the item: Tab goes round its controls and Esc closes it, as a menu item's dialog; then, opened again by
        the keys, Enter presses the button that the table lists for it, which closes the dialog (or, where it may stay
        open, asks over it or leaves it open with nothing filled in), and keeps every file as it was, unless the table
        says that it commits."""
        if not self.dialog_keys(path, steps=steps):
            return
        button, kind = self.table.enter_of(path)
        self.check(f"commands.txt gives what Enter presses in the dialog of {path}", kind is not None)
        commits = commits or kind == "commits"
        focus, files = focused(), files_of(self.folder)
        keys(*steps)
        window = self.asked(focus)
        self.check(f"{path} by {' '.join(steps)} again: its dialog takes the focus", window is not None)
        if window is None:
            self.escape_to(focus)
            return
        keys("Return")
        if not may_stay_open:
            self.check(f"{path}: Enter closes its dialog as OK does",
                       until(lambda: True if not viewable(window) else None, 4) is not None)
        elif until(lambda: True if focused() != window else None, 4) is None:
            # OK closes the dialog, or asks over it; with what it needs not filled in, it may do neither.
            print(f"{self.painter}: {path}: Enter leaves its dialog open, with nothing filled in", flush=True)
            self.check(f"{path}: Esc closes the dialog that Enter left open", self.closes(window, focus))
        self.escape_to(focus)
        self.check(f"{path}: the frame has the focus again once Enter has closed its dialog", focused() == focus)
        if commits:
            print(f"{self.painter}: {path}: OK, which commits, "
                  f"{'stored' if files_of(self.folder) != files else 'left the files as they were'}", flush=True)
        else:
            self.check(f"{path}: the files are as they were after OK, which keeps", files_of(self.folder) == files)

    def check_popup_dialogs(self, popups):
        """The dialogs of the items that ask in the pop-ups given as NAME@X,Y or NAME@X,Y@LETTERS (the table's name of
        the pop-up, the point of the screen that a right click opens it at, and the letter that the pop-up draws for
        each of the items that the table lists at its top, in the table's order): the object there is chosen by a
        click first; each item is given by its letter, or else reached by the arrows from the pop-up's top and given
        by Enter, and its dialog answered by Tab and Esc as a menu item's is, then opened again and given Enter, which
        presses the button that the table lists for it.
        Without letters the table must list each item of the pop-up above those that ask, in its order: an item that
        the table leaves to its menu item's line (as Duplicate) is not counted. Gives how many were opened."""
        opened = 0
        for given in popups:
            name, point, *marked = given.split("@")
            x, y = point.split(",")
            top = []
            for who, key, kind, _ in self.table.lines:
                if who == self.table.context and key.startswith(f"popup {name} > "):
                    label = key[len(f"popup {name} > "):].split(" > ")[0]
                    if label not in top:
                        top.append(label)
                    if kind == "asks" and key.count(" > ") == 1:
                        pointer("mousemove", x, y, "click", "1")
                        time.sleep(0.3)
                        place = top.index(label)
                        steps = [marked[0][place]] if marked else ["Down"] * (place + 1) + ["Return"]
                        if self.dialog_keys(key, ["mousemove", x, y, "click", "3"], steps):
                            opened += 1
                            pointer("mousemove", x, y, "click", "1")
                            time.sleep(0.3)
                            self.popup_enter(key, ["mousemove", x, y, "click", "3"], steps)
        return opened

    def popup_enter(self, path, click, steps):
        """Enter on the dialog of a pop-up's item, opened again by the right click and the keys: it presses the button
        that the table lists for it ("dialog popup NAME > ITEM > BUTTON"), which closes the dialog, or asks over it, or
        leaves it open with nothing filled in; the files stay as they were after it, unless the table says that it
        commits."""
        button, kind = self.table.enter_of(path)
        self.check(f"commands.txt gives what Enter presses in the dialog of {path}", kind is not None)
        if kind is None or not self.frame_ready(path):
            return
        focus, files = focused(), files_of(self.folder)
        before = settled(0.2)
        pointer(*click)
        time.sleep(0.3)
        keys(*steps)
        window = self.asked(focus)
        self.check(f"{path}: by the right click and {' '.join(steps)} again, its dialog takes the focus",
                   window is not None)
        if window is None:
            self.escape_to(focus)
            return
        keys("Return")
        closed = until(lambda: True if focused() != window else None, 4) is not None
        if not closed:
            print(f"{self.painter}: {path}: Enter leaves its dialog open, with nothing filled in", flush=True)
            self.check(f"{path}: Esc closes the dialog that Enter left open", self.closes(window, focus))
        self.escape_to(focus)
        self.put_back(path, before)
        self.check(f"{path}: the sheets are as before once Enter has closed its dialog",
                   focused() == focus and set(self.captions(settled(0.2))) == set(self.captions(before)))
        if kind == "commits":
            print(f"{self.painter}: {path}: Enter presses {button}, which commits, and "
                  f"{'stored' if files_of(self.folder) != files else 'left the files as they were'}", flush=True)
        else:
            self.check(f"{path}: the files are as they were after Enter, which presses {button}, which keeps",
                       files_of(self.folder) == files)
        self.popup_enters += 1

    def caption_corner(self, screen):
        """The top left corner of the active sheet's caption, below the menu bar and above the status line."""
        return active_caption(screen, self.x, self.y + 60, self.x + self.width, self.y + self.height - 22)

    def steady(self, seconds=3.0):
        """Waits until the frame shows the same in two takes running, as once a chosen object is drawn again with its
        handles, which a graph takes its time over."""
        last = self.frame_area(settled(0.3))
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = self.frame_area(settled(0.15))
            if unchanged(last, now):
                return
            last = now

    def check_popups_at(self, path, keys_only=False, count=None, enters=None, items_only=False):
        """The pop-ups of the kinds of object that the sheet shows, as census_status_pictures found them in-process
        (popups.txt, each at a point counted from the corner of the sheet's caption): on each object, chosen by a
        click, the right button, Shift+F10 and the menu key open its pop-up, unless the table says why the keys cannot
        (a band, chosen by the right button alone), and each of its items that asks is given by its letters, its
        dialog answered by Tab and Esc: `count` of those items, drawn with the seed, or all for None; `enters` of those
        dialogs (or all) are then opened again and given Enter. With keys_only, Shift+F10 and the menu key alone, and
        no item given; with items_only, the items alone, each pop-up opened only by the right button that gives them.
        Gives how many pop-ups were opened and how many dialogs."""
        popups = []
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                fields = line.rstrip("\n").split("\t")
                if fields[0]:
                    popups.append((fields[0], int(fields[1]), int(fields[2]), []))
                else:
                    popups[-1][3].append((fields[1], fields[3].split()))
        screen = settled(0.3)
        corner = self.caption_corner(screen)
        if self.caption_at:
            self.check(f"the active sheet's caption is drawn at {self.caption_at}, where the sheet walked opened, "
                       f"not at {corner}", corner == self.caption_at)
        else:
            self.check("the active sheet's caption is drawn", corner is not None)
        if corner is None or self.caption_at and corner != self.caption_at:
            return 0, 0
        # The sheet shows its client area as far as its caption's highlight reaches, which ends over its scroll bar.
        right = corner[0]
        while right + 1 < screen.width and screen.at(right + 1, corner[1]) == NAVY:
            right += 1
        # What the walk chose before (every object, by Select All) is let go first by a click where a click chooses
        # nothing: on a band, whose pop-up the keys cannot reach for that reason, or else on the sheet's own face,
        # where the pop-ups are first met.
        blank = next((popup for popup in popups if self.table.value(f"keys: {popup[0]}") == "skip"), popups[0]) \
            if popups else None
        asking = [(name, item) for name, _, _, items in popups for item, _ in items]
        given = set(asking if count is None else self.random.sample(asking, min(count, len(asking))))
        entered = set(given if enters is None else self.random.sample(sorted(given), min(enters, len(given))))
        print(f"{self.painter}: {len(given)} of the {len(asking)} dialogs of the pop-ups' items opened, {len(entered)} "
              f"of them given Enter (seed {self.seed})", flush=True)
        opened = dialogs = 0
        for name, dx, dy, items in popups:
            x, y = corner[0] + dx, corner[1] + dy
            if not (corner[0] - 24 < x < right and corner[1] < y < self.y + self.height - 60):
                print(f"{self.painter}: {name} is found at {dx},{dy} from the caption, which the sheet does not show "
                      f"here", flush=True)
                continue
            click = ["mousemove", str(corner[0] + blank[1]), str(corner[1] + blank[2]), "click", "1", "sleep", "0.6",
                     "mousemove", str(x), str(y), "click", "1"]
            ways = [] if items_only else ([] if keys_only else ["click 3"]) + \
                ([] if self.table.value(f"keys: {name}") == "skip" else ["shift+F10", "Menu"])
            if keys_only and ways:
                print(f"{self.painter}: {name} by {' and '.join(ways)}", flush=True)
            for way in ways:
                pointer(*click)
                self.steady()
                self.check_popup_by(name, way)
                opened += 1
            for item, steps in [] if keys_only else items:
                if (name, item) not in given:
                    continue
                pointer(*click)
                self.steady()
                if self.dialog_keys(item, ["mousemove", str(x), str(y), "click", "3"], steps):
                    dialogs += 1
                    if (name, item) in entered:
                        pointer(*click)
                        self.steady()
                        self.popup_enter(item, ["mousemove", str(x), str(y), "click", "3"], steps)
        return opened, dialogs

    def check_last(self):
        """The dialogs that go last, given as the others were; the Enter of those whose OK keeps is left out."""
        return sum(1 for path in self.last if self.dialog_keys(path))

    def frame_ready(self, path):
        """Before an item's letters: the frame has the focus, so that none goes into a window still open."""
        ready = self.back(self.frame_focus)
        self.check(f"{path}: the frame has the focus before its letters are given", ready)
        return ready

    def dialog_keys(self, path, click=None, steps=None):
        if not self.frame_ready(path):
            return False
        steps = steps or self.letters_to(path)
        name = f"{path} by {'a right click, ' if click else ''}{' '.join(steps)}"
        focus, files = focused(), files_of(self.folder)
        before = settled(0.2)
        if click:
            pointer(*click)
            time.sleep(0.3)
        keys(*steps)
        if self.table.on_desktop(path) == "pop-up":
            return self.popup_keys(path, name, focus, before, files)
        window = self.asked(focus)
        self.check(f"{name}: a dialog or a box takes the focus", window is not None)
        if window is None:
            self.escape_to(focus)
            return False
        self.dialog_titles[path] = window_name(window)
        self.check_tabs(path, window)
        self.check(f"{path}: Esc closes its dialog, or No a box that asks Yes or No, and the frame has the focus "
                   f"again", self.closes(window, focus))
        self.escape_to(focus)
        self.put_back(path, before)
        self.check(f"{path}: the screen is as before once Esc has closed its dialog", self.as_before(before))
        self.check(f"{path}: the files are as they were once Esc has closed its dialog",
                   files_of(self.folder) == files)
        return True

    def popup_keys(self, path, name, focus, before, files):
        """An item that the table says opens a pop-up menu on the desktop, which takes no focus from the frame: the
        menu is drawn, and Esc closes it, leaving the screen and the files as they were."""
        shown = self.changed_from(before) is not None
        self.check(f"{name}: a pop-up menu is drawn, the frame keeping the focus", shown and focused() == focus)
        keys("Escape")
        self.check(f"{path}: the screen is as before once Esc has closed its pop-up", self.as_before(before))
        self.check(f"{path}: the files are as they were once Esc has closed its pop-up",
                   files_of(self.folder) == files)
        print(f"{self.painter}: {path} opens a pop-up menu, which Esc closes", flush=True)
        self.popups += 1
        return False

    def closes(self, window, focus):
        """Esc closes what asks, and what a dialog's Cancel leads to, as a box that says that no connection was made.
        Whether the frame has the focus again once each of them has gone."""
        for _ in range(4):
            if not self.answer(window):
                return False
            if self.back(focus, 1.5):
                return True
            following = focused()
            if following == window:
                return False
            print(f"{self.painter}: {window_name(following)} follows; answered too", flush=True)
            window = following
        return self.back(focus)

    def answer(self, window):
        """Esc, and once the window has gone, True. A box that asks Yes or No has no Cancel and takes no Esc, and shows
        so by drawing no window-menu box: it is answered by its No, which keeps every file, and waited for until it
        has gone. A window that keeps the focus after Esc and draws a window menu is given nothing more."""
        keys("Escape")
        if not window or until(lambda: True if focused() != window else None, 1.5) is not None:
            return True
        if not has_no_window_menu(window):
            print(f"{self.painter}: {window_name(window)} keeps the focus after Esc; nothing more is typed into it",
                  flush=True)
            return False
        name = window_name(window)
        print(f"{self.painter}: {name} asks Yes or No, taking no Esc; answered No", flush=True)
        keys("n")
        gone = until(lambda: True if not viewable(window) else None, 4) is not None
        self.check(f"{name}: the box that asks Yes or No has gone once No answers it", gone)
        return gone

    def captions(self, screen):
        """The active captions below the bars, as (row, left) of each: a sheet's, and a floating bar's, each meeting
        its box's black edge."""
        found = []
        for y in range(self.y + 60, self.y + self.height - 22, 2):
            for left, right in self.navy_runs(screen, y):
                if right - left >= 150 and screen.at(left - 1, y) == BLACK and \
                        not any(abs(row - y) <= 20 and start == left for row, start in found):
                    found.append((y, left))
        return found

    def put_back(self, path, before):
        """A painter that asks as it opens leaves its sheet open behind the dialog that Esc closed, as OK may open
        one: a sheet that has come to the front, its caption drawn active where none was, is closed by Ctrl+F4."""
        focus = focused()
        if self.as_before(before, 1.5) or focus != self.frame_focus:
            return
        if set(self.captions(settled(0.2))) <= set(self.captions(before)):
            return
        keys("ctrl+F4")
        # A sheet that OK opened may ask whether to save it: No throws away what the walk did; a question that has a
        # Cancel is cancelled, keeping the sheet, which the checks then find.
        if not self.back(focus, 1.5):
            self.closes(focused(), focus)
        self.escape_to(focus)
        print(f"{self.painter}: {path} leaves a sheet open, which Ctrl+F4 closes", flush=True)

    def check_tabs(self, path, window):
        """Tab moves the focus from control to control, each move changing what the dialog shows, or where its caret
        blinks, until it comes back to one it has been on; a dialog of one control shows the same after it. A box that
        a control shows as Tab leaves it ends the round, and Esc closes the box. The round has as many stops as the
        table says the dialog's controls give, where it says so."""
        area = window_area(window)
        seen = [first_stop(area)]
        stops = before = box = None
        for _ in range(40):
            keys("Tab")
            now = stop_seen(area, seen[-1])
            # A control that will not be left as it is, as a name that the dialog requires left empty, says so in a
            # box over the dialog: the round ends there, and Esc closes the box, giving the dialog the focus again.
            box = self.box_over(window)
            if box is not None:
                break
            # A control that holds cells of its own, as the sort columns' Gridform, is come back to on the cell that
            # Tab left it on: the round ends on any stop that the focus has been on, and is as long as from there. A
            # take that a busy machine made late, its caret dark, only puts off the end by a stop.
            before = next((number for number, earlier in enumerate(seen) if now in earlier), None)
            if before is not None:
                stops = len(seen) - before
                break
            seen.append({now})
        if box is not None:
            name = window_name(box)
            print(f"{self.painter}: {path}: Tab from stop {len(seen)} shows the box {name!r}", flush=True)
            keys("Escape")
            self.check(f"{path}: Esc closes the box {name!r} that Tab showed, and the dialog has the focus again",
                       until(lambda: True if not viewable(box) and focused() == window else None, 4) is not None)
            self.tab_stops[path] = len(seen)
            return
        self.check(f"{path}: Tab comes back to a control that it has been on", stops is not None)
        self.check(f"{path}: the dialog keeps the focus while Tab moves it", focused() == window)
        self.tab_stops[path] = stops
        print(f"{self.painter}: {path}: Tab goes round {stops if stops is not None else 'more than 40'} stops"
              f"{f', which it enters after {before} Tab' + 's' * (before > 1) if before else ''}, in "
              f"{window_name(window)}", flush=True)
        owner = self.table.owner(path.split(" > ")[0])
        expected = self.table.value(f"tab stops of {path}", owner)
        other = None if self.as_in_process else next(
            ((kind, reason) for who, key, kind, reason in self.table.lines
             if who == owner and key == f"desktop tab stops of {path}"), None)
        if other:
            print(f"{self.painter}: {path}: the round is not counted on the desktop: {other[1]}", flush=True)
        elif expected is None:
            print(f"{self.painter}: {path}: the table gives no count of its tab stops", flush=True)
        elif expected == "own":
            print(f"{self.painter}: {path}: a control of it keeps Tab for itself; the round is not counted against "
                  f"its controls", flush=True)
        elif stops is not None:
            self.counted_rounds += 1
            self.check(f"{path}: Tab goes round {expected} stops, as the dialog's controls with the tab-stop style "
                       f"are, where it went round {stops}", stops == int(expected))
        # A control that keeps Tab for itself goes from cell to cell the other way too; a dialog whose look follows
        # the last of its rows that had the focus shows its stops otherwise on the way back.
        back = next((reason for who, key, kind, reason in self.table.lines
                     if who == owner and key == f"desktop back tabs of {path}" and kind == "skip"), None)
        if back:
            print(f"{self.painter}: {path}: Shift+Tab's round is not held against Tab's on the desktop: {back}",
                  flush=True)
        elif stops is not None and expected != "own":
            self.check_back_tabs(path, window, area, seen[before:])

    def check_back_tabs(self, path, window, area, round_):
        """Shift+Tab goes round the same stops the other way: from the stop that the round came back to, each Shift+Tab
        shows the stop that Tab showed before the one it leaves, until the round is back where it began."""
        expected = list(reversed(round_))
        for number, stop in enumerate(expected, 1):
            keys("shift+Tab")
            if not stop_shown(area, stop):
                self.check(f"{path}: Shift+Tab goes back round the {len(round_)} stops that Tab went round, where "
                           f"Shift+Tab {number} shows another stop than Tab showed", False)
                return
        self.check(f"{path}: the dialog keeps the focus while Shift+Tab moves it", focused() == window)
        self.back_rounds += 1
        print(f"{self.painter}: {path}: Shift+Tab goes back round the {len(round_)} stops", flush=True)

    def box_over(self, window):
        """The box that has taken the focus from the dialog, which is still shown behind it; None if the dialog has
        kept the focus, or lost it to the frame."""
        now = focused()
        if not now or now in (window, self.frame_focus) or not viewable(window):
            return None
        return now

    def check_enter(self, paths, commits=False):
        """Enter on the dialogs whose OK only keeps, reached again by their letters: the dialog closes as by OK,
        which stores nothing, or, for dialogs whose OK commits, may store. What OK opened is answered by Esc, and a
        sheet that it opened is closed by Ctrl+F4. Gives the paths of those that Enter closed."""
        enters = []
        for path in paths:
            if not self.frame_ready(path):
                continue
            steps = self.letters_to(path)
            focus, files = focused(), files_of(self.folder)
            before = settled(0.2)
            keys(*steps)
            window = self.asked(focus)
            window = self.past_save_box(path, window)
            if window is None:
                self.check(f"{path}: by {' '.join(steps)} again, its dialog takes the focus", False)
                self.escape_to(focus)
                continue
            keys("Return")
            # OK closes the dialog, or asks over it; with what it needs not filled in, it may do neither.
            closed = until(lambda: True if focused() != window else None, 4) is not None
            if closed:
                enters.append(path)
            else:
                print(f"{self.painter}: {path}: Enter leaves its dialog open, with nothing filled in", flush=True)
                self.check(f"{path}: Esc closes the dialog that Enter left open", self.closes(window, focus))
            self.escape_to(focus)
            self.put_back(path, before)
            self.check(f"{path}: the sheets are as before once OK has done its work",
                       focused() == focus and set(self.captions(settled(0.2))) == set(self.captions(before)))
            if commits:
                print(f"{self.painter}: {path}: OK, which commits, "
                      f"{'stored' if files_of(self.folder) != files else 'left the files as they were'}", flush=True)
            else:
                self.check(f"{path}: the files are as they were after OK, which keeps",
                           files_of(self.folder) == files)
        return enters

    def past_save_box(self, path, window):
        """The dialog of the item, once No has answered a box in front of it that asks whether to save the sheet's
        changes (the walk's keys may have left the sheet changed): Enter there would store them. None if no window
        of the dialog's title comes."""
        # A title that names what the dialog is for after a dash, as "Events - st_name", may name another object now.
        title = self.dialog_titles.get(path, "").split(" - ")[0] or None
        if window is None or title is None or window_name(window).split(" - ")[0] == title:
            return window
        print(f"{self.painter}: {path}: {window_name(window)} asks first; answered No", flush=True)
        keys("n")
        return until(lambda: next((w for w in [focused()] if w and w != window
                                   and window_name(w).split(" - ")[0] == title), None), 4)

    def answered(self, name, kind, focus, before, files):
        """What a command asks takes the focus, and Esc (or the window manager, for a window of its own) closes it,
        leaving the screen and the files as they were."""
        window = self.asked(focus)
        what = "a dialog or a box" if kind == "asks" else "a window of its own"
        self.check(f"{name}: {what} takes the focus", window is not None)
        if window is None:
            self.escape_to(focus)
            return None
        if kind == "asks":
            self.check(f"{name}: Esc closes it, or No a box that asks Yes or No, and the frame has the focus again",
                       self.closes(window, focus))
        else:
            keys("alt+F4")
            self.check(f"{name}: the window manager closes it and the frame has the focus again",
                       self.back(focus, 12))
        self.escape_to(focus)
        self.check(f"{name}: the screen is as before once it is closed", self.as_before(before))
        self.check(f"{name}: the files are as they were", files_of(self.folder) == files)
        return window


def read_statuses(folder):
    """What census_status_pictures wrote in the folder: the text of each item by its path, as (picture, words), the
    picture of each text by its number, and the bars as the program holds them (read_bars)."""
    texts = {}
    with open(os.path.join(folder, "texts.txt"), encoding="utf-8") as lines:
        for line in lines:
            path, number, words = line.rstrip("\n").split("\t", 2)
            texts[path] = (int(number), words)
    bars = read_bars(folder)
    numbers = {number for number, _ in texts.values()} | {0} | {button["picture"] for button in bars["buttons"]}
    return texts, {number: Screen(os.path.join(folder, f"{number}.png")) for number in numbers}, bars


def read_bars(folder):
    """The buttons of the bars that the program showed, each with its bar and label, the picture of the status line
    while it is held, and its state; and the controls on the bars, each with the take of it as drawn."""
    bars = {"buttons": [], "controls": []}
    path = os.path.join(folder, "bars.txt") if folder else None
    if not path or not os.path.exists(path):
        return bars
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            kind, name, *rest = line.rstrip("\n").split("\t")
            if kind == "button":
                bars["buttons"].append({"name": name, "picture": int(rest[0]), "enabled": rest[1] == "enabled",
                                        "down": rest[2] == "down"})
            else:
                bars["controls"].append({"name": name, "take": Screen(os.path.join(folder, rest[0]))})
    return bars


def read_held(folder):
    """census_status_pictures' take of the bars: (name, picture file or "", state) of each of their items."""
    with open(os.path.join(folder, "held.txt"), encoding="utf-8") as lines:
        return [tuple(line.rstrip("\n").split("\t", 2)) for line in lines]


def drawn_down(screen, button):
    """Whether the bar button is drawn down: its face is sunk, the shadow's grey along the inside of its top edge,
    where a button that is up has the light's white."""
    left, top, right, _ = button
    return all(screen.at(x, top + 1) == SHADOW for x in range(left + 2, right - 2))


def found_in(screen, take, area):
    """Where the take shows, pixel for pixel, somewhere in the area of the screen, as its top left corner; None where
    it shows nowhere. Its row of the most colours is looked for first, which the plain face of a bar around it does
    not show."""
    left, top, right, bottom = area
    rows = [take.area(0, row, take.width, row + 1) for row in range(take.height)]
    anchor = max(range(take.height), key=lambda row: len({rows[row][i:i + 3] for i in range(0, len(rows[row]), 3)}))
    for y in range(top + anchor, bottom - take.height + anchor + 1):
        line = screen.area(left, y, right, y + 1)
        start = line.find(rows[anchor])
        while start >= 0:
            x = left + start // 3
            if start % 3 == 0 and all(screen.area(x, y - anchor + row, x + take.width, y - anchor + row + 1)
                                      == rows[row] for row in range(take.height)):
                return x, y - anchor
            start = line.find(rows[anchor], start + 1)
    return None


def read_checked(folder):
    """The paths of the items that census_status_pictures found checked; none where it told no check states."""
    path = os.path.join(folder, "checked.txt")
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as lines:
        return {line.rstrip("\n") for line in lines if line.strip()}


def picture_strip(picture):
    return picture.area(0, 0, STRIP_WIDTH, STRIP_HEIGHT)


def window_area(window):
    """The window's place on the screen, as (left, top, right, bottom)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    field = {name: int(re.search(rf"{name}: *(-?\d+)", info).group(1))
             for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    left, top = field["Absolute upper-left X"], field["Absolute upper-left Y"]
    return left, top, left + field["Width"], top + field["Height"]


def has_no_window_menu(window):
    """Whether the window, which has the focus, draws no window-menu box at the left of its caption: the program draws
    its dialogs' captions itself, and a box that asks Yes or No, which has no Cancel and takes no Esc, has the
    active caption's colour there."""
    left, top, _, _ = window_area(window)
    screen = Screen()
    return all(screen.at(left + x, top + 10) == NAVY for x in range(5, 16))


INACTIVE_CAPTION, INACTIVE_CAPTION_TEXT = (128, 128, 128), (224, 224, 224)


def floating_caption(screen, area):
    """Whether the bar whose buttons take the area floats, drawing its own caption across it a few rows above its
    buttons: "active" or "inactive" as the caption is drawn, or None for a docked bar; and the caption's row. An
    active caption is the
    highlight's colour; an inactive one the shadow's grey with its words in a paler grey, which the client's grey
    below a bar docked at the bottom lacks."""
    left, top, right, _ = area
    for y in range(max(top - 14, 0), top - 1):
        row = [screen.at(x, y) for x in range(left, right)]
        # The caption spans the bar's window alone, between its window-menu box and its edge, a few pixels beyond the
        # buttons; a sheet's caption above a control goes on beside it.
        beside = [screen.at(x, y) for x in (max(left - 2, 0), min(right + 7, screen.width - 1))]
        if sum(colour == NAVY for colour in row) >= 0.7 * len(row) and NAVY not in beside:
            return "active", y
        if sum(colour == INACTIVE_CAPTION for colour in row) >= 0.6 * len(row) and \
                sum(colour == INACTIVE_CAPTION_TEXT for colour in row) >= 4 and INACTIVE_CAPTION not in beside:
            return "inactive", y
    return None, None


def viewable(window):
    """Whether the window is still shown; one that has been destroyed is not."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
    return info.returncode == 0 and "IsViewable" in info.stdout


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


def until(test, seconds=6.0):
    """The first result of the test that is not None, tried until the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        result = test()
        if result is not None or time.monotonic() > deadline:
            return result
        time.sleep(0.1)


def files_of(folder):
    """A digest of every file below the folder that the program may store in; the screen's takes, the X server's
    and window manager's notes and the program's log are left out, as are SQLite's journals."""
    if not folder:
        return None
    digest = hashlib.sha256()
    for root, folders, names in sorted(os.walk(folder)):
        folders.sort()
        for name in sorted(names):
            if name.endswith((".ppm", ".png", "-journal", "-wal", "-shm")) or name in ("log", "display", "managed"):
                continue
            path = os.path.join(root, name)
            digest.update(path.encode())
            with open(path, "rb") as file:
                digest.update(file.read())
    return digest.hexdigest()


def first_stop(area):
    """The takes of the stop that the dialog opened on, as a set: its caret, lit since a time unknown, is seen both lit
    and dark once it has blinked, which it does within the blink's time; a stop with no caret shows the same."""
    first = settled(0.1).area(*area)
    deadline = time.monotonic() + 0.8
    while time.monotonic() < deadline:
        take = settled(0.1).area(*area)
        if take != first:
            return {first, take}
    return {first}


def stop_seen(area, before, seconds=1.0):
    """The dialog as a stop of its Tab round shows it, soon after the key: a caret that the focus brings is lit as it
    comes and for 530 ms after, so that two stops whose only difference is where the caret stands differ. A dialog
    that a busy machine draws late still shows the stop before (the takes of it in "before") for a while: the take is
    the first that differs, or, where none does for a second, the stop before once more, as a round of one stop shows
    it."""
    take = settled(0.08).area(*area)
    deadline = time.monotonic() + seconds
    while take in before and time.monotonic() < deadline:
        take = settled(0.04).area(*area)
    return take


def stop_shown(area, stop, seconds=1.5):
    """Whether the dialog comes to show the stop (its takes as Tab came to it) soon after the key: a take made while the
    stop before is still drawn, or while the caret that the focus brings is dark, is made again until one is seen."""
    deadline = time.monotonic() + seconds
    while True:
        if settled(0.04).area(*area) in stop:
            return True
        if time.monotonic() > deadline:
            return False


def unchanged(before, after):
    """Whether two takes of an area show the same, but for a caret that may have blinked between them."""
    if before == after:
        return True
    caret = 2 * 20
    return sum(before[i:i + 3] != after[i:i + 3] for i in range(0, len(before), 3)) <= caret


def overlap(one, other):
    return min(one[1], other[1]) - max(one[0], other[0])


def focused():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


def walk_bars_only(walk, args, menus, ready):
    buttons, paired = walk.check_bars(menus, ready, args.place)
    print(f"{args.painter}: {buttons} bar buttons drawn, {paired} of them beside their menu items; {walk.checks} "
          f"checks, {len(walk.failures)} failed", flush=True)
    return 1 if walk.failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("painter")
    parser.add_argument("frame_x", type=int)
    parser.add_argument("frame_y", type=int)
    parser.add_argument("frame_width", type=int)
    parser.add_argument("frame_height", type=int)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--sample", type=int, default=4)
    parser.add_argument("--table", help="the painter context of commands.txt walked; by default the painter's name")
    parser.add_argument("--sheets", type=int, help="how many sheets are open, which the Window menu lists")
    parser.add_argument("--files", help="the folder whose files the commands that ask must leave as they were")
    parser.add_argument("--dialogs", default="0",
                        help="how many of the dialogs that items ask to open by their letters, drawn with the seed, "
                             "or all")
    parser.add_argument("--accelerators", action="store_true", help="give each accelerator that the menus show")
    parser.add_argument("--popup", action="append", default=[],
                        help="NAME@X,Y[@LETTERS]: the pop-up of commands.txt that a right click at the point of the "
                             "screen opens, whose items that ask are given, by the letters drawn for the items that "
                             "the table lists at its top where given")
    parser.add_argument("--statuses", help="the folder in which census_status_pictures told the status line's text "
                                           "of each item, and painted the line with it")
    parser.add_argument("--menus-of", help="the painter context whose menus, bars and dialogs the context has, which "
                                           "the table lists for the pop-ups of another object alone")
    parser.add_argument("--popups-at", help="census_status_pictures's popups.txt: the pop-ups of the sheet's objects, "
                                            "opened by the pointer and the keys, and their items that ask given")
    parser.add_argument("--caption-at", metavar="X,Y",
                        help="with --popups-at: where the caption of the sheet walked was drawn as it opened, on the "
                             "screen, which the active sheet's must be for its objects to be walked")
    parser.add_argument("--popup-dialogs", default="all",
                        help="with --popups-at: how many of the dialogs of the pop-ups' items that ask to open, drawn "
                             "with the seed, or all")
    parser.add_argument("--popup-enters", default="all",
                        help="with --popups-at: how many of those dialogs to open again and give Enter, drawn with the "
                             "seed, or all")
    parser.add_argument("--reopen", help="the keys that open the sheet again once an accelerator has ended it")
    parser.add_argument("--popup-keys", action="store_true",
                        help="with --popups-at: only open each pop-up by Shift+F10 and the menu key, the menus and "
                             "bars not walked, no item given")
    parser.add_argument("--popup-items", action="store_true",
                        help="with --popups-at: only give the pop-ups' items that ask, each pop-up opened by the right "
                             "button alone, the menus and bars not walked")
    parser.add_argument("--opens-popup", metavar="NAME",
                        help="only check that the key --by opens the pop-up of commands.txt so named (popup NAME), "
                             "over what the frame shows now")
    parser.add_argument("--popup-item", metavar="PATH",
                        help="only check the dialog that the keys --by open, the pop-up item's of commands.txt so "
                             "named (popup NAME > ITEM), over what the frame shows now: its Tab round, Esc, and Enter")
    parser.add_argument("--menu-item", metavar="PATH", action="append", default=[],
                        help="only check the dialog of the menu item of commands.txt so named, over what the frame "
                             "shows now: by Alt and its letters, its Tab round and Shift+Tab, Esc, and Enter where "
                             "its OK keeps")
    parser.add_argument("--enter-commits", action="store_true",
                        help="with --menu-item: Enter is given also to the dialogs whose OK commits, once the others "
                             "have been given theirs, and the files may change")
    parser.add_argument("--as-in-process", action="store_true",
                        help="with --menu-item: the sheet shows the object that the in-process census opens for the "
                             "context, and every Tab round is held against the table's count")
    parser.add_argument("--commits", action="store_true",
                        help="with --popup-item: the dialog's OK may store, and Enter is not held to keep the files")
    parser.add_argument("--may-stay-open", action="store_true",
                        help="with --popup-item: Enter may leave the dialog open, with what it needs not filled in, or "
                             "ask over it")
    parser.add_argument("--by", default="shift+F10",
                        help="the key that opens the pop-up, as xdotool names it; with --popup-item, the keys that "
                             "open the pop-up and give the item")
    parser.add_argument("--bar-states", action="store_true",
                        help="the bars as census_status_pictures told them are in the state that the screen shows: "
                             "each button is drawn down or up as the program held it, and each control of a bar as "
                             "drawn there")
    parser.add_argument("--bars-only", action="store_true",
                        help="only walk the menus and the bars, each bar button held against its menu item")
    parser.add_argument("--place", help="PLACE or PLACE=COUNT: the buttons of a bar stand there (top, bottom, left, "
                                        "right or floating), COUNT of them where given")
    parser.add_argument("--held", metavar="FOLDER",
                        help="only check that the painter bar, the text style bar and the colour bar are drawn as "
                             "census_status_pictures took them in the folder, as the program held them in the state "
                             "that the screen shows")
    parser.add_argument("--held-at", metavar="NAME",
                        help="with --held: only print the middle of the bar's item so named, as drawn in the take, "
                             "where the screen shows it, from the frame's top left corner")
    parser.add_argument("--caption", action="store_true",
                        help="only print how the caption of the first floating bar is drawn, active or inactive, "
                             "and its middle from the frame's top left corner")
    parser.add_argument("--button-at", metavar="PLACE",
                        help="only print the middle of the first bar button that stands at the place, from the "
                             "frame's top left corner")
    parser.add_argument("--drawn", action="append", default=[],
                        help="only check that the bars and menus draw these states: down:X,Y or up:X,Y for a bar "
                             "button, checked:PATH or unchecked:PATH for a menu item")
    args = parser.parse_args()
    walk = Walk(args)
    if args.button_at:
        return walk.print_button_at(args.button_at)
    if args.caption:
        return walk.print_caption()
    if args.drawn:
        walk.check_drawn_states(args.drawn)
        return 1 if walk.failures else 0
    if args.held:
        if args.held_at:
            return walk.print_held_at(args.held, args.held_at)
        held = walk.check_held(args.held)
        print(f"{args.painter}: {held} items of the painter, text style and colour bars drawn as held "
              f"{os.path.basename(args.held.rstrip('/'))}; {walk.checks} checks, {len(walk.failures)} failed",
              flush=True)
        return 1 if walk.failures else 0
    if args.menu_item:
        opened = [path for path in args.menu_item if walk.dialog_keys(path)]
        keeping = [path for path in opened if walk.table.default_keeps(path)]
        closed = walk.check_enter(keeping)
        # Those whose OK commits go last, as what they store may change what the others show.
        committing = [path for path in opened if args.enter_commits and walk.table.default_is(path) == "commits"]
        closed += walk.check_enter(committing, commits=True)
        print(f"{args.painter}: {len(opened)} items that ask given by their letters, their dialogs given Tab and Esc, "
              f"{len(keeping) + len(committing)} of them Enter ({len(committing)} committing), which closed "
              f"{len(closed)}; {walk.counted_rounds} of the "
              f"{len(walk.tab_stops)} Tab rounds held against the table's count of their dialog's tab stops, "
              f"{walk.back_rounds} gone back round by Shift+Tab; {walk.checks} checks, {len(walk.failures)} failed",
              flush=True)
        return 1 if walk.failures else 0
    if args.opens_popup or args.popup_item:
        if args.opens_popup:
            walk.check_popup_by(args.opens_popup, args.by)
        else:
            walk.check_popup_item_dialog(args.popup_item, args.by.split(), args.commits, args.may_stay_open)
        print(f"{args.painter}: {walk.checks} checks, {len(walk.failures)} failed", flush=True)
        return 1 if walk.failures else 0
    if walk.pictures:
        walk.strip = walk.find_strip(settled(0.3))
        walk.check("the status line shows as its pictures do", walk.strip is not None)
    if args.popup_keys:
        opened_popups, _ = walk.check_popups_at(args.popups_at, keys_only=True)
        print(f"{args.painter}: {opened_popups} pop-ups opened on the sheet's objects by the keys; {walk.checks} "
              f"checks, {len(walk.failures)} failed", flush=True)
        return 1 if walk.failures else 0
    if args.popup_items:
        _, asked = walk.check_popups_at(
            args.popups_at, count=None if args.popup_dialogs == "all" else int(args.popup_dialogs),
            enters=None if args.popup_enters == "all" else int(args.popup_enters), items_only=True)
        print(f"{args.painter}: {asked} dialogs of the pop-ups' items given Tab and Esc, {walk.popup_enters} of them "
              f"Enter; "
              f"{walk.counted_rounds} of the {len(walk.tab_stops)} Tab rounds held against the table's count of "
              f"their dialog's tab stops, {walk.back_rounds} gone back round by Shift+Tab; {walk.checks} checks, "
              f"{len(walk.failures)} failed", flush=True)
        return 1 if walk.failures else 0
    ready = walk.status(settled(0.3))
    # The menus as the full walk found them are kept beside the status texts, for walks of the bars alone after the
    # bars have moved, which change nothing that the menus show.
    kept = os.path.join(args.statuses, "menus.pickle") if args.statuses else None
    if args.bars_only and kept and os.path.exists(kept):
        with open(kept, "rb") as file:
            menus = pickle.load(file)
        return walk_bars_only(walk, args, menus, ready)
    menus = walk.walk_menus()
    if walk.table.known:
        walk.name_menus(menus)
    else:
        print(f"{args.painter}: no painter context {walk.table.context} in commands.txt; the menus are walked by "
              f"their pixels alone", flush=True)
    if kept:
        with open(kept, "wb") as file:
            pickle.dump(menus, file)
    exact = walk.check_statuses(menus, ready)
    if walk.named and walk.texts:
        marks, held = walk.check_marks()
        print(f"{args.painter}: {marks} items' check marks held against the menus' state, {held} of them checked",
              flush=True)
    by_pointer = walk.check_pictures_by_pointer(menus) if walk.pictures else 0
    if walk.pictures:
        print(f"{args.painter}: {exact} items' status texts checked as highlighted by the arrows, {by_pointer} picture "
              f"items' under the pointer", flush=True)
    for number, (_, items) in enumerate(menus, 1):
        drawn = "".join("g" if not item["enabled"] else "s" if "items" in item else "e" for item in items)
        print(f"{args.painter}: menu {number}: {drawn}", flush=True)
    if walk.named:
        print(f"{args.painter}: {len(walk.named)} items named as the table names them, "
              f"{', '.join(walk.table.tree())}", flush=True)
    count = sum(1 for _, items in menus for _ in walk.every_item(items))
    if args.bars_only:
        return walk_bars_only(walk, args, menus, ready)
    # The bars are matched with the menus as the walk found them, before Alt and the letters, which a sheet's
    # panel takes as its labels' mnemonics where no menu has the letter, changing what the commands apply to.
    buttons, paired = walk.check_bars(menus, ready, args.place)
    letters = walk.check_letters(menus)
    sampled = walk.check_greyed_items(menus, args.sample)
    # What OK does may change the sheet: Enter goes last.
    opened, keeping = walk.check_dialogs(None if args.dialogs == "all" else int(args.dialogs)) \
        if walk.named and args.dialogs != "0" else (0, [])
    if walk.named and args.accelerators:
        print(f"{args.painter}: {walk.check_accelerators()} accelerators given", flush=True)
    if opened:
        closed = walk.check_enter(keeping)
    # A click that chooses a pop-up's object leaves the rest unchosen, which the accelerators and the dialogs whose
    # Enter is given apply to.
    popup_dialogs = walk.check_popup_dialogs(args.popup) if walk.named else 0
    if opened:
        last = walk.check_last()
        popups = f", {walk.popups} of them opening a pop-up menu" if walk.popups else ""
        later = f" ({len(walk.last)} of them last, {last} of which asked)" if walk.last else ""
        print(f"{args.painter}: {opened} items that ask given by their letters{popups}, their dialogs given Tab and "
              f"Esc{later}, {len(keeping)} of them Enter, which closed {len(closed)} (seed {args.seed})", flush=True)
    if opened or args.popup:
        print(f"{args.painter}: {walk.counted_rounds} of the {len(walk.tab_stops)} Tab rounds held against the "
              f"table's count of their dialog's tab stops, {walk.back_rounds} gone back round by Shift+Tab",
              flush=True)
    if args.popup:
        print(f"{args.painter}: {popup_dialogs} dialogs of the pop-ups' items that ask given Tab and Esc, "
              f"{walk.popup_enters} of them Enter", flush=True)
    if args.popups_at and walk.named:
        opened_popups, asked = walk.check_popups_at(
            args.popups_at, count=None if args.popup_dialogs == "all" else int(args.popup_dialogs),
            enters=None if args.popup_enters == "all" else int(args.popup_enters))
        print(f"{args.painter}: {opened_popups} pop-ups opened on the sheet's objects by the pointer and the keys, "
              f"{asked} dialogs of their items given Tab and Esc, {walk.popup_enters} of them Enter; "
              f"{walk.counted_rounds} of the {len(walk.tab_stops)} Tab rounds held against the table's count of "
              f"their dialog's tab stops, {walk.back_rounds} gone back round by Shift+Tab", flush=True)
    print(f"{args.painter}: {len(menus)} menus, {count} items highlighted, {letters} menus by their letters, "
          f"{buttons} bar buttons drawn ({walk.buttons_down} down), {paired} of them beside their menu items, "
          f"{sampled} greyed items given "
          f"(seed {args.seed}); {walk.checks} checks, {len(walk.failures)} failed", flush=True)
    return 1 if walk.failures else 0


if __name__ == "__main__":
    sys.exit(main())

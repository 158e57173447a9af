#!/usr/bin/python3
"""The main window as a screen reader reads it: through the real AT-SPI bus.

Run inside `dbus-run-session`: starts the accessibility bus (at-spi-bus-launcher), a private
Xvfb display and the program (a copy in a folder of its own, starting on today's month, the
sexagenary names, the 六曜 and the 二十四節気 shown), then reads its tree with pyatspi: the
year and month spin buttons, the arrows, the page's table with today's cell and its column
headers, and a holiday's cell after November 2026 was typed into the year and month fields, as
a screen reader user would. It then changes the month from the page (keys, the wheel, the 表示
menu) and listens for what a screen reader hears: the table's new name and the focus on a day
of the new month. Then the day-count dialog's date fields are read as spin buttons, and 日を探す's
controls. Last, a day's events are opened from the keyboard (its list, then the event dialog),
every control named, and after an edit the day's cell is heard with its new name.
The tree as read is printed and written to the file given as the second argument.

Usage: atspi_tree_test.py PROGRAM TREE_FILE
"""

import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60
WEEKDAYS = "日月火水木金土"


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.2)


def start_display(env):
    """A private Xvfb on a display number it picks itself; tried again when another server
    took the same number at the same moment."""
    for _ in range(5):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().decode().strip()
        display = ":" + number
        probe = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
        if number and server.poll() is None and probe.returncode == 0:
            return server, display
        server.kill()
        server.wait()
    raise Failure("Xvfb did not start")


def start_accessibility_bus(env):
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    def bus_address():
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True, text=True, env=env)
        return reply.returncode == 0 and "unix:" in reply.stdout

    wait_for("the accessibility bus", bus_address)
    return launcher


def start_program(program, folder, env):
    app_dir = os.path.join(folder, "app")
    os.mkdir(app_dir)
    copy = shutil.copy(program, os.path.join(app_dir, "tavrene"))
    # A calendar of the user's with two appointments on 文化の日 2026, in floating time.
    calendar = os.path.join(folder, "personal.ics")
    with open(calendar, "w", encoding="utf-8") as ics:
        ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n")
        for uid, start, end, summary in (("a", "093000", "103000", "歯医者"),
                                         ("b", "190000", "210000", "会食")):
            ics.write(f"BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20261101T000000Z\r\n"
                      f"DTSTART:20261103T{start}\r\nDTEND:20261103T{end}\r\n"
                      f"SUMMARY:{summary}\r\nEND:VEVENT\r\n")
        ics.write("END:VCALENDAR\r\n")
    # A vdir calendar, which may be written, with a meeting on the day after today (before it
    # at the month's end): today's cell reads as without events.
    work = os.path.join(folder, "work")
    os.mkdir(work)
    with open(os.path.join(work, "meeting.ics"), "w", encoding="utf-8") as ics:
        day = meeting_day(datetime.date.today()).strftime("%Y%m%d")
        ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                  f"UID:meeting\r\nDTSTAMP:20261101T000000Z\r\nDTSTART:{day}T150000\r\n"
                  f"DTEND:{day}T160000\r\nSUMMARY:打ち合わせ\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    with open(os.path.join(app_dir, "Tavrene.ini"), "w", encoding="utf-8") as settings:
        settings.write("[Option]\nYrmn=1\nEto=1\nRokuyo=1\nSekki=1\n")
        settings.write(f"[Calendars]\nCount=2\nPath1={calendar}\nShown1=1\n"
                       f"Path2={work}\nShown2=1\n")
    program_env = dict(env)
    program_env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    with open(os.path.join(folder, "program.log"), "w") as log:
        return subprocess.Popen([copy], env=program_env, stdout=subprocess.DEVNULL, stderr=log)


def meeting_day(today):
    following = today + datetime.timedelta(days=1)
    return following if following.month == today.month else today - datetime.timedelta(days=1)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find_all(node, test, found=None):
    found = [] if found is None else found
    if test(node):
        found.append(node)
    for child in children(node):
        if child is not None:
            find_all(child, test, found)
    return found


def describe(node, depth, lines):
    import pyatspi
    role = node.getRoleName()
    line = "  " * depth + f"[{role}] {node.name!r}"
    if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON):
        text = node.queryText()
        line += f" text={text.getText(0, text.characterCount)!r}"
    if node.getRole() == pyatspi.ROLE_SPIN_BUTTON:
        value = node.queryValue()
        line += (f" value={value.currentValue:g} range={value.minimumValue:g}.."
                 f"{value.maximumValue:g} step={value.minimumIncrement:g}")
    if node.getRole() == pyatspi.ROLE_TABLE:
        table = node.queryTable()
        line += f" rows={table.nRows} columns={table.nColumns}"
    if node.getRole() == pyatspi.ROLE_TABLE_CELL:
        states = node.getState()
        if states.contains(pyatspi.STATE_SELECTED):
            line += " selected"
    lines.append(line)
    for child in children(node):
        if child is not None:
            describe(child, depth + 1, lines)
    return lines


def expect(condition, message):
    if not condition:
        raise Failure(message)


def named(nodes, name):
    return [node for node in nodes if node.name == name]


def month_shape(day):
    """The first day's column (Sunday 0) and the number of week rows of day's month."""
    first = day.replace(day=1)
    following = (first + datetime.timedelta(days=32)).replace(day=1)
    column = first.isoweekday() % 7
    return column, (column + (following - first).days + 6) // 7


def action_index(node, wanted):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    expect(wanted in names, f"{node.name}: no action {wanted}: {names!r}")
    return action, names.index(wanted)


def do_action(node, wanted):
    action, index = action_index(node, wanted)
    action.doAction(index)


def check_spin_button(spin, value, minimum, maximum):
    """A year, month or day field with its arrows: one spin button with its value and range."""
    import pyatspi
    expect(spin.getRole() == pyatspi.ROLE_SPIN_BUTTON, spin.name + " is not a spin button")
    numbers = spin.queryValue()
    got = (numbers.currentValue, numbers.minimumValue, numbers.maximumValue,
           numbers.minimumIncrement)
    expect(got == (value, minimum, maximum, 1), f"{spin.name}: value, range, step {got!r}")
    expect(spin.queryText().getText(0, -1) == str(value), spin.name + "'s text")
    action_index(spin, "increase")
    action_index(spin, "decrease")
    expect(spin.getState().contains(pyatspi.STATE_EDITABLE), spin.name + " is not editable")


def check_column_headers(page, what):
    table = page.queryTable()
    headers = [table.getColumnHeader(column) for column in range(7)]
    names = [header.name if header is not None else None for header in headers]
    expect(names == list(WEEKDAYS), f"{what}: column headers {names!r}")


def check_tree(app, today, tree_lines):
    import pyatspi

    spins = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_SPIN_BUTTON)
    expect(len(named(spins, "年")) == 1, "no spin button 年: " + repr([e.name for e in spins]))
    expect(len(named(spins, "月")) == 1, "no spin button 月: " + repr([e.name for e in spins]))
    year_edit = named(spins, "年")[0]
    month_edit = named(spins, "月")[0]
    check_spin_button(year_edit, today.year, 1970, 2050)
    check_spin_button(month_edit, today.month, 1, 12)

    buttons = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    for name in ("年を増やす", "年を減らす", "月を増やす", "月を減らす"):
        expect(len(named(buttons, name)) == 1, "no button named " + name)
    expect(all(button.name for button in buttons), "a button without a name")

    tables = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
    expect(len(tables) == 1, "the page is not one table")
    page = tables[0]
    expect(page.name.startswith(f"{today.year}年 {today.month}月 "),
           "the table's name is not the heading: " + page.name)
    table = page.queryTable()
    first_column, rows = month_shape(today)
    expect((table.nRows, table.nColumns) == (rows, 7), f"not {rows} rows of 7")
    headers = [n.name for n in children(page) if n.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER]
    expect(headers == list(WEEKDAYS), "column headers: " + repr(headers))
    for column in range(first_column):
        blank = table.getAccessibleAt(0, column)
        expect(blank is not None and blank.name == "", "a day of the last month is not blank")
    check_column_headers(page, "today's month")
    place = first_column + today.day - 1
    cell = table.getAccessibleAt(place // 7, place % 7)
    weekday = WEEKDAYS[place % 7]
    expect(cell.name.startswith(f"{today.month}月{today.day}日 {weekday}曜日 ") and
           cell.name.endswith(" 今日"), "today's cell: " + cell.name)
    days = find_all(page, lambda n: n.getRole() == pyatspi.ROLE_TABLE_CELL)
    expect([c.name for c in days if "今日" in c.name] == [cell.name], "today is not one cell")
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    expect(extents.width == 102 and extents.height == 102, "today's cell is not one cell big")

    describe(app, 0, tree_lines)

    # A screen reader user types another month; the table is read anew.
    year_edit.queryEditableText().setTextContents("2026")
    month_edit.queryEditableText().setTextContents("11")
    wait_for("November's table", lambda: page.name.startswith("2026年 11月 "))
    expect(page.queryTable().nRows == 5, "November 2026 is not 5 rows")
    holiday = page.queryTable().getAccessibleAt(0, 2)
    expect(holiday.name.startswith("11月3日 火曜日 文化の日 "), "3 November: " + holiday.name)
    # The user's appointments end the day's reading, read after the window came up.
    wait_for("the appointments of 3 November",
             lambda: page.queryTable().getAccessibleAt(0, 2).name.endswith(
                 "予定 2 件: 9:30 歯医者、19:00 会食"))
    tree_lines.append("")
    tree_lines.append("After 2026 and 11 were typed into 年 and 月:")
    describe(page, 0, tree_lines)

    # December 2026 begins on a Tuesday, August 2027 on a Sunday: every column has its header.
    month_edit.queryValue().currentValue = 12
    wait_for("December's table", lambda: page.name.startswith("2026年 12月 "))
    check_column_headers(page, "December 2026")
    do_action(year_edit, "increase")
    wait_for("December 2027's table", lambda: page.name.startswith("2027年 12月 "))
    for _ in range(4):
        do_action(month_edit, "decrease")
    wait_for("August's table", lambda: page.name.startswith("2027年 8月 "))
    expect(year_edit.queryValue().currentValue == 2027, "the year's value after its arrow")
    expect(month_edit.queryValue().currentValue == 8, "the month's value after its arrow")
    check_column_headers(page, "August 2027")
    tree_lines.append("")
    tree_lines.append("Column headers of December 2026 and August 2027: " + " ".join(WEEKDAYS))
    return year_edit, month_edit, page


def step_month(year, month, months):
    index = year * 12 + month - 1 + months
    return index // 12, index % 12 + 1


class Listener:
    """What a screen reader hears from the program: name changes and focus changes."""

    def __init__(self):
        import pyatspi
        self.heard = []
        pyatspi.Registry.registerEventListener(
            self.on_event, "object:property-change:accessible-name",
            "object:state-changed:focused")

    def on_event(self, event):
        try:
            name = event.source.name
            role = event.source.getRoleName()
        except Exception:  # the object went away meanwhile
            return
        self.heard.append((event.type, event.detail1, role, name))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait(self, what, test):
        def probe():
            self.pump()
            return any(test(*heard) for heard in self.heard)
        wait_for(what, probe, timeout=20)


def xdotool(env, *arguments):
    subprocess.run(["xdotool", *arguments], env=env, check=True, stdout=subprocess.DEVNULL)


def focus_page(app, program, env):
    """The program's window to the front and the keyboard to its page."""
    import pyatspi
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(program.pid), "--name", "Tavrene"], env=env,
                            capture_output=True, text=True, check=True).stdout.split()[0]
    xdotool(env, "windowfocus", "--sync", window)
    scroll_box = find_all(app, lambda n: n.name == "カレンダー")[0]
    scroll_box.queryComponent().grabFocus()
    wait_for("the page's keyboard", lambda: scroll_box.getState().contains(pyatspi.STATE_FOCUSED))


def check_month_changes(app, program, env, today, year_edit, tree_lines):
    """Each way of changing the month from the page is heard: the table's name, then the day."""
    import pyatspi
    page = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)[0]
    # Back to today's month, then the keyboard to the page, as after the start.
    year_edit.queryValue().currentValue = today.year
    month = named(find_all(app, lambda n: n.getRole() == pyatspi.ROLE_SPIN_BUTTON), "月")[0]
    month.queryValue().currentValue = today.month
    wait_for("today's table", lambda: page.name.startswith(f"{today.year}年 {today.month}月 "))
    focus_page(app, program, env)
    extents = page.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def wheel_down():
        xdotool(env, "mousemove", str(extents.x + 200), str(extents.y + 200))
        xdotool(env, "keydown", "shift", "click", "5", "keyup", "shift")

    def menu_item(prefix):
        items = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and
                         n.name.startswith(prefix))
        expect(len(items) == 1, "no menu item " + prefix)
        return lambda: do_action(items[0], "press")

    steps = [
        ("PageDown", lambda: xdotool(env, "key", "Next"), 1),
        ("Ctrl+PageUp", lambda: xdotool(env, "key", "ctrl+Prior"), -12),
        ("Home", lambda: xdotool(env, "key", "Home"), None),
        ("Shift+wheel", wheel_down, 1),
        ("表示 > 前の月", menu_item("前の月"), -1),
        ("表示 > 次の年", menu_item("次の年"), 12),
    ]
    listener = Listener()
    shown = (today.year, today.month)
    tree_lines.append("")
    tree_lines.append("Heard after a month change from the page:")
    for what, act, months in steps:
        shown = (today.year, today.month) if months is None else step_month(*shown, months)
        heading = f"{shown[0]}年 {shown[1]}月 "
        day = today.day if shown == (today.year, today.month) else 1
        cell = f"{shown[1]}月{day}日 "
        listener.heard.clear()
        act()
        listener.wait(what + ": the table's name " + heading,
                      lambda kind, detail, role, name: kind.startswith(
                          "object:property-change:accessible-name") and role == "table" and
                      name.startswith(heading))
        listener.wait(what + ": the focus on " + cell,
                      lambda kind, detail, role, name: kind.startswith(
                          "object:state-changed:focused") and detail == 1 and
                      role == "table cell" and name.startswith(cell))
        for kind, detail, role, name in listener.heard:
            if kind.startswith("object:property-change") or detail == 1:
                tree_lines.append(f"  {what}: {kind} [{role}] {name!r}")


def open_dialog(app, title):
    """Presses the menu item that starts with title and waits for the window of that title."""
    import pyatspi
    items = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and
                     n.name.startswith(title))
    expect(len(items) == 1, "no menu item " + title)
    do_action(items[0], "press")

    def dialog():
        frames = [n for n in children(app) if n is not None and n.name == title]
        return frames[0] if frames else None

    return wait_for("the dialog " + title, dialog)


def check_day_count(app, tree_lines):
    """The day-count dialog's date fields read as spin buttons too."""
    import pyatspi
    days = open_dialog(app, "日数計算")
    spins = find_all(days, lambda n: n.getRole() == pyatspi.ROLE_SPIN_BUTTON)
    names = [spin.name for spin in spins]
    expected = [side + unit for side in ("開始", "終了") for unit in "年月日"]
    expect(sorted(names) == sorted(expected), "the day-count spin buttons: " + repr(names))
    for spin in spins:
        limits = {"年": (1970, 2050), "月": (1, 12), "日": (1, 31)}[spin.name[-1]]
        check_spin_button(spin, int(spin.queryText().getText(0, -1)), *limits)
    tree_lines.append("")
    tree_lines.append("The day-count dialog:")
    describe(days, 0, tree_lines)
    close = [n for n in find_all(days, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
             if n.name.startswith("閉じる")]
    expect(len(close) == 1, "no button 閉じる")
    do_action(close[0], "press")


def check_find_days(app, program, env, today, tree_lines):
    """日を探す: every control named, and the list's lines read as the command prints them."""
    import pyatspi
    search = open_dialog(app, "日を探す")
    controls = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PUSH_BUTTON,
                pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST)
    # A combo box's own popup list is read through the combo box.
    found = find_all(search, lambda n: n.getRole() in controls and not (
        n.getRole() == pyatspi.ROLE_LIST and n.parent.getRole() == pyatspi.ROLE_COMBO_BOX))
    unnamed = [n.getRoleName() for n in found if not n.name]
    expect(not unnamed, "unnamed controls in 日を探す: " + repr(unnamed))
    lists = [n for n in found if n.getRole() == pyatspi.ROLE_LIST]
    expect(len(lists) == 1 and lists[0].name == "該当する日",
           "the list of found days: " + repr([n.name for n in lists]))
    # Nothing checked: every day from today, the first as the command prints it.
    first = today.isoformat()
    printed = subprocess.run([program, "--find-days", "--from", first, "--to", first],
                             env=env, capture_output=True, text=True, check=True).stdout
    read = lists[0].getChildAtIndex(0).name
    expect(read + "\n" == printed, f"the first day reads {read!r}, the command prints {printed!r}")
    tree_lines.append("")
    tree_lines.append(f"日を探す: {len(found)} controls, all named; the list "
                      f"{lists[0].name!r} with {lists[0].childCount} days, the first {read!r}")
    close = [n for n in found if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
             n.name.startswith("閉じる")]
    expect(len(close) == 1, "no button 閉じる in 日を探す")
    do_action(close[0], "press")


def check_event_editing(app, program, env, today, folder, tree_lines):
    """The day's list and the event dialog from the keyboard, every control named; after an edit
    the day's cell is heard with its new name."""
    import pyatspi
    page = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)[0]
    listener = Listener()
    day = meeting_day(today)
    focus_page(app, program, env)
    xdotool(env, "key", "Home")
    wait_for("today's table", lambda: page.name.startswith(f"{today.year}年 {today.month}月 "))
    xdotool(env, "key", "Right" if day > today else "Left")
    listener.wait("the focus on the meeting's day",
                  lambda kind, detail, role, name: kind.startswith("object:state-changed:focused")
                  and detail == 1 and role == "table cell" and "打ち合わせ" in name)
    xdotool(env, "key", "Return")
    title = f"{day.month}月{day.day}日の予定"

    def window(name):
        frames = [n for n in children(app) if n is not None and n.name == name]
        return frames[0] if frames else None

    day_list = wait_for("the window " + title, lambda: window(title))
    controls = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX,
                pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT,
                pyatspi.ROLE_ENTRY)

    def named_controls(dialog, what):
        found = find_all(dialog, lambda n: n.getRole() in controls and not (
            n.getRole() == pyatspi.ROLE_LIST and n.parent.getRole() == pyatspi.ROLE_COMBO_BOX))
        unnamed = [n.getRoleName() for n in found if not n.name]
        expect(not unnamed, f"unnamed controls in {what}: {unnamed!r}")
        return found

    found = named_controls(day_list, title)
    lists = [n for n in found if n.getRole() == pyatspi.ROLE_LIST]
    expect(len(lists) == 1 and lists[0].name == "予定の一覧", "the day's list: " +
           repr([n.name for n in lists]))
    rows = [child.name for child in children(lists[0])]
    expect(len(rows) == 1 and "15:00" in rows[0] and "打ち合わせ" in rows[0],
           "the day's rows: " + repr(rows))
    tree_lines.append("")
    tree_lines.append(f"{title}:")
    describe(day_list, 0, tree_lines)

    def button(dialog, prefix):
        buttons = [n for n in find_all(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
                   if n.name.startswith(prefix)]
        expect(len(buttons) == 1, f"no button {prefix}")
        return buttons[0]

    do_action(button(day_list, "編集"), "press")
    editor = wait_for("the window 予定の編集", lambda: window("予定の編集"))
    found = named_controls(editor, "予定の編集")
    summaries = [n for n in found if n.name == "件名"]
    expect(len(summaries) == 1, "no field 件名: " + repr([n.name for n in found]))
    expect(summaries[0].queryText().getText(0, -1) == "打ち合わせ", "件名 does not show the event")
    tree_lines.append("")
    tree_lines.append("予定の編集:")
    describe(editor, 0, tree_lines)
    summaries[0].queryEditableText().setTextContents("定例会")
    listener.heard.clear()
    do_action(button(editor, "OK"), "press")
    listener.wait("the day's cell with its new name",
                  lambda kind, detail, role, name: role == "table cell" and "定例会" in name)
    with open(os.path.join(folder, "work", "meeting.ics"), encoding="utf-8") as item:
        expect("SUMMARY:定例会" in item.read(), "the item does not hold the new title")
    wait_for("the list's new row", lambda: any(
        "定例会" in child.name for child in children(lists[0])))
    tree_lines.append("Heard after the edit:")
    for kind, detail, role, name in listener.heard:
        if role == "table cell" and "定例会" in name:
            tree_lines.append(f"  {kind} [{role}] {name!r}")
    do_action(button(day_list, "閉じる"), "press")


def main():
    program, tree_file = sys.argv[1], sys.argv[2]
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("run me inside dbus-run-session", file=sys.stderr)
        return 2
    signal.alarm(4 * TIMEOUT)
    processes = []
    with tempfile.TemporaryDirectory() as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env.update({"HOME": folder, "XDG_RUNTIME_DIR": runtime,
                    "XDG_CONFIG_HOME": os.path.join(folder, "config")})
        try:
            server, display = start_display(env)
            processes.append(server)
            env["DISPLAY"] = display
            processes.append(start_accessibility_bus(env))
            os.environ.update(env)
            import pyatspi
            today = datetime.date.today()  # the program takes its today as it starts
            processes.append(start_program(program, folder, env))

            def application():
                desktop = pyatspi.Registry.getDesktop(0)
                for app in children(desktop):
                    if app is not None and app.name == "Tavrene":
                        tables = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
                        if tables and tables[0].name:
                            return app
                return None

            app = wait_for("the program on the accessibility bus", application)
            lines = []
            year_edit, _, _ = check_tree(app, today, lines)
            check_month_changes(app, processes[-1], env, today, year_edit, lines)
            check_day_count(app, lines)
            check_find_days(app, program, env, today, lines)
            check_event_editing(app, processes[-1], env, today, folder, lines)
            text = "\n".join(lines) + "\n"
            sys.stdout.write(text)
            with open(tree_file, "w", encoding="utf-8") as out:
                out.write(text)
        except Failure as failure:
            log = os.path.join(folder, "program.log")
            if os.path.exists(log):
                sys.stderr.write(open(log, encoding="utf-8", errors="replace").read())
            print("FAILED:", failure, file=sys.stderr)
            return 1
        finally:
            for process in reversed(processes):
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())

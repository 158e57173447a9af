#!/usr/bin/python3
"""The main window as a screen reader reads it: through the real AT-SPI bus.

Run inside `dbus-run-session`: starts the accessibility bus (at-spi-bus-launcher), a private
Xvfb display and the program (a copy in a folder of its own, starting on today's month, the
sexagenary names, the 六曜 and the 二十四節気 shown), then reads its tree with pyatspi: the
year and month edits, the arrows, the page's table with today's cell, and a holiday's cell
after November 2026 was typed into the year and month edits, as a screen reader user would.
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
    with open(os.path.join(app_dir, "Tavrene.ini"), "w", encoding="utf-8") as settings:
        settings.write("[Option]\nYrmn=1\nEto=1\nRokuyo=1\nSekki=1\n")
    program_env = dict(env)
    program_env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    with open(os.path.join(folder, "program.log"), "w") as log:
        return subprocess.Popen([copy], env=program_env, stdout=subprocess.DEVNULL, stderr=log)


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
    if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        text = node.queryText()
        line += f" text={text.getText(0, text.characterCount)!r}"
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


def check_tree(app, today, tree_lines):
    import pyatspi

    edits = find_all(app, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    expect(len(named(edits, "年")) == 1, "no edit named 年: " + repr([e.name for e in edits]))
    expect(len(named(edits, "月")) == 1, "no edit named 月: " + repr([e.name for e in edits]))
    year_edit = named(edits, "年")[0]
    month_edit = named(edits, "月")[0]
    expect(year_edit.queryText().getText(0, -1) == str(today.year), "the year edit's text")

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
        expect(table.getAccessibleAt(0, column) is None, "a day of the last month is a cell")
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
    tree_lines.append("")
    tree_lines.append("After 2026 and 11 were typed into 年 and 月:")
    describe(page, 0, tree_lines)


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
            check_tree(app, today, lines)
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

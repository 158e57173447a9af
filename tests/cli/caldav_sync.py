#!/usr/bin/python3
"""Tavrene's writes carried to a real CalDAV server and back: Radicale on a free port of this
machine with a storage folder of its own, and vdirsyncer syncing two vdir roots with it, the
laptop that Tavrene writes to and a phone that sees what the server has.

- an event made with `tavrene --add-event` reaches the phone with its UID, times and zone;
- a change made on the phone comes back and `tavrene --agenda` shows it;
- one occurrence of a series changed with Tavrene's item patcher reaches the phone as an
  override in the same item, not as an event of its own.

Usage: caldav_sync.py TAVRENE ITEM_PATCH_TOOL"""

import datetime
import os
import socket
import subprocess
import sys
import tempfile
import time
import zoneinfo

import icalendar
import recurring_ical_events

TOKYO = zoneinfo.ZoneInfo("Asia/Tokyo")

SERIES = """BEGIN:VCALENDAR\r
VERSION:2.0\r
PRODID:-//Tavrene tests//EN\r
BEGIN:VEVENT\r
UID:weekly-review\r
DTSTAMP:20270101T000000Z\r
DTSTART;TZID=Asia/Tokyo:20270303T100000\r
DTEND;TZID=Asia/Tokyo:20270303T110000\r
RRULE:FREQ=WEEKLY;COUNT=4\r
SUMMARY:週次レビュー\r
X-PHONE-COLOR:teal\r
END:VEVENT\r
END:VCALENDAR\r
"""

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.2)
    return False


def write_whole(path, text):
    # As a sync tool writes an item: a new file renamed over the old one.
    with open(path + ".tmp", "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def items(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".ics"))


def read_calendar(path):
    with open(path, "rb") as f:
        return icalendar.Calendar.from_ical(f.read())


def main():
    tavrene, patch_tool = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        port = free_port()
        server = subprocess.Popen(
            ["radicale", "-C", "/dev/null", "--server-hosts", "127.0.0.1:%d" % port,
             "--storage-filesystem-folder", os.path.join(work, "store"), "--auth-type", "none",
             "--rights-type", "owner_only", "--logging-level", "warning"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_for_port(port):
                print("FAIL Radicale did not start")
                return 1
            return run(work, port, tavrene, patch_tool)
        finally:
            server.terminate()
            server.wait(30)


def run(work, port, tavrene, patch_tool):
    laptop = os.path.join(work, "laptop")
    phone = os.path.join(work, "phone")
    os.makedirs(os.path.join(laptop, "personal"))
    os.makedirs(phone)
    config = os.path.join(work, "vdirsyncer.conf")
    with open(config, "w") as f:
        f.write("""[general]
status_path = "%(work)s/status/"
[pair laptop]
a = "laptop_local"
b = "server"
collections = ["from a"]
[storage laptop_local]
type = "filesystem"
path = "%(laptop)s/"
fileext = ".ics"
[storage server]
type = "caldav"
url = "http://127.0.0.1:%(port)d/"
username = "user"
password = "unused"
[pair phone]
a = "phone_local"
b = "server"
collections = ["from b"]
[storage phone_local]
type = "filesystem"
path = "%(phone)s/"
fileext = ".ics"
""" % {"work": work, "laptop": laptop, "phone": phone, "port": port})
    environment = dict(os.environ, HOME=work, TZ="Asia/Tokyo")

    def vdirsyncer(*arguments):
        done = subprocess.run(["vdirsyncer", "-c", config, *arguments], input="y\n" * 8,
                              capture_output=True, text=True, env=environment, timeout=120)
        if done.returncode != 0:
            print(done.stdout + done.stderr)
        return done.returncode == 0

    def sync(*pairs):
        return all(vdirsyncer("sync", pair) for pair in pairs)

    # 1. A new event from the command line reaches the phone as it was written.
    made = subprocess.run([tavrene, "--add-event", "会議", "--start", "2027-03-10T10:00",
                           "--location", "本社 5F", "--calendar",
                           os.path.join(laptop, "personal")],
                          capture_output=True, text=True, env=environment, timeout=60)
    check(made.returncode == 0, "--add-event writes the item: " + made.stderr.strip())
    uid = os.path.basename(made.stdout.strip())[:-len(".ics")]
    check(vdirsyncer("discover", "laptop") and sync("laptop"), "the laptop syncs up")
    check(vdirsyncer("discover", "phone") and sync("phone"), "the phone syncs down")
    phone_items = items(os.path.join(phone, "personal"))
    check(phone_items == [uid + ".ics"], "the phone has the one new item: %s" % phone_items)
    event = read_calendar(os.path.join(phone, "personal", uid + ".ics")).walk("VEVENT")[0]
    start = event.get("DTSTART")
    check(str(event.get("UID")) == uid, "with its UID")
    check(start.params.get("TZID") == "Asia/Tokyo" and
          start.dt == datetime.datetime(2027, 3, 10, 10, 0, tzinfo=TOKYO),
          "at 10:00 Tokyo time with its zone: %s %s" % (start.params, start.dt))
    check(event.get("DTEND").dt - start.dt == datetime.timedelta(hours=1), "for an hour")

    # 2. Changed on the phone, synced through the server, read by tavrene.
    phone_path = os.path.join(phone, "personal", uid + ".ics")
    with open(phone_path, encoding="utf-8", newline="") as f:
        text = f.read()
    write_whole(phone_path, text.replace("SUMMARY:会議", "SUMMARY:会議（場所変更）"))
    check(sync("phone", "laptop"), "the phone's change syncs up and down")
    agenda = subprocess.run([tavrene, "--agenda", "--tsv", "--months", "2027-03", "--calendar",
                             os.path.join(laptop, "personal")],
                            capture_output=True, text=True, env=environment, timeout=60)
    check("会議（場所変更）" in agenda.stdout, "the agenda shows the change: " + agenda.stdout)

    # 3. One occurrence changed with the patcher: an override in the same item.
    series_path = os.path.join(laptop, "personal", "weekly-review.ics")
    write_whole(series_path, SERIES)
    check(sync("laptop", "phone"), "the series syncs")
    patched = subprocess.run([patch_tool, series_path, "weekly-review", "occurrence-title",
                              "20270317T010000Z", "週次レビュー（拡大版）"],
                             capture_output=True, text=True, timeout=60)
    check(patched.returncode == 0, "the patcher changes the occurrence: " + patched.stderr)
    write_whole(series_path, patched.stdout)
    check(sync("laptop", "phone"), "the change syncs")
    phone_items = items(os.path.join(phone, "personal"))
    check(len(phone_items) == 2, "no event of its own on the phone: %s" % phone_items)
    calendar = read_calendar(os.path.join(phone, "personal", "weekly-review.ics"))
    events = calendar.walk("VEVENT")
    check(len(events) == 2 and all(str(e.get("UID")) == "weekly-review" for e in events) and
          sum(1 for e in events if e.get("RECURRENCE-ID") is not None) == 1,
          "the phone's item holds the series and its override")
    check(any(e.get("X-PHONE-COLOR") == "teal" for e in events), "another program's property stays")
    occurrences = recurring_ical_events.of(calendar).between(datetime.date(2027, 3, 1),
                                                             datetime.date(2027, 4, 1))
    titles = sorted((o.get("DTSTART").dt.date().isoformat(), str(o.get("SUMMARY")))
                    for o in occurrences)
    check(titles == [("2027-03-03", "週次レビュー"), ("2027-03-10", "週次レビュー"),
                     ("2027-03-17", "週次レビュー（拡大版）"), ("2027-03-24", "週次レビュー")],
          "the phone's reader lists the changed occurrence in its place: %s" % titles)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

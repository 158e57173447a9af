#!/usr/bin/python3
"""Edits applied to items in the shapes real clients write, read back by outside readers.

For each item and each edit (change the title, move the series by a day, change one
occurrence, delete one occurrence) the patcher's result is parsed with python3-icalendar before
and after: every property other than those the edit changes is equal in value and parameters,
in every component. python3-recurring-ical-events and `khal list` then list exactly the
occurrences intended: those they listed before, changed as the edit says.

Usage: item_patch_readers.py ITEM_PATCH_TOOL [ITEM...]"""

import datetime
import os
import subprocess
import sys
import tempfile
import zoneinfo

import icalendar
import recurring_ical_events

TZ = "Asia/Tokyo"
FIRST, LAST = datetime.date(2026, 1, 1), datetime.date(2026, 4, 30)
NEW_TITLE = "新しい題, 改め; 第2版"
ONE_TITLE = "今回だけ"

THUNDERBIRD = r"""BEGIN:VCALENDAR
PRODID:-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN
VERSION:2.0
BEGIN:VTIMEZONE
TZID:Asia/Tokyo
X-LIC-LOCATION:Asia/Tokyo
BEGIN:STANDARD
TZOFFSETFROM:+0900
TZOFFSETTO:+0900
TZNAME:JST
DTSTART:19700101T000000
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
CREATED:20251201T010203Z
LAST-MODIFIED:20251202T010203Z
DTSTAMP:20251202T010203Z
UID:6f1c7a52-1d2e-4b5a-9c1e-0a7b3c9d2e11
SUMMARY:定例ミーティング
RRULE:FREQ=WEEKLY;COUNT=6
DTSTART;TZID=Asia/Tokyo:20260105T100000
DTEND;TZID=Asia/Tokyo:20260105T110000
DESCRIPTION;ALTREP="data:text/html,%3Cp%3E%E8%AD%B0%E9%A1%8C%3C%2Fp%3E":議題
X-MOZ-GENERATION:3
X-MOZ-LASTACK:20251202T010203Z
SEQUENCE:2
TRANSP:OPAQUE
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER;VALUE=DURATION:-PT15M
DESCRIPTION:Default Mozilla Description
END:VALARM
END:VEVENT
END:VCALENDAR
"""

# A zone of its own name, an EXDATE, and an alarm with Apple's own properties.
APPLE = r"""BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Apple Inc.//macOS 14.2//EN
CALSCALE:GREGORIAN
X-WR-CALNAME:仕事
BEGIN:VTIMEZONE
TZID:Tokyo Custom
BEGIN:STANDARD
DTSTART:19510908T010000
TZOFFSETFROM:+0900
TZOFFSETTO:+0900
TZNAME:JST
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
CREATED:20251201T000000Z
UID:8A1F1D8E-5C3B-4A77-9D0B-2E5C1F2A3B4C
DTEND;TZID=Tokyo Custom:20260106T150000
TRANSP:OPAQUE
X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC
SUMMARY:設計レビュー
LAST-MODIFIED:20251201T000000Z
DTSTAMP:20251201T000000Z
DTSTART;TZID=Tokyo Custom:20260106T140000
SEQUENCE:0
RRULE:FREQ=WEEKLY;UNTIL=20260216T145959Z
EXDATE;TZID=Tokyo Custom:20260120T140000
X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-APPLE-RADIUS=70;X-TITLE="東京駅":geo:35.681236,139.767125
LOCATION:東京駅
BEGIN:VALARM
X-WR-ALARMUID:1C2D3E4F-AAAA-BBBB-CCCC-111122223333
UID:1C2D3E4F-AAAA-BBBB-CCCC-111122223333
TRIGGER:-PT10M
ATTACH;VALUE=URI:Chord
ACTION:AUDIO
X-APPLE-DEFAULT-ALARM:TRUE
END:VALARM
END:VEVENT
END:VCALENDAR
"""

GOOGLE_EVENT = r"""BEGIN:VEVENT
DTSTART:20260107T030000Z
DTEND:20260107T040000Z
RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=5
DTSTAMP:20251215T000000Z
%sUID:3k9v0c1q2r3s4t5u6v7w8x9y0z@google.com
ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;CN="Tanaka, Hanako";X-NUM-GUESTS=0:mailto:hanako@example.com
ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=taro@example.com;X-NUM-GUESTS=0:mailto:taro@example.com
X-GOOGLE-CONFERENCE:https://meet.google.com/abc-defg-hij
CREATED:20251215T000000Z
DESCRIPTION:
LAST-MODIFIED:20251215T000000Z
LOCATION:
SEQUENCE:0
STATUS:CONFIRMED
SUMMARY:昼食会
TRANSP:OPAQUE
END:VEVENT
"""

GOOGLE_HEAD = r"""BEGIN:VCALENDAR
PRODID:-//Google Inc//Google Calendar 70.9054//EN
VERSION:2.0
CALSCALE:GREGORIAN
X-WR-CALNAME:family
X-WR-TIMEZONE:Asia/Tokyo
"""

GOOGLE = GOOGLE_HEAD + GOOGLE_EVENT % "" + "END:VCALENDAR\n"
GOOGLE_INVITATION = (GOOGLE_HEAD + GOOGLE_EVENT % "ORGANIZER;CN=Boss:mailto:boss@example.com\n"
                     + "END:VCALENDAR\n")

OUTLOOK_UID = ("040000008200E00074C5B7101A82E00800000000B0E1C2D3E4F5D9010000000000000000100000"
               "00A1B2C3D4E5F60718293A4B5C6D7E8F90")

# A Windows zone name, quoted; an HTML copy of the description; an instance renamed.
OUTLOOK = r"""BEGIN:VCALENDAR
PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN
VERSION:2.0
X-MS-OLK-FORCEINSPECTOROPEN:TRUE
BEGIN:VTIMEZONE
TZID:Tokyo Standard Time
BEGIN:STANDARD
DTSTART:16010101T000000
TZOFFSETFROM:+0900
TZOFFSETTO:+0900
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
CLASS:PUBLIC
CREATED:20251210T000000Z
DESCRIPTION:月次の報告\n
DTEND;TZID="Tokyo Standard Time":20260108T100000
DTSTAMP:20251210T000000Z
DTSTART;TZID="Tokyo Standard Time":20260108T090000
LAST-MODIFIED:20251210T000000Z
PRIORITY:5
RRULE:FREQ=WEEKLY;COUNT=5;BYDAY=TH
SEQUENCE:0
SUMMARY;LANGUAGE=ja:月次報告
TRANSP:OPAQUE
UID:%(uid)s
X-ALT-DESC;FMTTYPE=text/html:<html><body><p>月次の報告</p></body></html>
X-MICROSOFT-CDO-BUSYSTATUS:BUSY
X-MICROSOFT-CDO-IMPORTANCE:1
X-MICROSOFT-CDO-INTENDEDSTATUS:BUSY
X-MICROSOFT-DISALLOW-COUNTER:FALSE
X-MS-OLK-CONFTYPE:0
END:VEVENT
BEGIN:VEVENT
CLASS:PUBLIC
DTEND;TZID="Tokyo Standard Time":20260122T100000
DTSTAMP:20251210T000000Z
DTSTART;TZID="Tokyo Standard Time":20260122T090000
RECURRENCE-ID;TZID="Tokyo Standard Time":20260122T090000
SEQUENCE:0
SUMMARY;LANGUAGE=ja:月次報告（拡大版）
UID:%(uid)s
X-MICROSOFT-CDO-BUSYSTATUS:BUSY
END:VEVENT
END:VCALENDAR
""" % {"uid": OUTLOOK_UID}

# Names libical 3.0 cannot keep: lowercase x-, an unknown IANA-style property, an unknown
# parameter; dates.
LOWERCASE = r"""BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//Hand written//EN
x-wr-calname:lower
BEGIN:VEVENT
UID:lower-x-1
DTSTAMP:20251201T000000Z
DTSTART;VALUE=DATE:20260110
DTEND;VALUE=DATE:20260111
RRULE:FREQ=WEEKLY;COUNT=5
SUMMARY;x-lang=ja:週末の掃除
x-custom-prop:値;with\,escapes\\
X-Mixed-Case:Keep Me
FOO-BAR;X-P=1:unknown iana
DESCRIPTION;FOO=bar:unknown param
END:VEVENT
END:VCALENDAR
"""

# Floating times, ATTACH as URI and binary, GEO, CATEGORIES lists, an empty DESCRIPTION, a long
# folded Japanese line, an RDATE, an EXDATE and a renamed instance.
MISC = ("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Example//Misc//EN\nBEGIN:VEVENT\n"
        "UID:misc-1\nDTSTAMP:20251201T000000Z\nDTSTART:20260109T090000\n"
        "DTEND:20260109T093000\nRRULE:FREQ=DAILY;COUNT=4\nEXDATE:20260110T090000\n"
        "SUMMARY:朝会\n"
        "LOCATION:東京都千代田区丸の内一丁目　東京駅八重洲中央口\n"
        " 改札前の待ち合わせ場所（大きな柱の前）\nDESCRIPTION:\n"
        "ATTACH:https://example.com/agenda.pdf\n"
        "ATTACH;ENCODING=BASE64;VALUE=BINARY;FMTTYPE=text/plain:5pel5pys6Kqe\n"
        "GEO:35.6812;139.7671\nCATEGORIES:仕事,会議\\,定例\nCATEGORIES:毎日\n"
        "RDATE:20260120T090000\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:misc-1\nRECURRENCE-ID:20260111T090000\n"
        "DTSTAMP:20251201T000000Z\nDTSTART:20260111T090000\nDTEND:20260111T093000\n"
        "SUMMARY:朝会（延長）\nEND:VEVENT\nEND:VCALENDAR\n")

# name: (text, UID, whether the patcher must refuse it)
ITEMS = {
    "thunderbird": (THUNDERBIRD, "6f1c7a52-1d2e-4b5a-9c1e-0a7b3c9d2e11", False),
    "apple": (APPLE, "8A1F1D8E-5C3B-4A77-9D0B-2E5C1F2A3B4C", False),
    "google": (GOOGLE, "3k9v0c1q2r3s4t5u6v7w8x9y0z@google.com", False),
    "google-invitation": (GOOGLE_INVITATION, "3k9v0c1q2r3s4t5u6v7w8x9y0z@google.com", True),
    "outlook": (OUTLOOK, OUTLOOK_UID, False),
    "lowercase": (LOWERCASE, "lower-x-1", False),
    "misc": (MISC, "misc-1", False),
}

STAMPS = {"DTSTAMP", "LAST-MODIFIED"}
# What each edit may change in the master and in an override it moves.
MASTER_CHANGES = {
    "title": STAMPS | {"SUMMARY"},
    "move": STAMPS | {"DTSTART", "DTEND", "SEQUENCE", "EXDATE", "RDATE", "RRULE"},
    "occurrence": set(),
    "delete-occurrence": STAMPS | {"EXDATE", "SEQUENCE"},
}
OVERRIDE_CHANGES = {"move": STAMPS | {"RECURRENCE-ID", "DTSTART", "DTEND", "SEQUENCE"}}
# What a new override has of its own; all else is its master's.
OVERRIDE_OWN = STAMPS | {"DTSTART", "DTEND", "RECURRENCE-ID", "RRULE", "RDATE", "EXDATE",
                         "SEQUENCE", "SUMMARY"}
DAY = datetime.timedelta(days=1)


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def instant(value):
    """A RECURRENCE-ID's time, comparable across forms: UTC when zoned, else as written."""
    if isinstance(value, datetime.datetime) and value.tzinfo is not None:
        return value.astimezone(datetime.timezone.utc)
    return value


def keyed(calendar):
    """Every component by a key: VEVENTs by UID and RECURRENCE-ID, zones by TZID, others by
    their place."""
    keys = {}

    def walk(component, key):
        keys[key] = component
        counts = {}
        for sub in component.subcomponents:
            if sub.name == "VEVENT":
                rid = sub.get("RECURRENCE-ID")
                name = ("VEVENT", str(sub.get("UID")), instant(rid.dt) if rid else None)
            elif sub.name == "VTIMEZONE":
                name = ("VTIMEZONE", str(sub.get("TZID")))
            else:
                counts[sub.name] = counts.get(sub.name, 0) + 1
                name = (sub.name, counts[sub.name])
            walk(sub, key + (name,))

    walk(calendar, ("VCALENDAR",))
    return keys


def properties(component, left_out):
    """(name, value, parameters) of each property, but those left out."""
    found = []
    for name, values in component.items():
        if name in left_out:
            continue
        for value in values if isinstance(values, list) else [values]:
            params = sorted((k, str(v)) for k, v in getattr(value, "params", {}).items())
            found.append((name, value.to_ical(), params))
    return sorted(found)


def compare_properties(before_text, after_text, edit, chosen_rid):
    """The differences that the edit did not mean to make, as text."""
    before, after = keyed(icalendar.Calendar.from_ical(before_text)), keyed(
        icalendar.Calendar.from_ical(after_text))
    problems = []
    expected_keys = set()
    for key, component in before.items():
        new_key, left_out = key, set()
        event = len(key) > 1 and key[1][0] == "VEVENT"
        is_self = len(key) == 2
        if event and key[1][2] is None and is_self:
            left_out = MASTER_CHANGES[edit]
        elif event and is_self:
            left_out = OVERRIDE_CHANGES.get(edit, set())
        if edit == "move" and event and key[1][2] is not None:
            new_key = (key[0], key[1][:2] + (key[1][2] + DAY,)) + key[2:]
        expected_keys.add(new_key)
        if new_key not in after:
            problems.append("lost %s" % (new_key,))
            continue
        old, new = properties(component, left_out), properties(after[new_key], left_out)
        if old != new:
            problems.append("%s: %s became %s" % (key, sorted(set(old) - set(new)),
                                                  sorted(set(new) - set(old))))
    added = set(after) - expected_keys
    if edit == "occurrence":
        master = next(k for k in before if len(k) == 2 and k[1][0] == "VEVENT" and k[1][2] is None)
        wanted = (master[0], master[1][:2] + (instant(chosen_rid),))
        if wanted not in after:
            problems.append("no override at %s" % (chosen_rid,))
        else:
            added = {k for k in added if k[:2] != wanted}
            own, copied = properties(after[wanted], OVERRIDE_OWN), properties(
                after[master], OVERRIDE_OWN)
            if own != copied:
                problems.append("the override is no copy of its master: %s / %s"
                                % (sorted(set(copied) - set(own)), sorted(set(own) - set(copied))))
            if str(after[wanted].get("SUMMARY")) != ONE_TITLE:
                problems.append("the override's title is %s" % after[wanted].get("SUMMARY"))
    if added:
        problems.append("components added: %s" % sorted(map(str, added)))
    return problems


def local_text(value, all_day):
    if all_day:
        return value.isoformat()
    if value.tzinfo is not None:
        value = value.astimezone(zoneinfo.ZoneInfo(TZ))
    return value.strftime("%Y-%m-%dT%H:%M")


def rie_occurrences(text):
    """(start, end, title, original start for the tool) of each occurrence."""
    found = []
    calendar = icalendar.Calendar.from_ical(text)
    for ev in recurring_ical_events.of(calendar).between(FIRST, LAST + DAY):
        start = ev["DTSTART"].dt
        all_day = not isinstance(start, datetime.datetime)
        end = ev["DTEND"].dt if "DTEND" in ev else start + (DAY if all_day else datetime.timedelta())
        rid = ev["RECURRENCE-ID"].dt if "RECURRENCE-ID" in ev else start
        if all_day:
            argument = rid.strftime("%Y%m%d")
        elif rid.tzinfo is not None:
            argument = rid.astimezone(datetime.timezone.utc).strftime("%Y%m%dT%H%M%SZ")
        else:
            argument = rid.strftime("%Y%m%dT%H%M%S")
        found.append((local_text(start, all_day), local_text(end, all_day), str(ev["SUMMARY"]),
                      argument, rid))
    return sorted(found)


def khal_occurrences(folder, home):
    config = os.path.join(home, "config")
    os.makedirs(os.path.join(config, "khal"), exist_ok=True)
    with open(os.path.join(config, "khal", "config"), "w") as f:
        f.write("[calendars]\n[[case]]\npath = %s\ntype = calendar\n"
                "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
                "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%dT%%H:%%M\n"
                "longdatetimeformat = %%Y-%%m-%%dT%%H:%%M\nlocal_timezone = %s\n"
                "default_timezone = %s\n[sqlite]\npath = %s\n"
                % (folder, TZ, TZ, os.path.join(home, "khal.db")))
    env = dict(os.environ, TZ=TZ, HOME=home, XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(home, "data"), LC_ALL="C.UTF-8")
    done = subprocess.run(["khal", "list", "--format", "{cancelled}\t{start}\t{end}\t{title}",
                           "--day-format", "", FIRST.isoformat(), LAST.isoformat()],
                          env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("khal failed: " + done.stderr)
    found = set()
    for line in done.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) != 4 or parts[0]:
            continue
        _, start, end, title = parts
        if "T" not in start:  # khal writes an all-day event's last day
            end = (datetime.date.fromisoformat(end) + DAY).isoformat()
        found.add((start, end, title))
    return sorted(found)


def shifted(text):
    if "T" in text:
        return (datetime.datetime.fromisoformat(text) + DAY).strftime("%Y-%m-%dT%H:%M")
    return (datetime.date.fromisoformat(text) + DAY).isoformat()


def expected(listed, edit, master_title, chosen):
    """What a reader that listed these occurrences before should list after the edit."""
    out = []
    for start, end, title in listed:
        if edit == "title" and title == master_title:
            title = NEW_TITLE
        elif edit == "move":
            start, end = shifted(start), shifted(end)
        elif edit == "occurrence" and start == chosen[0]:
            title = ONE_TITLE
        elif edit == "delete-occurrence" and start == chosen[0]:
            continue
        out.append((start, end, title))
    return sorted(out)


def run_tool(tool, path, uid, *arguments):
    return subprocess.run([tool, path, uid, *arguments], capture_output=True, timeout=60)


def check(tool, name, edit, work):
    text, uid, refused = ITEMS[name]
    before = crlf(text)
    old_folder, new_folder = os.path.join(work, "old"), os.path.join(work, "new")
    for folder in (old_folder, new_folder):
        os.makedirs(folder, exist_ok=True)
    old_path = os.path.join(old_folder, "item.ics")
    with open(old_path, "w", newline="") as f:
        f.write(before)
    master_title = str(icalendar.Calendar.from_ical(before).walk("VEVENT")[0]["SUMMARY"])
    listed = rie_occurrences(before)
    plain = [o for o in listed if o[2] == master_title]
    chosen = plain[1] if edit == "occurrence" else plain[2] if edit == "delete-occurrence" else None
    arguments = {"title": ["title", NEW_TITLE], "move": ["move", "1"],
                 "occurrence": ["occurrence-title", chosen and chosen[3], ONE_TITLE],
                 "delete-occurrence": ["delete-occurrence", chosen and chosen[3]]}[edit]
    done = run_tool(tool, old_path, uid, *arguments)
    if refused:
        if done.returncode != 1 or done.stdout or b"refused" not in done.stderr:
            return ["not refused: rc %d %s" % (done.returncode, done.stderr.decode())]
        return []
    if done.returncode != 0:
        return ["the tool failed: " + done.stderr.decode()]
    after = done.stdout.decode("utf-8")
    with open(os.path.join(new_folder, "item.ics"), "w", newline="") as f:
        f.write(after)
    problems = compare_properties(before, after, edit, chosen and chosen[4])
    old_rie = [o[:3] for o in listed]
    new_rie = [o[:3] for o in rie_occurrences(after)]
    if new_rie != expected(old_rie, edit, master_title, chosen):
        problems.append("recurring-ical-events lists\n    %s\n  expected\n    %s" % (
            "\n    ".join(map(str, new_rie)),
            "\n    ".join(map(str, expected(old_rie, edit, master_title, chosen)))))
    old_khal = khal_occurrences(old_folder, os.path.join(work, "home-old"))
    new_khal = khal_occurrences(new_folder, os.path.join(work, "home-new"))
    if not old_khal:
        problems.append("khal listed nothing before the edit")
    if new_khal != expected(old_khal, edit, master_title, chosen):
        problems.append("khal lists\n    %s\n  expected\n    %s" % (
            "\n    ".join(map(str, new_khal)),
            "\n    ".join(map(str, expected(old_khal, edit, master_title, chosen)))))
    return problems


def main():
    tool = sys.argv[1]
    names = sys.argv[2:] or list(ITEMS)
    failures = []
    for name in names:
        for edit in ("title", "move", "occurrence", "delete-occurrence"):
            with tempfile.TemporaryDirectory() as work:
                problems = check(tool, name, edit, work)
            print("%s %s / %s" % ("FAIL" if problems else "ok  ", name, edit))
            failures += ["%s / %s: %s" % (name, edit, p) for p in problems]
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

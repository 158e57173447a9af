#!/usr/bin/python3
"""Events that `tavrene --add-event` writes, read back by tavrene's own agenda and by outside
readers of the same vdir folder: python3-icalendar (the item's UID, zone and times),
python3-recurring-ical-events and `khal list`. Each event is written in one zone and read in
another, so that a time written without its zone, or with a zone readers cannot find, shows.

Usage: add_event_outside_readers.py TAVRENE"""

import datetime
import os
import subprocess
import sys
import tempfile
import zoneinfo

import icalendar

from agenda_outside_readers import khal_lines, rie_lines, tavrene_lines

LONG_JAPANESE = ("年度末の打ち合わせ（第三会議室）、資料の確認; 予算と見積もりについて"
                 "来年度の計画を話し合う長い件名")

# name: (TZ written in, arguments, TZ read in, months, the lines every reader must list,
#        the TZID written, or None for all day, or "UTC" for times written in UTC)
CASES = {
    # 09:00 in Tokyo is 19:00 the day before in New York, which keeps winter time until the 14th.
    "timed_in_tokyo": ("Asia/Tokyo",
                       ["--add-event", LONG_JAPANESE, "--start", "2027-03-10T09:00",
                        "--end", "2027-03-10T10:30", "--location", "東京都千代田区丸の内"],
                       "America/New_York", "2027-03",
                       ["2027-03-09T19:00\t2027-03-09T20:30\t" + LONG_JAPANESE], "Asia/Tokyo"),
    # Summer time in New York: an hour long by default.
    "timed_in_new_york": ("America/New_York",
                          ["--add-event", "Standup, daily; sync", "--start", "2027-07-01T09:00"],
                          "Asia/Tokyo", "2027-07",
                          ["2027-07-01T22:00\t2027-07-01T23:00\tStandup, daily; sync"],
                          "America/New_York"),
    # Just before the change to summer time: an hour after 01:30 EST is 03:30 EDT.
    "timed_across_the_change": ("America/New_York",
                                ["--add-event", "Night shift", "--start", "2027-03-14T01:30"],
                                "Asia/Tokyo", "2027-03",
                                ["2027-03-14T15:30\t2027-03-14T16:30\tNight shift"],
                                "America/New_York"),
    "all_day_one": ("Asia/Tokyo", ["--add-event", "祝賀会", "--start", "2027-03-12"],
                    "America/New_York", "2027-03", ["2027-03-12\t2027-03-13\t祝賀会"], None),
    "all_day_several": ("America/New_York",
                        ["--add-event", "Trip", "--start", "2027-03-29", "--end", "2027-04-02"],
                        "Asia/Tokyo", "2027-03..2027-04", ["2027-03-29\t2027-04-02\tTrip"], None),
    # A local zone without an IANA name: written in UTC, read in Tokyo at the same moment.
    "zone_without_a_name": ("JST-9", ["--add-event", "Posix zone", "--start", "2027-03-10T09:00"],
                            "Asia/Tokyo", "2027-03",
                            ["2027-03-10T09:00\t2027-03-10T10:00\tPosix zone"], "UTC"),
}


def add_event(program, folder, tz, arguments):
    env = dict(os.environ, TZ=tz, LC_ALL="C.UTF-8")
    done = subprocess.run([program, *arguments, "--calendar", folder], env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError("--add-event failed (%d): %s" % (done.returncode, done.stderr))
    return done.stdout


def item_problems(path, folder, arguments, tzid):
    """What is wrong with the item as python3-icalendar reads it."""
    problems = []
    if os.path.dirname(path) != folder or os.listdir(folder) != [os.path.basename(path)]:
        problems.append("the folder holds %s, not just %s" % (os.listdir(folder), path))
    with open(path, "rb") as f:
        raw = f.read()
    calendar = icalendar.Calendar.from_ical(raw)
    events = calendar.walk("VEVENT")
    if len(events) != 1:
        return problems + ["%d VEVENTs" % len(events)]
    event = events[0]
    uid = str(event["UID"])
    if os.path.basename(path) != uid + ".ics" or "@" in uid:
        problems.append("UID %s for the file %s" % (uid, path))
    if str(event["SUMMARY"]) != arguments[1]:
        problems.append("SUMMARY %r" % str(event["SUMMARY"]))
    if "--location" in arguments and str(event["LOCATION"]) != arguments[-1]:
        problems.append("LOCATION %r" % str(event.get("LOCATION")))
    if str(calendar["VERSION"]) != "2.0" or "Tavrene" not in str(calendar["PRODID"]):
        problems.append("VERSION or PRODID")
    for name in ("DTSTAMP", "CREATED", "LAST-MODIFIED"):
        if event[name].dt.utcoffset() != datetime.timedelta(0):
            problems.append(name + " not in UTC")
    if int(event["SEQUENCE"]) != 0:
        problems.append("SEQUENCE")
    zones = [str(z["TZID"]) for z in calendar.walk("VTIMEZONE")]
    for name in ("DTSTART", "DTEND"):
        value = event[name]
        if tzid is None:
            if isinstance(value.dt, datetime.datetime) or zones:
                problems.append(name + " of an all-day event is no DATE")
        elif tzid == "UTC":
            if value.dt.utcoffset() != datetime.timedelta(0) or "TZID" in value.params or zones:
                problems.append(name + " not in UTC")
        elif value.params.get("TZID") != tzid or zones != [tzid]:
            problems.append("%s TZID %s, VTIMEZONE %s" % (name, value.params.get("TZID"), zones))
        elif value.dt.tzinfo is None or value.dt.utcoffset() != value.dt.replace(
                tzinfo=zoneinfo.ZoneInfo(tzid)).utcoffset():
            problems.append(name + " read with another offset than the zone database's")
    if b"freeassociation" in raw:
        problems.append("a libical zone prefix")
    return problems


def main():
    program = sys.argv[1]
    failures = []
    for name, (tz, arguments, reading_tz, months, expected, tzid) in CASES.items():
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, "vdir")
            os.makedirs(folder)
            try:
                printed = add_event(program, folder, tz, arguments)
            except AssertionError as error:
                failures.append("%s: %s" % (name, error))
                continue
            path = printed.rstrip("\n")
            if printed != path + "\n" or not os.path.isabs(path) or not os.path.isfile(path):
                failures.append("%s: printed %r" % (name, printed))
                continue
            for problem in item_problems(path, folder, arguments, tzid):
                failures.append("%s: %s" % (name, problem))
            departures = set()
            readers = {"tavrene": tavrene_lines(program, folder, reading_tz, months),
                       "rie": rie_lines(folder, reading_tz, months, departures),
                       "khal": khal_lines(folder, reading_tz, months,
                                          os.path.join(work, "home"), departures)}
            print("== %s (written in %s, read in %s)" % (name, tz, reading_tz))
            for reader, lines in readers.items():
                if lines != sorted(expected):
                    failures.append("%s: %s lists\n    %s\n  not\n    %s"
                                    % (name, reader, "\n    ".join(lines),
                                       "\n    ".join(expected)))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

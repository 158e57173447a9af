#!/usr/bin/python3
"""Writes a vdir of 10,000 events for the benchmarks: 9,000 single events over 2020-2030
(a tenth of them all-day) and 1,000 recurring ones in several zones (weekly by weekday,
monthly by day, daily with COUNT, yearly), some with EXDATE and a moved instance. Half of the
zoned files carry their VTIMEZONE, as servers write them; the rest rely on the system's zones.
The same seed gives the same folder.

Usage: make_vdir.py FOLDER [EVENTS [RECURRING]]"""

import os
import random
import sys

ZONES = {
    "America/New_York": ("-0500", "-0400", "19700308T020000", "2SU", "19701101T020000", "1SU",
                         3, 11),
    "Europe/Berlin": ("+0100", "+0200", "19700329T020000", "-1SU", "19701025T030000", "-1SU",
                      3, 10),
}
PLAIN_ZONES = ["Asia/Tokyo", "Australia/Sydney", "UTC"]


def vtimezone(tzid):
    std, dst, dst_start, dst_day, std_start, std_day, dst_month, std_month = ZONES[tzid]
    return ("BEGIN:VTIMEZONE\r\nTZID:%s\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:%s\r\nTZOFFSETTO:%s\r\n"
            "DTSTART:%s\r\nRRULE:FREQ=YEARLY;BYMONTH=%d;BYDAY=%s\r\nEND:DAYLIGHT\r\n"
            "BEGIN:STANDARD\r\nTZOFFSETFROM:%s\r\nTZOFFSETTO:%s\r\nDTSTART:%s\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=%d;BYDAY=%s\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
            % (tzid, std, dst, dst_start, dst_month, dst_day, dst, std, std_start, std_month,
               std_day))


def stamp(rng, year0=2020, year1=2030):
    return "%04d%02d%02d" % (rng.randint(year0, year1), rng.randint(1, 12), rng.randint(1, 28))


def main():
    folder = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    recurring = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    rng = random.Random(25)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "displayname"), "w") as f:
        f.write("Bench\n")
    for i in range(total):
        uid = "bench-%05d@tavrene" % i
        zones = list(ZONES) + PLAIN_ZONES
        tzid = zones[i % len(zones)]
        header = vtimezone(tzid) if tzid in ZONES and i % 2 == 0 else ""
        lines = ["UID:" + uid, "DTSTAMP:20260101T000000Z", "SUMMARY:Event %d" % i,
                 "LOCATION:Room %d" % (i % 40)]
        day = stamp(rng)
        extra = ""
        if i < recurring:
            hour = rng.randint(7, 20)
            start = "%sT%02d%02d00" % (stamp(rng, 2015, 2026), hour, rng.choice([0, 15, 30]))
            lines += ["DTSTART;TZID=%s:%s" % (tzid, start), "DURATION:PT1H"]
            kind = i % 4
            if kind == 0:
                lines.append("RRULE:FREQ=WEEKLY;BYDAY=%s" % rng.choice(["MO", "TU,TH", "WE",
                                                                       "MO,WE,FR"]))
                lines.append("EXDATE;TZID=%s:%s" % (tzid, start))
            elif kind == 1:
                lines.append("RRULE:FREQ=MONTHLY;BYMONTHDAY=%d" % rng.randint(1, 28))
            elif kind == 2:
                lines.append("RRULE:FREQ=DAILY;COUNT=%d" % rng.randint(5, 400))
            else:
                lines.append("RRULE:FREQ=YEARLY")
            if i % 10 == 0:
                extra = ("BEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\n"
                         "RECURRENCE-ID;TZID=%s:%s\r\nDTSTART;TZID=%s:%s\r\nDURATION:PT2H\r\n"
                         "SUMMARY:Event %d moved\r\nEND:VEVENT\r\n"
                         % (uid, tzid, start, tzid, start[:9] + "230000", i))
        elif i % 10 == 0:
            lines += ["DTSTART;VALUE=DATE:" + day, "DURATION:P%dD" % rng.randint(1, 4)]
        else:
            lines += ["DTSTART;TZID=%s:%sT%02d3000" % (tzid, day, rng.randint(6, 22)),
                      "DTEND;TZID=%s:%sT%02d0000" % (tzid, day, rng.randint(23, 23))]
        text = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavrene bench//EN\r\n" + header +
                "BEGIN:VEVENT\r\n" + "\r\n".join(lines) + "\r\nEND:VEVENT\r\n" + extra +
                "END:VCALENDAR\r\n")
        with open(os.path.join(folder, uid + ".ics"), "w", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()

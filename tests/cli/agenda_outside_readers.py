#!/usr/bin/python3
"""The occurrences `tavrene --agenda --tsv` prints for calendars written here, compared with two
outside readers of the same vdir folders: python3-recurring-ical-events and `khal list`.

Where an outside reader departs from RFC 5545 on a case, the case names it and gives the RFC's
answer, which tavrene must print; the reader's own answer is then only reported.

Usage: agenda_outside_readers.py TAVRENE [CASE...]"""

import datetime
import os
import random
import subprocess
import sys
import tempfile
import zoneinfo

import dateutil.rrule

import icalendar
import recurring_ical_events

HEAD = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tavrene tests//EN\r\n"
TAIL = "END:VCALENDAR\r\n"

NEW_YORK = """BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
"""



PREFIX_FROM_FILE = ("reads a prefixed TZID from the file's VTIMEZONE, whose last change (to +02:00 "
                    "in 2019) never ends; the name after the prefix is a zone the database knows, "
                    "whose December is +01:00")


def short_berlin(tzid):
    """Berlin as some feeds write it: only the changes of autumn 2018 and spring 2019."""
    return ("BEGIN:VTIMEZONE\nTZID:%s\nBEGIN:STANDARD\nDTSTART:20181028T030000\n"
            "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nTZNAME:CET\nEND:STANDARD\nBEGIN:DAYLIGHT\n"
            "DTSTART:20190331T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nTZNAME:CEST\n"
            "END:DAYLIGHT\nEND:VTIMEZONE\n" % tzid)


def event(uid, *lines):
    return "\n".join(["BEGIN:VEVENT", "UID:" + uid, "DTSTAMP:20260101T000000Z", *lines,
                      "END:VEVENT"]) + "\n"


def period_rules(seed, count):
    """Yearly rules with BYWEEKNO and weekly ones with BYSETPOS, drawn from a seeded generator:
    {file: event}."""
    draw = random.Random(seed)
    days = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
    files = {}
    for n in range(count):
        some = lambda values, most: ",".join(draw.sample(values, draw.randint(1, most)))
        if n % 2 == 0:
            weeks = [str(w) for w in range(1, 54)] + ["-1", "-2", "-53"]
            rule = "FREQ=YEARLY;BYWEEKNO=%s;BYDAY=%s" % (some(weeks, 3), some(days, 3))
        else:
            rule = "FREQ=WEEKLY;BYDAY=%s;BYSETPOS=%s" % (some(days, 4), some(["1", "2", "-1"], 2))
        if draw.random() < 0.3:
            rule += ";INTERVAL=%d" % draw.randint(2, 3)
        if draw.random() < 0.3:
            rule += ";WKST=" + draw.choice(days)
        start = datetime.datetime(2024, 1, 1, 10) + datetime.timedelta(days=draw.randint(0, 700))
        # DTSTART on an instance: a DTSTART off the rule is undefined (RFC 5545 3.8.5.3).
        start = dateutil.rrule.rrulestr(rule, dtstart=start).after(start, inc=True)
        if start is None:
            continue
        timed = n % 4 >= 2
        when = ("DTSTART:" + start.strftime("%Y%m%dT%H%M%S") if timed
                else "DTSTART;VALUE=DATE:" + start.strftime("%Y%m%d"))
        files["p%d.ics" % n] = event("p%d" % n, when, "DURATION:" + ("PT1H" if timed else "P1D"),
                                     "RRULE:" + rule, "SUMMARY:" + rule)
    return files


# name: (TZ, months, {file: text without the VCALENDAR lines}, notes)
# notes: {"khal" or "rie": (why it departs, the lines the right answer has that the reader's
# lacks[, the reader's lines it does not have])}; None for the lines when the reader cannot read
# the case at all.
CASES = {
    "weekly_byday_across_dst_system_zone": ("Asia/Tokyo", "2027-03", {
        "standup.ics": event("standup", "DTSTART;TZID=America/New_York:20270301T100000",
                             "DTEND;TZID=America/New_York:20270301T110000",
                             "RRULE:FREQ=WEEKLY;BYDAY=MO,TH", "SUMMARY:Standup"),
    }, {}),
    "weekly_byday_across_dst_vtimezone": ("Asia/Tokyo", "2027-03", {
        "standup.ics": NEW_YORK + event("standup", "DTSTART;TZID=America/New_York:20270301T100000",
                                        "DURATION:PT1H30M", "RRULE:FREQ=WEEKLY;BYDAY=MO,TH",
                                        "SUMMARY:Standup"),
    }, {}),
    "weekly_interval_from_years_before": ("Asia/Tokyo", "2027-03", {
        "fortnight.ics": event("fortnight", "DTSTART;TZID=Asia/Tokyo:20200106T090000",
                               "DTEND;TZID=Asia/Tokyo:20200106T093000",
                               "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR", "SUMMARY:Fortnight"),
        "third.ics": event("third", "DTSTART;VALUE=DATE:20000101", "RRULE:FREQ=DAILY;INTERVAL=3",
                           "SUMMARY:Every third day"),
    }, {}),
    "monthly_bysetpos_and_last_day": ("Asia/Tokyo", "2027-01..2027-06", {
        "lastweekday.ics": event("lastweekday", "DTSTART;TZID=Asia/Tokyo:20270129T180000",
                                 "DTEND;TZID=Asia/Tokyo:20270129T190000",
                                 "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
                                 "SUMMARY:Report"),
        "lastday.ics": event("lastday", "DTSTART;VALUE=DATE:20270131",
                             "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1", "SUMMARY:Month end"),
        "secondtue.ics": event("secondtue", "DTSTART;TZID=Europe/Berlin:20270112T190000",
                               "DTEND;TZID=Europe/Berlin:20270112T210000",
                               "RRULE:FREQ=MONTHLY;BYDAY=2TU", "SUMMARY:Club"),
    }, {}),
    "yearly": ("Asia/Tokyo", "2027-03..2028-03", {
        "birthday.ics": event("birthday", "DTSTART;VALUE=DATE:19900315",
                              "DTEND;VALUE=DATE:19900316", "RRULE:FREQ=YEARLY",
                              "SUMMARY:Birthday"),
        "leap.ics": event("leap", "DTSTART;VALUE=DATE:20240229", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1",
                          "SUMMARY:Last of February"),
        "secondsunday.ics": event("secondsunday", "DTSTART;TZID=America/New_York:20270314T120000",
                                  "DTEND;TZID=America/New_York:20270314T130000",
                                  "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "SUMMARY:Clocks"),
    }, {}),
    "count_and_until": ("Asia/Tokyo", "2027-03", {
        "count.ics": event("count", "DTSTART;TZID=Asia/Tokyo:20270308T083000",
                           "DTEND;TZID=Asia/Tokyo:20270308T090000", "RRULE:FREQ=DAILY;COUNT=5",
                           "SUMMARY:Five mornings"),
        "untildate.ics": event("untildate", "DTSTART;VALUE=DATE:20270301",
                               "RRULE:FREQ=WEEKLY;UNTIL=20270322", "SUMMARY:Until a date"),
        "untilutc.ics": event("untilutc", "DTSTART;TZID=America/New_York:20270308T100000",
                              "DTEND;TZID=America/New_York:20270308T103000",
                              # 10:00 EDT on the 16th is 14:00 UTC: that instance is the last.
                              "RRULE:FREQ=DAILY;UNTIL=20270316T140000Z", "SUMMARY:Until UTC"),
    }, {"rie": ("leaves out the instance at UNTIL itself; RFC 5545 3.3.10: an UNTIL that is an "
                "instance is the last one",
                ["2027-03-16T23:00\t2027-03-16T23:30\tUntil UTC"])}),
    # Resumed at the instance marked before the months, counted from DTSTART: the daily one's
    # 11,761st and last instance is on 15 March.
    "count_from_years_before": ("Asia/Tokyo", "2027-02..2027-03", {
        "daily.ics": event("daily", "DTSTART;TZID=Asia/Tokyo:19950102T080000",
                           "DTEND;TZID=Asia/Tokyo:19950102T081500",
                           "RRULE:FREQ=DAILY;COUNT=11761", "SUMMARY:Daily since 1995"),
        "twice.ics": event("twice", "DTSTART;TZID=America/New_York:20000103T170000",
                           "DURATION:PT1H", "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=3000",
                           "SUMMARY:Twice a week"),
        "lastfri.ics": event("lastfri", "DTSTART;VALUE=DATE:19900126",
                             "RRULE:FREQ=MONTHLY;BYDAY=-1FR;COUNT=500", "SUMMARY:Last Friday"),
    }, {}),
    "exdate_with_and_without_tzid": ("Asia/Tokyo", "2027-03", {
        "ex.ics": event("ex", "DTSTART;TZID=America/New_York:20270304T100000",
                        "DTEND;TZID=America/New_York:20270304T110000",
                        "RRULE:FREQ=WEEKLY;COUNT=6",
                        "EXDATE;TZID=America/New_York:20270311T100000",
                        "EXDATE:20270325T140000Z", "SUMMARY:Weekly"),
        "exday.ics": event("exday", "DTSTART;VALUE=DATE:20270301", "RRULE:FREQ=DAILY;COUNT=10",
                           "EXDATE;VALUE=DATE:20270303,20270305", "SUMMARY:Daily"),
    }, {}),
    "moved_and_cancelled_instance": ("Asia/Tokyo", "2027-03", {
        "daily.ics": event("daily", "DTSTART;TZID=Europe/Berlin:20270301T090000",
                           "DTEND;TZID=Europe/Berlin:20270301T100000",
                           "RRULE:FREQ=DAILY;COUNT=10", "SUMMARY:Daily")
        + event("daily", "RECURRENCE-ID;TZID=Europe/Berlin:20270305T090000",
                "DTSTART;TZID=Europe/Berlin:20270305T150000",
                "DTEND;TZID=Europe/Berlin:20270305T170000", "SUMMARY:Daily moved")
        + event("daily", "RECURRENCE-ID;TZID=Europe/Berlin:20270307T090000",
                "DTSTART;TZID=Europe/Berlin:20270307T090000",
                "DTEND;TZID=Europe/Berlin:20270307T100000", "STATUS:CANCELLED",
                "SUMMARY:Daily"),
    }, {}),
    "rdate": ("Asia/Tokyo", "2027-03", {
        "rdate.ics": event("rdate", "DTSTART;TZID=Asia/Tokyo:20270301T120000",
                           "DTEND;TZID=Asia/Tokyo:20270301T130000",
                           "RRULE:FREQ=WEEKLY;COUNT=2",
                           "RDATE;TZID=Asia/Tokyo:20270320T120000,20270322T120000",
                           "SUMMARY:Lunch"),
        "rdateday.ics": event("rdateday", "DTSTART;VALUE=DATE:20270302",
                              "RDATE;VALUE=DATE:20270316,20270330", "SUMMARY:Bins"),
    }, {}),
    "all_day_over_several_days": ("Asia/Tokyo", "2027-03", {
        "trip.ics": event("trip", "DTSTART;VALUE=DATE:20270329", "DTEND;VALUE=DATE:20270403",
                          "SUMMARY:Trip"),
        "course.ics": event("course", "DTSTART;VALUE=DATE:20270222", "DURATION:P10D",
                            "SUMMARY:Course"),
        "one.ics": event("one", "DTSTART;VALUE=DATE:20270310", "SUMMARY:One day"),
    }, {}),
    "floating_times": ("America/New_York", "2027-03", {
        "float.ics": event("float", "DTSTART:20270310T090000", "DTEND:20270310T100000",
                           "SUMMARY:Floating"),
        "floatweekly.ics": event("floatweekly", "DTSTART:20270305T070000", "DURATION:PT45M",
                                 "RRULE:FREQ=WEEKLY;COUNT=4", "SUMMARY:Floating weekly"),
    }, {}),
    "windows_zone_name": ("Asia/Tokyo", "2027-03", {
        "windows.ics": event("windows", "DTSTART;TZID=Eastern Standard Time:20270310T100000",
                             "DTEND;TZID=Eastern Standard Time:20270310T110000",
                             "SUMMARY:Windows zone"),
    }, {}),
    # The zone database holds the years the file's VTIMEZONE leaves out.
    "zone_covering_some_years": ("Asia/Tokyo", "2016-12", {
        "old.ics": short_berlin("Europe/Berlin")
        + event("old", "DTSTART;TZID=Europe/Berlin:20161203T140000",
                "DTEND;TZID=Europe/Berlin:20161203T160000", "SUMMARY:Before the file's zone"),
        "windows.ics": short_berlin("W. Europe Standard Time")
        + event("windows", "DTSTART;TZID=W. Europe Standard Time:20161205T140000",
                "DTEND;TZID=W. Europe Standard Time:20161205T150000", "SUMMARY:Windows name"),
        "custom.ics": "BEGIN:VTIMEZONE\nTZID:Office\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
        "TZOFFSETFROM:+0530\nTZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n"
        + event("custom", "DTSTART;TZID=Office:20161207T140000", "DTEND;TZID=Office:20161207T150000",
                "SUMMARY:Custom zone"),
    }, {}),
    "zone_with_vendor_prefix": ("Asia/Tokyo", "2023-12", {
        "prefixed.ics": short_berlin("/freeassociation.sourceforge.net/Tzfile/Europe/Berlin")
        + event("prefixed",
                "DTSTART;TZID=/freeassociation.sourceforge.net/Tzfile/Europe/Berlin:20231201T140000",
                "DTEND;TZID=/freeassociation.sourceforge.net/Tzfile/Europe/Berlin:20231201T150000",
                "SUMMARY:Prefixed"),
    }, {reader: (PREFIX_FROM_FILE, ["2023-12-01T22:00\t2023-12-01T23:00\tPrefixed"],
                 ["2023-12-01T21:00\t2023-12-01T22:00\tPrefixed"]) for reader in ("rie", "khal")}),
    # Google and Apple name the calendar's zone in the header and may write times floating.
    "floating_in_calendar_zone": ("Asia/Tokyo", "2027-03", {
        "match.ics": "X-WR-TIMEZONE:Europe/Brussels\n"
        + event("match", "DTSTART:20270303T210000", "DTEND:20270303T230000",
                "RRULE:FREQ=WEEKLY;COUNT=4", "EXDATE:20270310T210000", "SUMMARY:Match"),
        "day.ics": "X-WR-TIMEZONE:Pacific/Kiritimati\n"
        + event("day", "DTSTART;VALUE=DATE:20270312", "DTEND;VALUE=DATE:20270313",
                "SUMMARY:All day"),
        "plain.ics": event("plain", "DTSTART:20270314T210000", "DTEND:20270314T220000",
                           "SUMMARY:No header"),
    }, {"khal": ("ignores X-WR-TIMEZONE and reads floating times where the reader is (RFC 5545 "
                 "3.3.5); the extension that Google and Apple write names the zone they are meant "
                 "in, as their import and recurring-ical-events read it",
                 ["2027-03-%02dT05:00\t2027-03-%02dT07:00\tMatch" % (d, d) for d in (4, 18, 25)],
                 ["2027-03-%02dT21:00\t2027-03-%02dT23:00\tMatch" % (d, d) for d in (3, 17, 24)])}),
    # One UID written more than once in a calendar: one master and one override per instance,
    # the highest SEQUENCE, then the latest LAST-MODIFIED, then DTSTAMP, then the last read.
    "one_uid_written_twice": ("Asia/Tokyo", "2027-03", {
        "edited.ics": event("edited", "SEQUENCE:3", "DTSTART;TZID=Asia/Tokyo:20270302T100000",
                            "DTEND;TZID=Asia/Tokyo:20270302T110000", "RRULE:FREQ=WEEKLY;COUNT=4",
                            "EXDATE;TZID=Asia/Tokyo:20270309T100000",
                            "RDATE;TZID=Asia/Tokyo:20270311T100000", "SUMMARY:Edited")
        + event("edited", "SEQUENCE:1", "DTSTART;TZID=Asia/Tokyo:20270302T100000",
                "DTEND;TZID=Asia/Tokyo:20270302T110000", "RRULE:FREQ=WEEKLY;COUNT=4",
                "SUMMARY:Before the edit"),
        "moved.ics": event("moved", "DTSTART;TZID=Asia/Tokyo:20270315T090000",
                           "DTEND;TZID=Asia/Tokyo:20270315T093000", "RRULE:FREQ=DAILY;COUNT=5",
                           "LAST-MODIFIED:20260101T000000Z", "SUMMARY:Daily")
        + event("moved", "RECURRENCE-ID;TZID=Asia/Tokyo:20270317T090000",
                "DTSTART;TZID=Asia/Tokyo:20270317T150000", "DTEND;TZID=Asia/Tokyo:20270317T153000",
                "SUMMARY:Daily moved")
        + event("moved", "DTSTART;TZID=Asia/Tokyo:20270315T090000",
                "DTEND;TZID=Asia/Tokyo:20270315T093000", "RRULE:FREQ=DAILY;COUNT=5",
                "EXDATE;TZID=Asia/Tokyo:20270317T090000", "LAST-MODIFIED:20260301T000000Z",
                "SUMMARY:Daily"),
        "twice.ics": event("twice", "DTSTART;TZID=Asia/Tokyo:20270322T120000",
                           "DTEND;TZID=Asia/Tokyo:20270322T130000", "RRULE:FREQ=DAILY;COUNT=3",
                           "SUMMARY:Lunch")
        + event("twice", "SEQUENCE:2", "RECURRENCE-ID;TZID=Asia/Tokyo:20270323T120000",
                "DTSTART;TZID=Asia/Tokyo:20270323T160000", "DTEND;TZID=Asia/Tokyo:20270323T170000",
                "SUMMARY:Lunch late")
        + event("twice", "SEQUENCE:1", "RECURRENCE-ID;TZID=Asia/Tokyo:20270323T120000",
                "DTSTART;TZID=Asia/Tokyo:20270323T140000", "DTEND;TZID=Asia/Tokyo:20270323T150000",
                "SUMMARY:Lunch later"),
    }, {"rie": ("expands every master of a UID and keeps the first at each start, so an instance "
                "the newer copy left out stays; RFC 5545 3.8.4.7 makes a UID one item and 3.8.7.4 "
                "with RFC 5546 2.1.5 makes the highest SEQUENCE, then DTSTAMP, the current copy",
                [], ["2027-03-09T10:00\t2027-03-09T11:00\tBefore the edit"]),
        "khal": ("keeps the copy it reads last, whatever its SEQUENCE; RFC 5545 3.8.7.4 with RFC "
                 "5546 2.1.5 makes the highest SEQUENCE, then DTSTAMP, the current copy",
                 ["2027-03-%02dT10:00\t2027-03-%02dT11:00\tEdited" % (d, d)
                  for d in (2, 11, 16, 23)] + ["2027-03-23T16:00\t2027-03-23T17:00\tLunch late"],
                 ["2027-03-%02dT10:00\t2027-03-%02dT11:00\tBefore the edit" % (d, d)
                  for d in (2, 9, 11, 16, 23)] + ["2027-03-23T14:00\t2027-03-23T15:00\tLunch later"])}),
    # Week 1 of 2026 begins on 2025-12-29 and week 53 of 2026 ends on 2027-01-03; a year's set
    # holds its own days only. BYSETPOS picks within each week from WKST.
    "week_numbers_and_weekly_positions": ("Asia/Tokyo", "2025-12..2027-01", {
        "weekno.ics": event("weekno", "DTSTART;VALUE=DATE:20250101",
                            "RRULE:FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=MO,SU", "SUMMARY:Week 1 or 53"),
        "lastweek.ics": event("lastweek", "DTSTART;TZID=Europe/Berlin:20250103T180000",
                              "DTEND;TZID=Europe/Berlin:20250103T190000",
                              "RRULE:FREQ=YEARLY;BYWEEKNO=-1;BYDAY=FR", "SUMMARY:Last week"),
        "sunday.ics": event("sunday", "DTSTART;VALUE=DATE:20251228",
                            "RRULE:FREQ=WEEKLY;BYDAY=FR,SU;BYSETPOS=-1", "SUMMARY:Last of FR SU"),
    }, {}),
    # A daily 02:30 across the spring change: the skipped 02:30 is 03:30, and an EXDATE or
    # RECURRENCE-ID written at 02:30 names that instance.
    "skipped_local_time": ("America/New_York", "2026-03", {
        "gap.ics": event("gap", "DTSTART;TZID=America/New_York:20260305T023000",
                         "DURATION:PT30M", "RRULE:FREQ=DAILY;COUNT=8",
                         "EXDATE;TZID=America/New_York:20260308T023000", "SUMMARY:Early")
        + event("gap", "RECURRENCE-ID;TZID=America/New_York:20260309T023000",
                "DTSTART;TZID=America/New_York:20260309T100000", "DURATION:PT30M",
                "SUMMARY:Early moved"),
        "alone.ics": event("alone", "DTSTART;TZID=America/New_York:20260308T023000",
                           "DURATION:PT30M", "SUMMARY:In the gap"),
    }, {}),
    # An override with RANGE=THISANDFUTURE moves its instance and the later ones alike, until
    # the next such override; a single override between them moves only its own.
    "this_and_future": ("Asia/Tokyo", "2027-03", {
        "weekly.ics": event("weekly", "DTSTART;TZID=Asia/Tokyo:20270301T100000",
                            "DTEND;TZID=Asia/Tokyo:20270301T110000", "RRULE:FREQ=DAILY;COUNT=10",
                            "SUMMARY:Daily")
        + event("weekly", "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Asia/Tokyo:20270303T100000",
                "DTSTART;TZID=Asia/Tokyo:20270303T140000", "DTEND;TZID=Asia/Tokyo:20270303T160000",
                "SUMMARY:Daily later")
        + event("weekly", "RECURRENCE-ID;TZID=Asia/Tokyo:20270305T100000",
                "DTSTART;TZID=Asia/Tokyo:20270305T090000", "DTEND;TZID=Asia/Tokyo:20270305T093000",
                "SUMMARY:Daily once")
        + event("weekly", "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Asia/Tokyo:20270308T100000",
                "DTSTART;TZID=Asia/Tokyo:20270307T100000", "DTEND;TZID=Asia/Tokyo:20270307T110000",
                "SUMMARY:Daily a day early"),
    }, {"rie": ("ignores RANGE=THISANDFUTURE and changes the one instance; RFC 5545 3.8.4.4 "
                "changes that instance and every later one",
                ["2027-03-%02dT14:00\t2027-03-%02dT16:00\tDaily later" % (d, d) for d in (4, 6, 7)]
                + ["2027-03-%02dT10:00\t2027-03-%02dT11:00\tDaily a day early" % (d, d)
                   for d in (8, 9)],
                ["2027-03-%02dT10:00\t2027-03-%02dT11:00\tDaily" % (d, d)
                 for d in (4, 6, 7, 9, 10)]),
        "khal": ("lets a THISANDFUTURE override replace a later single override; RFC 5545 "
                 "3.8.4.4: a RECURRENCE-ID without RANGE replaces exactly its own instance",
                 ["2027-03-05T09:00\t2027-03-05T09:30\tDaily once"],
                 ["2027-03-05T14:00\t2027-03-05T16:00\tDaily later"])}),
    "start_centuries_back": ("Asia/Tokyo", "2027-03", {
        "birthday.ics": event("birthday", "DTSTART;VALUE=DATE:16040315", "RRULE:FREQ=YEARLY",
                              "SUMMARY:Year unknown"),
        "counted.ics": event("counted", "DTSTART;VALUE=DATE:16040320",
                             "RRULE:FREQ=YEARLY;COUNT=424", "SUMMARY:Counted"),
        "ended.ics": event("ended", "DTSTART;VALUE=DATE:16040321",
                           "RRULE:FREQ=YEARLY;COUNT=420", "SUMMARY:Ended in 2023"),
        "monthly.ics": event("monthly", "DTSTART:17500113T190000", "DURATION:PT2H",
                             "RRULE:FREQ=MONTHLY;BYDAY=2TU", "SUMMARY:Club"),
    }, {}),
    # Many such rules at once, each month of two years.
    "drawn_period_rules": ("Asia/Tokyo", "2026-01..2027-12", period_rules(32, 40), {}),
    "crossing_midnight": ("Asia/Tokyo", "2027-03", {
        "late.ics": event("late", "DTSTART;TZID=Asia/Tokyo:20270310T230000",
                          "DTEND;TZID=Asia/Tokyo:20270311T013000", "SUMMARY:Late"),
        "utc.ics": event("utc", "DTSTART:20270331T143000Z", "DTEND:20270331T160000Z",
                         "SUMMARY:Into April"),
        "zero.ics": event("zero", "DTSTART;TZID=Asia/Tokyo:20270312T000000", "SUMMARY:Midnight"),
    }, {}),
    "one_file_several_events": ("Asia/Tokyo", "2027-03", {
        "export.ics": event("a", "DTSTART;TZID=Asia/Tokyo:20270302T100000",
                            "DTEND;TZID=Asia/Tokyo:20270302T110000", "SUMMARY:First")
        + event("b", "DTSTART;VALUE=DATE:20270304", "RRULE:FREQ=WEEKLY;COUNT=3",
                "SUMMARY:Second")
        + event("c", "DTSTART;TZID=Asia/Tokyo:20270306T100000", "STATUS:CANCELLED",
                "SUMMARY:Called off")
        + "BEGIN:VTODO\nUID:todo\nDTSTAMP:20260101T000000Z\nDTSTART:20270303T100000Z\n"
          "SUMMARY:A task\nEND:VTODO\n",
    }, {"khal": ("khal reads one UID a file, as vdir requires, and skips this export", None)}),
}


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def months_of(text):
    first, _, last = text.partition("..")
    last = last or first
    y0, m0 = map(int, first.split("-"))
    y1, m1 = map(int, last.split("-"))
    start = datetime.date(y0, m0, 1)
    end = datetime.date(y1 + (m1 == 12), m1 % 12 + 1, 1) - datetime.timedelta(days=1)
    return start, end


def tavrene_lines(program, folder, tz, months):
    env = dict(os.environ, TZ=tz, LC_ALL="C.UTF-8")
    done = subprocess.run([program, "--agenda", "--tsv", "--months", months, "--calendar", folder],
                          env=env, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError("tavrene failed: %s" % done.stderr)
    return sorted("\t".join(line.split("\t")[:3]) for line in done.stdout.splitlines())


def text_of(value, all_day):
    return value.strftime("%Y-%m-%d" if all_day else "%Y-%m-%dT%H:%M")


def touches(start, end, first, last, all_day):
    """Whether [start, end) touches the days first..last, as tavrene counts days."""
    day0 = start if all_day else start.date()
    if all_day:
        day1 = max(end - datetime.timedelta(days=1), start)
    else:
        day1 = (end - datetime.timedelta(microseconds=1)).date() if end > start else start.date()
    return day0 <= last and day1 >= first


def without_end(folder):
    """The UIDs of the events written with neither DTEND nor DURATION."""
    uids = set()
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            for ev in icalendar.Calendar.from_ical(f.read()).walk("VEVENT"):
                if "DTEND" not in ev and "DURATION" not in ev:
                    uids.add(str(ev.get("UID")))
    return uids


# What an outside reader does against RFC 5545 in every case; its answers are put right before
# the comparison, and the departure is reported where it changed something.
RIE_ALL_DAY = ("an all-day event without DTEND or DURATION ends where it starts; RFC 5545 "
               "3.6.1 gives it one day")
KHAL_NO_LENGTH = ("a timed event without DTEND or DURATION lasts an hour (its default); RFC "
                  "5545 3.6.1 gives it no length")


def rie_lines(folder, tz, months, departures):
    zone = zoneinfo.ZoneInfo(tz)
    first, last = months_of(months)
    lines = []
    endless = without_end(folder)
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            calendar = icalendar.Calendar.from_ical(f.read())
        window = (first - datetime.timedelta(days=3), last + datetime.timedelta(days=3))
        for ev in recurring_ical_events.of(calendar).between(*window):
            if str(ev.get("STATUS", "")).upper() == "CANCELLED":
                continue
            start = ev["DTSTART"].dt
            all_day = not isinstance(start, datetime.datetime)
            if "DTEND" in ev:
                end = ev["DTEND"].dt
            elif "DURATION" in ev:
                end = start + ev["DURATION"].dt
            else:
                end = start + datetime.timedelta(days=1) if all_day else start
            if all_day and end == start and str(ev.get("UID")) in endless:
                end = start + datetime.timedelta(days=1)
                departures.add(RIE_ALL_DAY)
            if not all_day and start.tzinfo is not None:
                start, end = start.astimezone(zone), end.astimezone(zone)
            if not all_day:
                start, end = start.replace(tzinfo=None), end.replace(tzinfo=None)
            if touches(start, end, first, last, all_day):
                lines.append("%s\t%s\t%s" % (text_of(start, all_day), text_of(end, all_day),
                                             ev.get("SUMMARY", "")))
    return sorted(lines)


def khal_lines(folder, tz, months, home, departures):
    first, last = months_of(months)
    config = os.path.join(home, "config")
    os.makedirs(os.path.join(config, "khal"), exist_ok=True)
    with open(os.path.join(config, "khal", "config"), "w") as f:
        f.write("[calendars]\n[[case]]\npath = %s\ntype = calendar\n"
                "[locale]\ntimeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
                "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%dT%%H:%%M\n"
                "longdatetimeformat = %%Y-%%m-%%dT%%H:%%M\nlocal_timezone = %s\n"
                "default_timezone = %s\n[sqlite]\npath = %s\n"
                % (folder, tz, tz, os.path.join(home, "khal.db")))
    env = dict(os.environ, TZ=tz, HOME=home, XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(home, "data"), LC_ALL="C.UTF-8")
    endless = without_end(folder)
    done = subprocess.run(["khal", "list", "--format", "{cancelled}\t{uid}\t{start}\t{end}\t{title}",
                           "--day-format",
                           "", first.isoformat(), last.isoformat()],
                          env=env, capture_output=True, text=True, timeout=120)
    lines = set()
    for line in done.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) != 5 or parts[0]:
            continue  # khal lists a cancelled event marked as such; tavrene leaves it out
        _, uid, start, end, title = parts
        if "T" in start and uid in endless and end != start:
            end = start
            departures.add(KHAL_NO_LENGTH)
        if "T" not in start:
            # khal writes an all-day event's last day; iCalendar's end is the day after.
            end = (datetime.date.fromisoformat(end) + datetime.timedelta(days=1)).isoformat()
        lines.add("\t".join([start, end, title]))
    return sorted(lines)


def main():
    program = sys.argv[1]
    chosen = sys.argv[2:] or list(CASES)
    failures = []
    for name in chosen:
        tz, months, files, notes = CASES[name]
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, "vdir")
            os.makedirs(folder)
            for file_name, body in files.items():
                with open(os.path.join(folder, file_name), "w", newline="") as f:
                    f.write(crlf(HEAD + body + TAIL))
            ours = tavrene_lines(program, folder, tz, months)
            departures = set()
            readers = {"rie": rie_lines(folder, tz, months, departures),
                       "khal": khal_lines(folder, tz, months, os.path.join(work, "home"),
                                          departures)}
            print("== %s (TZ=%s, %s): %d occurrences" % (name, tz, months, len(ours)))
            for departure in sorted(departures):
                print("   put right: " + departure)
            if not ours:
                failures.append("%s: tavrene printed nothing" % name)
            for reader, theirs in readers.items():
                expected = theirs
                if reader in notes:
                    why, missing, *wrong = notes[reader]
                    print("   %s departs: %s" % (reader, why))
                    if missing is None:
                        continue
                    if not set(missing).isdisjoint(theirs):
                        print("   %s now agrees with RFC 5545 here" % reader)
                    expected = sorted((set(theirs) - set(*wrong)) | set(missing))
                if ours != expected:
                    failures.append("%s: tavrene and %s differ\n  tavrene:\n    %s\n  %s:\n    %s"
                                    % (name, reader, "\n    ".join(ours), reader,
                                       "\n    ".join(expected)))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""An independent reader and writer of iCalendar files for the agenda's tests (Python's icalendar).
  read_ics.py dump FILE         prints the VEVENTs as JSON
  read_ics.py rewrite IN OUT    reads IN and writes it again as icalendar serialises it"""
import datetime
import json
import sys

from icalendar import Calendar


def when(value):
    if value is None:
        return None
    dt = value.dt
    return {"iso": dt.isoformat(), "date": not isinstance(dt, datetime.datetime)}


def dates(component, name):
    value = component.get(name)
    if value is None:
        return []
    values = value if isinstance(value, list) else [value]
    return sorted(d.dt.isoformat() for v in values for d in v.dts)


def dump(path):
    with open(path, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    events = []
    for c in calendar.walk("VEVENT"):
        alarms = [a for a in c.walk("VALARM")]
        trigger = None
        if alarms and alarms[0].get("trigger") is not None:
            trigger = int(alarms[0].get("trigger").dt.total_seconds())
        rrule = c.get("rrule")
        events.append({
            "uid": str(c.get("uid")),
            "summary": str(c.get("summary", "")),
            "location": str(c.get("location", "")),
            "description": str(c.get("description", "")),
            "dtstart": when(c.get("dtstart")),
            "dtend": when(c.get("dtend")),
            "rrule": rrule.to_ical().decode() if rrule is not None else None,
            "exdate": dates(c, "exdate"),
            "recurrence_id": when(c.get("recurrence-id")),
            "trigger": trigger,
        })
    print(json.dumps(events, ensure_ascii=False))


def rewrite(source, target):
    with open(source, "rb") as f:
        calendar = Calendar.from_ical(f.read())
    with open(target, "wb") as f:
        f.write(calendar.to_ical())


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        dump(sys.argv[2])
    else:
        rewrite(sys.argv[2], sys.argv[3])

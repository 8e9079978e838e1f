#!/usr/bin/env python3
"""Writes the sample user folder of the old roster program (our own data).

Three month files in the three encodings the converter reads: March with a
UTF-8 byte-order mark, April in Windows-1252 without a mark, May in UTF-16 LE.
Run from the repository root; the files are committed, so this is only needed
to change them.
"""
import pathlib

FOLDER = pathlib.Path("examples/VLM Rotaplex/Daten/Beispiel")
HEAD = ["VLM Rotaplex Monatsplan", "Benutzer: Beispiel", "Stand: Ende des Monats"]


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def day(shift, time, pause, work, hours, remark=""):
    # Field 0 is the old program's own day marker; the working time carries
    # its four-character minutes suffix.
    fields = ["0", quoted(shift), quoted(time), pause, quoted(work), quoted(hours), quoted(remark)]
    return ",".join(fields)


def month(days):
    return "\r\n".join(HEAD + days) + "\r\n"


march = month([
    day("Früh", "06:00-14:00;480", "0:30", "Station 3", "7,5"),
    day("Früh", "06:00-14:00;480", "0:30", "Station 3", "7,5", 'Übergabe mit "Dr. Sommer"'),
    "",  # a blank day
    day("Spät", "14:00-22:00;480", "0:30", "Station 3", "7,5"),
    day("Spät", "14:00-22:00;480", "0:30", "Notaufnahme, Anbau", "7,5", "Vertretung"),
    "0,Frei,,,,,",  # a day off: no working time, no entry
    day("Nacht", "21:45-06:15;510", "0:45", "Station 3", "7,75", "Nachtzuschlag"),
])

april = month([
    day("Nacht", "21:45-06:15;510", "0:45", "Station 3", "7,75"),
    "",
    day("Früh", "06:00-14:00;480", "0:30", "Fortbildung Hygiene", "8", "Raum 2.14, Gebäude Süd"),
    day("Früh", "06:00-12:00;360", "0:00", "Büro", "6", "Überstunden abgebaut"),
])

may = month([
    day("Spät", "14:00-22:00;480", "0:30", "Station 3", "7,5", "Maifeiertag – Zuschlag"),
    day("Früh", "06:00-14:00;480", "0:30", "Station 3", "7,5"),
])

FOLDER.mkdir(parents=True, exist_ok=True)
(FOLDER / "03.2026.rox").write_bytes(b"\xef\xbb\xbf" + march.encode("utf-8"))
(FOLDER / "04.2026.rox").write_bytes(april.encode("cp1252"))
(FOLDER / "05.2026.rox").write_bytes(b"\xff\xfe" + may.encode("utf-16-le"))

-- A small successor database for trying the converter: three users and a few
-- plan rows. The build turns this script into "Rotaplex 4/Rotaplex.db"; the
-- tests load the same script. Plain SQL only (no shell dot-commands), so both
-- the sqlite3 shell and sqlite3_exec can run it.
--
-- Only the columns the converter relies on are fixed; the others stand for
-- what a roster program keeps beside them and show that an INSERT naming its
-- columns leaves them to their defaults.

CREATE TABLE tab_benutzer (
  Benutzer_ID TEXT PRIMARY KEY,
  Name        TEXT,
  Vorname     TEXT,
  Farbe       INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tab_plan (
  Plan_ID     TEXT PRIMARY KEY,
  Benutzer_ID TEXT NOT NULL,
  Jahr        INTEGER NOT NULL,
  Monat       INTEGER NOT NULL,
  Tag         INTEGER NOT NULL,
  Schicht     TEXT,
  Dienstzeit1 TEXT,
  Dienstzeit2 TEXT,
  Pausen      TEXT,
  Taetigkeit  TEXT,
  Stunden     TEXT,
  Bemerkung   TEXT,
  Erledigt    INTEGER NOT NULL DEFAULT 0
);

INSERT INTO tab_benutzer (Benutzer_ID, Name, Vorname, Farbe) VALUES
  ('BN000001', 'Mustermann', 'Erika', 0),
  ('BN000002', 'Größer', 'Jürgen', 1),
  ('BN000003', 'Beispiel', 'Ömer', 2);

INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,
                      Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) VALUES
  ('PL000001', 'BN000001', 2026, 2, 2, 'Früh', '06:00 - 14:00', '', '0:30', 'Station 3', '7,5', ''),
  ('PL000002', 'BN000001', 2026, 2, 3, 'Spät', '14:00 - 22:00', '', '0:30', 'Station 3', '7,5', 'Übergabe'),
  ('PL000003', 'BN000002', 2026, 2, 2, 'Nacht', '22:00 - 06:00', '', '0:45', 'Ambulanz', '7,25', ''),
  ('PL000004', 'BN000002', 2026, 2, 4, 'Frei', '', '', '', '', '', 'Urlaub');

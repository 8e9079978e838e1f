#pragma once

#include <QString>

struct TPairingRefusal;

// A refusal of the pairing, naming the folders, users and map lines it
// concerns; `mapFile` names the map in a map line's refusal.
QString PairingRefusalText(const TPairingRefusal &refusal, const QString &mapFile);

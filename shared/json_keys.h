#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The keys of a JSON text as the text gives them, in its order and with their lines: what
// QJsonDocument, which keeps only the last of two equal keys of an object, does not tell. Every
// function takes any bytes and never fails; its answer means something for a text that
// QJsonDocument reads. Keys are compared as QJsonDocument decodes them ("\u0041" is "A", "\a" is
// "a"). A place is named by the keys that lead to it, an array's entries as "entry N" (from 1);
// lines are counted by their LFs, from 1, those inside strings too.

struct JsonPlace {
    QStringList keys;  // the keys that lead to the place, the last one the place's own
    qint64 line = 0;
};

// The second of two equal keys of one object, the first such in the text; nullopt when the keys
// of every object differ.
std::optional<JsonPlace> firstRepeatedJsonKey(const QByteArray& json);

// The line of the deepest of keys that the text holds: of the key itself, or of the first byte of
// an "entry N"; 0 when not even keys[0] is there. With equal keys, the first one counts.
qint64 jsonLineOf(const QByteArray& json, const QStringList& keys);

// The keys of the object at keys (the root object for none), in the order of the text, each with
// its line; the first such object when there are several.
std::vector<std::pair<QString, qint64>> jsonKeysOf(const QByteArray& json, const QStringList& keys);

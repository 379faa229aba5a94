#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

#include "breeding/record_reader.h"
#include "ranking/ranking.h"

// What a window of candidates ranks for a horse typed by ID: the line that names the horse (its
// ID, name, age, sex, sire and dam-sire), or why there is nothing to rank, for the window's
// message line.
struct RankSubject {
    QString subject;
    QString refusal;  // empty when the horse can be ranked for
};

// For candidates Stallion the horse must be a mare or filly ("Mates for ..."), for candidates
// Mare a horse or colt ("Mares for ..."); horse is the record the ID reaches, none when no
// record does. An ID of 0 or less asks for one.
RankSubject rankSubject(CandidateKind candidates, qint32 id,
                        const std::optional<BreedingRecord>& horse);

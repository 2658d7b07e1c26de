#pragma once

#include "core/json/json_read.h"
#include "core/rich_text/delta.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// One line of the practice areas editor as typed.
struct PracticeAreaLine
{
    QString name;
    QString registration;
};

// The specialty records of a user map, each with both keys (empty when absent).
JsonList specialtiesOfUser(const QJsonObject& user);
// The records the editor reports: trimmed, lines without a specialty left out.
JsonList cleanPracticeAreas(const QList<PracticeAreaLine>& lines);
// The compact JSON text two lists are compared by.
QString specialtiesText(const JsonList& specialties);
// A line with a registration but no specialty is not saved; the editor says so.
bool practiceAreaLacksName(const PracticeAreaLine& line);

// What the e-mail dialog's answer leads to.
enum class EmailChange { invalid, unchanged, send };
EmailChange emailChangeOf(const QString& current, const QString& typed);

// The typed stamp a user or member map holds: its HTML read through the sanitising converter, else the older
// plain text; empty when neither reads.
Delta storedStampDocument(const QJsonObject& user);

// The type a stamp image is sent with, by its extension (png when unknown).
QString stampImageMimeType(const QString& fileName);

// The type a profile photo is sent with: png by its extension, jpeg otherwise.
QString profilePhotoMimeType(const QString& fileName);

// The confirmation window of the cloud certificate as sent: 0 minutes (each document) travels as null.
QJsonValue cloudSessionMinutesValue(std::optional<int> minutes);
// The window a user map holds (none when absent or not a number).
std::optional<int> cloudSessionMinutesOf(const QJsonObject& user);

// Dates typed as dd/MM/yyyy, strictly: a day that does not exist is refused (none).
std::optional<QString> brazilianDateToIso(const QString& text);
// An ISO date as dd/MM/yyyy, without any zone; empty when absent or unreadable.
QString isoDateToBrazilian(const std::optional<QString>& iso);

// The CPF of a user map in its mask, or empty when it has no digits.
QString maskedCpf(const QString& stored);

} // namespace oravela

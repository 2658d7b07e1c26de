#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One on/off option of a document template, with the value a fresh template holds.
struct PrintFlagKey
{
    QString key;
    bool fallback = false;
};

// One whole-number option and the value used when the record has none.
struct PrintNumberKey
{
    QString key;
    int fallback = 0;
};

// One worded option and the value used when the record has none.
struct PrintWordKey
{
    QString key;
    QString fallback;
};

// The option keys a document template's layout is made of, grouped by how they are read.
const QList<PrintFlagKey>& printFlagKeys();
const QList<PrintNumberKey>& printNumberKeys();
const QList<PrintWordKey>& printWordKeys();
// The whole-number options that may also be unset (null), read from the font size when they are.
const QStringList& printOptionalNumberKeys();
// The images a template may carry of its own, as the prefix of their "_stored_file_id" and "_url" keys.
const QStringList& printImageKeys();

} // namespace oravela

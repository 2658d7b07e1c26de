#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace oravela::dev {

// A one-page PDF with one line of text, enough for the preview and report viewers.
QByteArray demoPdf(const QString& line);
tests::FakeAnswer pdfAnswer(const QString& line);
// An A4 page of text lines, the first as its title, in the PDF's Western encoding so accents and dashes print as
// written (characters it lacks print as "?").
QByteArray demoTextPdf(const QStringList& lines);
// A CSV of the given columns of the records, ";"-separated with a header line.
tests::FakeAnswer csvAnswer(const QJsonArray& records, const QStringList& columns);

} // namespace oravela::dev

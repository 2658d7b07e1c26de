#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace oravela {

// Each element of a list from the service as text (numbers too); anything but a list gives none.
QStringList examTextsOf(const QJsonValue& list);

// The notice over the loose attachments, singular or plural by the count.
QString examClassifyNotice(qsizetype count);
// After marking loose attachments as exams: the count, or the names that failed, then those whose answer
// was lost.
QString examClassifyOutcome(int marked, const QStringList& failedNames, const QStringList& unconfirmed = {});
// After an attach run: how many were filed, the ones that failed ("name: reason"), the ones filed
// without their exam tag and the ones whose answer was lost (maybe filed: the list read again tells).
QString examAttachNotice(
    int attached, const QStringList& failures, const QStringList& untagged, const QStringList& unconfirmed = {});

// A date as the comparison dialogs show it: a day alone as dd/MM/yyyy, an instant as its day on the
// clinic's clock; any other text as it came.
QString examMarkerDate(const QString& text);
// "1 coleta · mg/dL · última 05/03/2024".
QString examMarkerSubtitle(const QJsonObject& marker);

QString examPartialConfirmText(const QStringList& missing);
QString examReplacePartialText(qsizetype others);
QString examPartialInfoText(const QStringList& missing);

// The tag the AI comparison runs on: the selected tab's tag, when its name marks it as comparable.
std::optional<QJsonObject> examCompareTag(const JsonList& tags, const std::optional<QString>& selectedId);
// The files of the results joined to a request, as the attachment dots take them (typed results have none).
JsonList examRequestFiles(const JsonList& joinedResults);
// The results joined to each request, newest first (from results already sorted).
QHash<QString, JsonList> examResultsByRequest(const JsonList& sortedResults);

// What the service said about a failed request, when it said something that may be shown (also inside a
// bytes answer); nothing for other failures.
std::optional<QString> examServiceMessage(std::exception_ptr error);

} // namespace oravela

#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// Which requests the exams panel lists.
enum class ExamRequestFilter { all, withResult, withoutResult };

// One results tab: an exam tag and how many results it holds.
struct ExamTab
{
    QString id;
    QString name;
    int count = 0;
};

// A tag whose results the service can compare (blood tests, bioimpedance), by its name.
bool isComparableExamTag(const QJsonObject& tag);
// The system tag "Outros", always the last tab.
bool isOthersExamTag(const QJsonObject& tag);

// The results newest first by their parsed instant; undated or unreadable ones last.
JsonList sortedExamResults(const JsonList& results);
// The tabs: the system comparable tags always, any other tag with results or selected; comparable system
// tags first, then the clinic's order, "Outros" last.
QList<ExamTab> examTabs(const JsonList& tags, const JsonList& results, const std::optional<QString>& selectedId);
// The first tab with results, else the first tab; none without tabs.
std::optional<QString> firstExamTabWithResults(const QList<ExamTab>& tabs);
// The results of the selected tab; without a selected tab, those without a tag.
JsonList examResultsOfTab(const JsonList& sortedResults, const std::optional<QString>& selectedId);
JsonList filteredExamRequests(const JsonList& requests, ExamRequestFilter filter);
// "1 solicitação de exame em aberto, aguardando o resultado." and the plural.
QString examPendingNotice(qint64 count);
// The day of an instant on the clinic's clock as dd/MM/yyyy; "—" when it does not read as one.
QString examDayText(const QJsonValue& value);
// "Tag" chip text: the tag's name, "Sem tag" without one.
QString examResultTagName(const QJsonObject& result);

} // namespace oravela

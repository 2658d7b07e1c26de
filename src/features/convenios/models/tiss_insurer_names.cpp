#include "features/convenios/models/tiss_insurer_names.h"

#include "core/async/runs_on_threads.h"

#include <QHash>
#include <QJsonValue>

#include <algorithm>
#include <vector>

namespace oravela {

namespace {

struct FoundInsurer
{
    QString id;
    QString name;
    qsizetype firstRow = 0;
};

} // namespace

void mergeTissInsurerNames(QList<std::pair<QString, QString>>& names, const JsonList& guides)
{
    // A lookup in each of thousands of guides: read on a few threads.
    const QList<QJsonValue> insurers = joinedRuns(readInRuns(guides.size(), [&guides](qsizetype from, qsizetype to) {
        QList<QJsonValue> run;
        run.reserve(to - from);
        for (qsizetype at = from; at < to; ++at)
            run.append(guides.at(at).value(u"health_insurer_id"));
        return run;
    }));
    // Read from the end, so an insurer's name is read once, at the start of its last run, however its
    // guides interleave with others'.
    std::vector<FoundInsurer> found;
    QHash<QString, qsizetype> foundById;
    // Each spelling of an id, to its place in `found`; -1 for what is no id.
    QHash<QJsonValue, qsizetype> byValue;
    for (qsizetype row = guides.size() - 1; row >= 0; --row) {
        const QJsonValue& insurer = insurers.at(row);
        if (insurer == (row == 0 ? QJsonValue() : insurers.at(row - 1)))
            continue;
        auto spelled = byValue.constFind(insurer);
        if (spelled == byValue.cend()) {
            const std::optional<QString> id = jsonIdAsString(insurer);
            qsizetype at = -1;
            if (id) {
                at = foundById.value(*id, -1);
                if (at < 0) {
                    at = qsizetype(found.size());
                    foundById.insert(*id, at);
                    found.push_back(
                        { *id, readText(guides.at(row), u"insurer_name", QStringLiteral("Convênio")), row });
                }
            }
            spelled = byValue.insert(insurer, at);
        }
        if (*spelled >= 0)
            found[size_t(*spelled)].firstRow = row;
    }
    std::ranges::sort(found, {}, &FoundInsurer::firstRow);
    for (FoundInsurer& insurer : found) {
        const auto known = std::ranges::find(names, insurer.id, &std::pair<QString, QString>::first);
        if (known == names.end())
            names.append({ std::move(insurer.id), std::move(insurer.name) });
        else
            known->second = std::move(insurer.name);
    }
}

} // namespace oravela

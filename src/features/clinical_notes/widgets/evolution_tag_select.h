#pragma once

#include "core/json/json_read.h"
#include "core/widgets/select/app_select_field.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The note's tag: the clinic's record tags as a select, read again once "Gerenciar tags" closes. Hidden while
// the clinic has none.
class EvolutionTagSelect : public AppSelectField
{
    Q_OBJECT

public:
    explicit EvolutionTagSelect(QWidget* parent = nullptr);

    const JsonList& tags() const { return m_tags; }
    // A failed read leaves the tags as they were: the note is then saved untagged.
    QCoro::Task<> load();
    void showChosen(const std::optional<QString>& tagId);

signals:
    void tagsLoaded();
    // The user chose one of the tags.
    void tagChosen(const QJsonObject& tag);

private:
    QCoro::Task<> manage();

    JsonList m_tags;
    // Only the newest read is shown: the one after "Gerenciar tags" may answer before the first.
    quint64 m_readTicket = 0;
};

} // namespace oravela

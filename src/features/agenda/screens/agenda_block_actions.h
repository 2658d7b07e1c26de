#pragma once

#include "features/agenda/screens/agenda_page_context.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The agenda's side of time blocks: what a tapped block does, removing one day or a whole series,
// and creating one block or several after the conflict question.
class AgendaBlockActions final : public QObject
{
    Q_OBJECT

public:
    AgendaBlockActions(AgendaPageContext page, QObject* parent);

    // A tap on a block whose removal is on its way does nothing: a second removal would only fail.
    QCoro::Task<> handleBlockTap(QJsonObject block);
    QCoro::Task<> deleteBlock(QJsonObject block);
    // One slot; `time` is its start as "HH:mm", on `day` (the page's day when none is given). Neither
    // opening does anything while a block dialog is on its way or open: a double click opens one.
    QCoro::Task<> openBlockDialog(
        std::optional<QString> professional, std::optional<QString> room, QString time, std::optional<QDate> day = {});
    QCoro::Task<> openBulkBlockDialog();

private:
    // Marks a block dialog as on its way or open for as long as the returned guard lives.
    auto openingGuard();

    AgendaPageContext m_page;
    bool m_opening = false;
    QSet<QString> m_removing;
};

} // namespace oravela

#pragma once

#include <QJsonArray>
#include <QString>

class QWidget;

namespace oravela {

// The heading of one shared record entry: its title (or "Registro"), its clinic day and its author.
QString sorvenaRecordHeading(const QJsonObject& entry);

// "Prontuário enviado": the copies of record entries that came with a request, to read and select.
void showSorvenaRecordsDialog(QWidget* context, const QJsonArray& records);

} // namespace oravela

#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// How a kind of file looks among an entry's attachments: its colour, icon (registry name) and label.
struct AttachmentStyle
{
    QColor color;
    QString icon;
    QString label;
};

// By MIME type, tested in a fixed order so that a spreadsheet type that also says "document" is a sheet.
AttachmentStyle attachmentStyle(const QString& mimeType);

// The compact row of an entry's attachments: up to `maxVisible` round dots (a click previews that file),
// then "+k" that lists them all. Without attachments the row takes no space.
class RecordAttachmentDots final : public QWidget
{
    Q_OBJECT

public:
    RecordAttachmentDots(const QList<QJsonObject>& attachments, int maxVisible, QWidget* parent = nullptr);

private:
    QWidget* makeDot(const QJsonObject& attachment);
};

// Every attachment of an entry with "Abrir / salvar" and "Copiar link"; answers once it closed.
QCoro::Task<> showAttachmentListDialog(QWidget* context, QList<QJsonObject> attachments);

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// A signature request read-only: its status, its document, its sign and verification links (open, QR
// code, copy) and who signed it.
class SignatureRequestDetails : public QWidget
{
    Q_OBJECT

public:
    SignatureRequestDetails(const QJsonObject& request, bool hasPreview, QWidget* parent = nullptr);

Q_SIGNALS:
    void openDocumentRequested();

private:
    void addRow(const QString& label, QWidget* value, QWidget* trailing = nullptr);
};

} // namespace oravela

#pragma once

#include <QString>
#include <QWidget>

namespace oravela {

// Puts a link the service gave on the clipboard, completed with the web dashboard's origin when it is
// relative, and says so ("Link copiado: …"); an empty link does nothing.
void copySignatureLink(QWidget* context, const QString& link);

// The link as the lists copy it: relative links completed with the web dashboard's origin.
QString absoluteSignatureLink(const QString& link);

// "Abrir link", "Mostrar QR code" and "Copiar link" for one link, stacked, of one width.
class SignatureLinkActions : public QWidget
{
    Q_OBJECT

public:
    SignatureLinkActions(QString link, QWidget* parent = nullptr);

    const QString& link() const { return m_link; }

private:
    QString m_link;
};

// The link as a QR code, to open on a phone.
void showSignatureQrDialog(QWidget* context, const QString& link);

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QWidget>

class QPushButton;

namespace oravela {

// A stored file of a patient's file field, opened in the system browser through a fresh download address.
class PatientFileLink : public QWidget
{
    Q_OBJECT

public:
    PatientFileLink(const QJsonObject& storedFile, QWidget* parent);

    // Only an https address, or one of the service's own origin, is handed to the browser: an address

private:
    void open();

    QJsonObject m_stored;
    QPushButton* m_button;
};

} // namespace oravela

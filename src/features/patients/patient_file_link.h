#pragma once

#include <QJsonObject>
#include <QWidget>

class QPushButton;

namespace oravela {

// A stored file of a patient's file field ("original_name", "stored_file_id"): a click asks the service
// for a fresh download address and hands it to the system browser through the one link check.
class PatientFileLink : public QWidget
{
    Q_OBJECT

public:
    PatientFileLink(const QJsonObject& storedFile, QWidget* parent);

    QPushButton* button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();

    QJsonObject m_stored;
    QString m_name;
    QPushButton* m_button;
    bool m_opening = false;
};

} // namespace oravela

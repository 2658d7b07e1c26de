#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// One patient of the birthdays list: avatar, name (marked when the birthday is today), phone and e-mail,
// and the day over the month's mark. A click chooses the patient.
class BirthdayTile : public QWidget
{
    Q_OBJECT

public:
    BirthdayTile(const QJsonObject& patient, int month, QWidget* parent = nullptr);

    const QJsonObject& patient() const { return m_patient; }

Q_SIGNALS:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QJsonObject m_patient;
    bool m_today;
};

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// One patient of a picker's list: avatar, name on one line and the subtitle (CPF masked unless allowed).
// Chosen when the primary button goes down on it.
class PatientResultRow : public QWidget
{
    Q_OBJECT

public:
    PatientResultRow(const QJsonObject& patient, bool maskCpf, QWidget* parent = nullptr);

    const QJsonObject& patient() const { return m_patient; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // The name a row shows for a patient map.
    static QString patientName(const QJsonObject& patient);

Q_SIGNALS:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QJsonObject m_patient;
    bool m_highlighted = false;
    bool m_hovered = false;
};

} // namespace oravela

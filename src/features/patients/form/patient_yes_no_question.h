#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

// A question answered with the two segments "Não" and "Sim".
class PatientYesNoQuestion : public QWidget
{
    Q_OBJECT

public:
    PatientYesNoQuestion(const QString& question, QWidget* parent);

    bool value() const;
    // The "Sim" segment, for a caller that names it.
    QPushButton* yesSegment() const { return m_yes; }
    void setValue(bool value);

Q_SIGNALS:
    void answered(bool value);

private:
    QPushButton* m_no;
    QPushButton* m_yes;
};

} // namespace oravela

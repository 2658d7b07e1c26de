#pragma once

#include <QWidget>

namespace oravela {

class AppSegmentedBar;

// A question answered with the two segments "Não" and "Sim" of the kit's segmented choice.
class PatientYesNoQuestion : public QWidget
{
    Q_OBJECT

public:
    PatientYesNoQuestion(const QString& question, QWidget* parent);

    bool value() const { return m_value; }
    void setValue(bool value);
    // The "Sim" segment's object name, for a caller that names it.
    void setYesObjectName(const QString& name);

Q_SIGNALS:
    void answered(bool value);

private:
    void showValue();

    AppSegmentedBar* m_segments;
    bool m_value = false;
    QString m_yesName;
};

} // namespace oravela
